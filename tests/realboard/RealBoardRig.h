// The real board over the stand-ins: the FPGA stand-in serves the board with its personality
// blocks, the emulated acquisition block and the synchronization subsystem; the device utility
// library knows the device with sample calibration archives; the board builds its parts through
// a seam that wraps the real ones, logs each part's construction and destruction, and hands out
// a recording commit interface and fake synchronization primitives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContextTree.h"
#include "MockCommitInterface.h"
#include "RealBoardTree.h"
#include "RealBusRig.h"
#include "hardware/MoonriseBoardParts.h"
#include "hardware/MoonriseHardware.h"
#include "qvsyncidl/SyncResourcesInterface.h"
#include "rocout/session/RoCoSessionInterface.h"

namespace realboard_test {

inline constexpr const char* kResource = "RIO0";
inline constexpr const char* kRoutingDevice = "Dev1";

using Log = std::vector<std::string>;

inline qvtest::Block boardTree(std::vector<qvtest::Block> furtherBoardBlocks = {}) {
  return qvtest::realBoardTree(std::move(furtherBoardBlocks));
}

class FakeMeasurement : public qvsyncidl::MeasurementPrimitiveInterface {
 public:
  explicit FakeMeasurement(Log& log) : log_(log) {}
  void reset() override { log_.push_back("measurement.reset"); }
  void start() override { log_.push_back("measurement.start"); }
  double fetchMeasurement(int32_t timeoutMs) override {
    log_.push_back("measurement.fetch " + std::to_string(timeoutMs));
    return measured;
  }
  void stop() override { log_.push_back("measurement.stop"); }
  double measured = 0.0;

 private:
  Log& log_;
};

class FakeMtick : public qvsyncidl::MtickGeneratorInterface {
 public:
  explicit FakeMtick(Log& log) : log_(log) {}
  void configure(uint32_t high, uint32_t low) override {
    log_.push_back("mtick.configure " + std::to_string(high) + " " + std::to_string(low));
  }
  void setEnable(bool enable) override { log_.push_back("mtick.enable " + std::to_string(enable)); }
  void coarseAdjust(int32_t steps, int32_t timeoutMs) override {
    log_.push_back("mtick.coarse " + std::to_string(steps) + " " + std::to_string(timeoutMs));
  }
  void pulseStrobe() override { log_.push_back("mtick.strobe"); }

 private:
  Log& log_;
};

class FakeSyncPulse : public qvsyncidl::SyncPulseGeneratorInterface {
 public:
  explicit FakeSyncPulse(Log& log) : log_(log) {}
  void generatePulse() override { log_.push_back("pulse"); }

 private:
  Log& log_;
};

class FakeTriggerSync : public qvsyncidl::TriggerSyncInterface {
 public:
  FakeTriggerSync(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void setEnable(bool enable) override { log_.push_back(name_ + ".enable " + std::to_string(enable)); }
  void setPolarities(int32_t first, int32_t second) override {
    log_.push_back(name_ + ".polarities " + std::to_string(first) + " " + std::to_string(second));
  }

 private:
  Log& log_;
  std::string name_;
};

class FakeAdjustment : public qvsyncidl::AdjustmentPrimitiveInterface {
 public:
  explicit FakeAdjustment(Log& log) : log_(log) {}
  void adjustFine(double seconds, bool absolute, double* first, double* second, bool* flag) override;
  void adjustCoarse(int32_t steps, bool absolute, int32_t* first, int32_t* second, bool* flag) override;

 private:
  Log& log_;
};

// Every getter logs that it was asked; `missing` names getters that refuse with -52006.
class FakeSync : public qvsyncidl::SyncResourcesInterface {
  // First: the fakes below log into them.
  Log& parts_;
  Log& calls_;

 public:
  FakeSync(Log& parts, Log& calls) : parts_(parts), calls_(calls) {}
  ~FakeSync() override { parts_.push_back("~sync"); }

  qvsyncidl::MeasurementPrimitiveInterface& getMeasurementPrimitive() const override;
  qvsyncidl::SyncPulseGeneratorInterface& getSyncPulseGenerator() const override;
  qvsyncidl::MtickGeneratorInterface& getMtickGenerator() const override;
  qvsyncidl::TriggerSyncInterface& getTriggerSync0() const override;
  qvsyncidl::TriggerSyncInterface& getTriggerSync1() const override;
  qvsyncidl::AdjustmentPrimitiveInterface& getAdjustmentPrimitive() const override;

  std::vector<std::string> missing;
  mutable FakeMeasurement measurement{calls_};
  mutable FakeSyncPulse syncPulse{calls_};
  mutable FakeMtick mtick{calls_};
  mutable FakeTriggerSync sync0{calls_, "sync0"};
  mutable FakeTriggerSync sync1{calls_, "sync1"};
  mutable FakeAdjustment adjustment{calls_};

 private:
  void ask(const char* getter) const;
};

// Leaves its operations behind when destroyed.
class LoggedCommit : public qvtest::MockCommitInterface {
 public:
  LoggedCommit(Log& parts, Log& operationsLeft) : parts_(parts), operationsLeft_(operationsLeft) {}
  ~LoggedCommit() override {
    parts_.push_back("~commit");
    operationsLeft_ = operations();
  }

 private:
  Log& parts_;
  Log& operationsLeft_;
};

// Builds the real parts (the commit and the synchronization resources as fakes, unless `realParts`)
// and logs each construction ("bus") and destruction ("~bus"); the acquisition binding's
// destruction is not seen. `failAt` names a part whose construction throws -52003.
class FakeParts : public qv7391API::MoonriseBoardPartsInterface {
 public:
  explicit FakeParts(bool realParts = false) : realParts_(realParts) {}

  std::unique_ptr<qv7391API::RegisterBusFpgaResourcesInterface> makeRegisterBusResources(
      uint32_t session, qvisl::BitfileInterface& bitfile) override;
  std::unique_ptr<qvifw::InstructionTarget> makeRegisterBus(
      qv7391API::RegisterBusFpgaResourcesInterface& resources) override;
  std::unique_ptr<qvifw::SubsystemMapInterface> makeSubsystemMap(qvifw::InstructionTarget& bus) override;
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLVerifyBase> makeVerify(
      std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
      std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData) override;
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> makeCommit(
      qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext, const std::string& devicePath,
      uint32_t dcPowerTimeoutMs) override;
  std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> makeAcquisition(
      uint32_t session, qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) override;
  std::unique_ptr<qvsyncidl::SyncResourcesInterface> makeSynchronization(
      qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
      std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
      std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps, qvifw::InstructionTarget& bus,
      qvifw::ContextInterface& rootContext) override;
  std::unique_ptr<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources> makePersonality(
      qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) override;

  Log parts;             // constructions and destructions
  Log syncCalls;         // calls of the synchronization fakes
  Log commitOperations;  // of the last commit interface destroyed
  std::string failAt;
  // Builds the acquisition binding in place of the real one, when set.
  std::function<std::unique_ptr<hsaiMrecacq::MultirecordAcquisition>()> makeAcquisitionInstead;
  // Applied to every commit interface made, before the board uses it.
  std::function<void(qvtest::MockCommitInterface&)> prepareCommit;
  // The parts of the latest build (not owned).
  LoggedCommit* commit = nullptr;
  FakeSync* sync = nullptr;
  std::string devicePath;
  uint32_t dcPowerTimeoutMs = 0;

 private:
  void built(const char* part);

  qv7391API::MoonriseBoardParts real_;
  bool realParts_;
};

// A fresh stand-in world per test: boards, sessions, device records and routing.
class RealBoardTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Serves `tree` (defaults to boardTree()) with the acquisition block emulated.
  void serve(const qvtest::Block& tree);
  std::shared_ptr<qv7391API::MoonriseHardware> create(bool forceDownload = false);
  // The board's session: the latest one opened.
  uint32_t boardSession() const;
  struct BlockWrite {
    uint16_t block;
    uint64_t offset;
    uint64_t value;
  };
  // Every bus write so far, named by the block of the served tree it went to.
  std::vector<BlockWrite> writesByBlock() const;
  // The writes of one block of the served tree as (register offset, value).
  std::vector<std::pair<uint64_t, uint64_t>> blockWrites(uint16_t subsystemId) const;
  // Routing calls logged since the last look.
  static std::vector<std::string> routingCalls();

  qvtest::RealBusRig rig_;
  qvtest::Block treeSpec_{0};
  std::unique_ptr<qvtest::ContextTree> tree_;
  std::string devicePath_;
  std::shared_ptr<rocout::RoCoSessionInterface> routing_;
  std::shared_ptr<FakeParts> parts_ = std::make_shared<FakeParts>();
};

}  // namespace realboard_test
