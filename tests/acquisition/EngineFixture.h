// The engine's parts over the emulated acquisition block: command control, its transition wrapper,
// the status FIFO and the containers the facade would own, with a status processor over them.
#pragma once

#include <memory>

#include "BlockFixture.h"
#include "errors/Exception.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvmrecacq/AcquisitionStatusProcessor.h"
#include "qvmrecacq/CommandControl.h"
#include "qvmrecacq/FetchManager.h"
#include "qvmrecacq/TransitionableCommandControl.h"

namespace qvtest {

class EngineFixture : public BlockFixture {
 protected:
  // Four slots of 64 words (128 sample times of the default traits), 3 finite records of 10 + 90
  // samples, 4 timestamps each.
  static qvmrecacq::AcquisitionSettings defaultSettings() {
    qvmrecacq::AcquisitionSettings s;
    s.recordSlotCount = 4;
    s.recordAreaWords = 64;
    s.numberOfRecords = 3;
    s.finiteSamples = 1;
    s.finiteRecords = 1;
    s.timestampsPerRecord = 4;
    s.pretriggerSamples = 10;
    s.posttriggerSamples = 90;
    // Both grant times are set to 100.
    s.readGrantTime = s.writeGrantTime = 100;
    return s;
  }

  // Builds the parts in dependency order: the control, the wrapper over it, the status FIFO, the
  // processor, the fetch FIFO, then the manager. The processor and the manager are handed the same
  // ring, timestamp store and pending queue, so both work on one set of containers.
  void build(const qvfpga_test::AcquisitionBlockSetup& setup = {}) {
    qvifw::ContextInterface* block = emulate(setup);
    ASSERT_NE(block, nullptr);
    nQVAPALS100::tStatus status;
    control_ = std::make_unique<qvmrecacq::CommandControl>(*block, bus(), status);
    ASSERT_EQ(status.code, 0);
    wrapper_ = std::make_unique<qvmrecacq::TransitionableCommandControl>(control_.get());
    // The FIFO numbers come from the emulated block, so `emulate` must run before them.
    statusFifo_ = std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(session(), statusFifoNumber());
    processor_ = std::make_unique<qvmrecacq::AcquisitionStatusProcessor>(
        wrapper_.get(), statusFifo_.get(), &pending_, &results_, &ring_, &stamps_);
    fetchFifo_ = std::make_unique<qvisl::FifoFpgaHw<uint8_t>>(session(), fetchFifoNumber());
    manager_ = std::make_unique<qvmrecacq::FetchManager>(wrapper_.get(), processor_.get(), fetchFifo_.get(),
                                                         &ring_, &stamps_, &pending_);
  }

  uint32_t fetchFifoNumber() const { return qvfpga_test::acquisitionFetchFifo(session()); }

  uint32_t statusFifoNumber() const { return qvfpga_test::acquisitionStatusFifo(session()); }

  // Configures, prepares and starts an acquisition the way the facade would.
  void start(const qvmrecacq::AcquisitionSettings& settings = defaultSettings()) {
    // Settings are written forced, then the processor and the manager take the control's desired
    // settings and traits. The ring and the timestamp store are sized before either part prepares,
    // and the processor is initiated only after the start command has gone out.
    nQVAPALS100::tStatus status;
    control_->setAcquisitionSettings(settings, status);
    control_->writeAll(status, true);
    ASSERT_EQ(status.code, 0);
    processor_->setEngineSettings(control_->desiredSettings());
    qvmrecacq::HardwareTraits traits;
    control_->getTraits(traits, status, false);
    processor_->setTraits(traits);
    manager_->setEngineSettings(control_->desiredSettings());
    manager_->setTraits(traits);
    // With the defaults this gives 4 empty slots and 4 timestamp vectors of 4 entries.
    ring_.assign(settings.recordSlotCount, {});
    stamps_.assign(settings.recordSlotCount, std::vector<uint64_t>(settings.timestampsPerRecord));
    processor_->prepare();
    manager_->prepare();
    control_->start(status);
    ASSERT_EQ(status.code, 0);
    processor_->initiate();
  }

  // Places raw 64-bit elements in the status FIFO as the block would.
  void pushStatus(std::initializer_list<uint64_t> elements) {
    const std::vector<uint64_t> v(elements);
    qvfpga_test::pushElements(session(), statusFifoNumber(), v.data(), v.size());
  }

  size_t statusWaiting() const { return qvfpga_test::fifoInfo(session(), statusFifoNumber()).waiting; }

  // `refresh` is passed to the processor unchanged.
  qvmrecacq::RecordInfo info(uint64_t record, bool refresh = false) {
    qvmrecacq::RecordInfo i;
    processor_->getRecordInfo(record, refresh, &i);
    return i;
  }

  // Members are destroyed in reverse order of declaration, so the manager and the processor go
  // before the containers, FIFOs, wrapper and control they point to.
  std::unique_ptr<qvmrecacq::CommandControl> control_;
  std::unique_ptr<qvmrecacq::TransitionableCommandControl> wrapper_;
  std::unique_ptr<qvisl::FifoFpgaHw<uint64_t>> statusFifo_;
  qvmrecacq::PendingRequestQueue pending_;
  qvmrecacq::RequestResultQueue results_;
  qvmrecacq::RecordRing ring_;
  qvmrecacq::TimestampStore stamps_;
  std::unique_ptr<qvmrecacq::AcquisitionStatusProcessor> processor_;
  std::unique_ptr<qvisl::FifoFpgaHw<uint8_t>> fetchFifo_;
  std::unique_ptr<qvmrecacq::FetchManager> manager_;
};

}  // namespace qvtest
