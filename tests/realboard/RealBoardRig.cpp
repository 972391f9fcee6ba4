#include "RealBoardRig.h"

#include "CalRecordWriter.h"
#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "QvRoCoTestControl.h"
#include "QvVurSrvTestControl.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "hardware/MoonriseHardwareFactory.h"
#include "hardware/RegisterBusFpgaResources.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources.h"
#include "platform/DynLib.h"
#include "qvMoonriseHLConfig/MoonriseHLVerifyBase.h"
#include "qvifw/SubsystemMapInterface.h"
#include "rocout/session/RoCoSession.h"

namespace realboard_test {

namespace {

// The log is a reference to FakeParts::parts, so that FakeParts must outlive every wrapper it
// hands out; the getters return the inner part's registers and FIFO.
class LoggedResources : public qv7391API::RegisterBusFpgaResourcesInterface {
 public:
  LoggedResources(std::unique_ptr<qv7391API::RegisterBusFpgaResourcesInterface> inner, Log& log)
      : inner_(std::move(inner)), log_(log) {}
  ~LoggedResources() override { log_.push_back("~resources"); }
  qvisl::Register<uint32_t>& getControlRegister() override { return inner_->getControlRegister(); }
  qvisl::Register<uint32_t>& getStatusRegister() override { return inner_->getStatusRegister(); }
  qvisl::Register<uint64_t>& getDataRegister() override { return inner_->getDataRegister(); }
  qvisl::Fifo<uint64_t>& getInstructionFifo() override { return inner_->getInstructionFifo(); }

 private:
  std::unique_ptr<qv7391API::RegisterBusFpgaResourcesInterface> inner_;
  Log& log_;
};

// Passes instructions, status and timeout straight through, so bus behaviour is the real bus's;
// only the wrapper's destruction is observable.
class LoggedBus : public qvifw::InstructionTarget {
 public:
  LoggedBus(std::unique_ptr<qvifw::InstructionTarget> inner, Log& log)
      : inner_(std::move(inner)), log_(log) {}
  ~LoggedBus() override { log_.push_back("~bus"); }
  void read(const qvifw::ReadInstruction* instruction, uint64_t* value, nQVAPALS100::tStatus& status,
            uint32_t timeoutMs) override {
    inner_->read(instruction, value, status, timeoutMs);
  }
  void readMany(const qvifw::ReadInstruction* instructions, uint64_t count, uint64_t* values,
                nQVAPALS100::tStatus& status, uint32_t timeoutMs) override {
    inner_->readMany(instructions, count, values, status, timeoutMs);
  }
  void write(const qvifw::WriteInstruction* instruction, uint8_t wait, nQVAPALS100::tStatus& status,
             uint32_t timeoutMs) override {
    inner_->write(instruction, wait, status, timeoutMs);
  }
  void writeMany(const qvifw::WriteInstruction* instructions, uint64_t count, uint8_t wait,
                 nQVAPALS100::tStatus& status, uint32_t timeoutMs) override {
    inner_->writeMany(instructions, count, wait, status, timeoutMs);
  }
  void reset(nQVAPALS100::tStatus& status) override { inner_->reset(status); }

 private:
  std::unique_ptr<qvifw::InstructionTarget> inner_;
  Log& log_;
};

class LoggedMap : public qvifw::SubsystemMapInterface {
 public:
  LoggedMap(std::unique_ptr<qvifw::SubsystemMapInterface> inner, Log& log)
      : inner_(std::move(inner)), log_(log) {}
  ~LoggedMap() override { log_.push_back("~map"); }
  qvifw::ContextInterface* getContext(uint32_t index, nQVAPALS100::tStatus& status) const override {
    return inner_->getContext(index, status);
  }
  uint32_t indexOf(const qvifw::ContextInterface* context, nQVAPALS100::tStatus& status) const override {
    return inner_->indexOf(context, status);
  }

 private:
  std::unique_ptr<qvifw::SubsystemMapInterface> inner_;
  Log& log_;
};

// Builds the real verify base from the capabilities and calibration data it is given, adding only
// the destruction log.
class LoggedVerify : public qvMoonriseHLConfig::MoonriseHLVerifyBase {
 public:
  LoggedVerify(std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
               std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData, Log& log)
      : MoonriseHLVerifyBase(std::move(devCaps), std::move(calData)), log_(log) {}
  ~LoggedVerify() override { log_.push_back("~verify"); }

 private:
  Log& log_;
};

class LoggedPersonality : public moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources {
 public:
  LoggedPersonality(qvifw::InstructionTarget* bus, qvifw::ContextInterface* board, Log& log)
      : MoonriseScopeDefaultFpgaResources(bus, board), log_(log) {}
  ~LoggedPersonality() override { log_.push_back("~personality"); }

 private:
  Log& log_;
};

}  // namespace

// std::to_string formats doubles with six decimals and bools as 0 or 1, so adjustFine(0.5, true,
// ...) logs "adjust.fine 0.500000 1"; the outputs are always 1.0, 2.0 and true.
void FakeAdjustment::adjustFine(double seconds, bool absolute, double* first, double* second, bool* flag) {
  log_.push_back("adjust.fine " + std::to_string(seconds) + " " + std::to_string(absolute));
  *first = 1.0;
  *second = 2.0;
  *flag = true;
}

// adjustCoarse(-3, false, ...) logs "adjust.coarse -3 0" and always reports 1, 2 and true.
void FakeAdjustment::adjustCoarse(int32_t steps, bool absolute, int32_t* first, int32_t* second, bool* flag) {
  log_.push_back("adjust.coarse " + std::to_string(steps) + " " + std::to_string(absolute));
  *first = 1;
  *second = 2;
  *flag = true;
}

// Raises resourceNotFound at the first name in `missing` equal to `getter`; a name listed twice
// changes nothing.
void FakeSync::ask(const char* getter) const {
  for (const std::string& name : missing) {
    if (name == getter) {
      qverr_raise(qvapalerr_resourceNotFound, "nQVAPALS100_tStatus_kResourceNotFound", "test/FakeSync", 1);
    }
  }
}

// Each getter passes its short name ("measurement", "pulse", "mtick", "sync0", "sync1",
// "adjustment") to ask before returning its member; these are the names tests put into `missing`.
qvsyncidl::MeasurementPrimitiveInterface& FakeSync::getMeasurementPrimitive() const {
  ask("measurement");
  return measurement;
}
qvsyncidl::SyncPulseGeneratorInterface& FakeSync::getSyncPulseGenerator() const {
  ask("pulse");
  return syncPulse;
}
qvsyncidl::MtickGeneratorInterface& FakeSync::getMtickGenerator() const {
  ask("mtick");
  return mtick;
}
qvsyncidl::TriggerSyncInterface& FakeSync::getTriggerSync0() const {
  ask("sync0");
  return sync0;
}
qvsyncidl::TriggerSyncInterface& FakeSync::getTriggerSync1() const {
  ask("sync1");
  return sync1;
}
qvsyncidl::AdjustmentPrimitiveInterface& FakeSync::getAdjustmentPrimitive() const {
  ask("adjustment");
  return adjustment;
}

// Records the name before comparing it with failAt, so a failing part is the last entry in the
// parts log.
void FakeParts::built(const char* part) {
  parts.push_back(part);
  if (failAt == part) qverr_raise(qvapalerr_softwareFault, "test fault", "test/FakeParts", 1);
}

std::unique_ptr<qv7391API::RegisterBusFpgaResourcesInterface> FakeParts::makeRegisterBusResources(
    uint32_t session, qvisl::BitfileInterface& bitfile) {
  built("resources");
  return std::make_unique<LoggedResources>(real_.makeRegisterBusResources(session, bitfile), parts);
}

std::unique_ptr<qvifw::InstructionTarget> FakeParts::makeRegisterBus(
    qv7391API::RegisterBusFpgaResourcesInterface& resources) {
  built("bus");
  return std::make_unique<LoggedBus>(real_.makeRegisterBus(resources), parts);
}

std::unique_ptr<qvifw::SubsystemMapInterface> FakeParts::makeSubsystemMap(qvifw::InstructionTarget& bus) {
  built("map");
  return std::make_unique<LoggedMap>(real_.makeSubsystemMap(bus), parts);
}

std::unique_ptr<qvMoonriseHLConfig::MoonriseHLVerifyBase> FakeParts::makeVerify(
    std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
    std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData) {
  built("verify");
  return std::make_unique<LoggedVerify>(std::move(devCaps), std::move(calData), parts);
}

// The path and timeout are recorded even with real parts; only the fake path runs prepareCommit
// and updates `commit`, which then points at a part the board owns.
std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> FakeParts::makeCommit(
    qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext, const std::string& path,
    uint32_t timeoutMs) {
  built("commit");
  devicePath = path;
  dcPowerTimeoutMs = timeoutMs;
  if (realParts_) return real_.makeCommit(bus, boardContext, path, timeoutMs);
  auto made = std::make_unique<LoggedCommit>(parts, commitOperations);
  if (prepareCommit) prepareCommit(*made);
  commit = made.get();
  return made;
}

// makeAcquisitionInstead takes precedence whether or not real parts were asked for.
std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> FakeParts::makeAcquisition(
    uint32_t session, qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) {
  built("acquisition");
  if (makeAcquisitionInstead) return makeAcquisitionInstead();
  return real_.makeAcquisition(session, bus, boardContext);
}

// With real parts `sync` keeps whatever it pointed at before; otherwise it points at the new fake,
// which the board owns.
std::unique_ptr<qvsyncidl::SyncResourcesInterface> FakeParts::makeSynchronization(
    qvMoonriseHLConfig::MoonriseHLCommitInterface& commitPart,
    std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
    std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps, qvifw::InstructionTarget& bus,
    qvifw::ContextInterface& rootContext) {
  built("sync");
  if (realParts_)
    return real_.makeSynchronization(commitPart, std::move(calData), std::move(devCaps), bus, rootContext);
  auto made = std::make_unique<FakeSync>(parts, syncCalls);
  sync = made.get();
  return made;
}

// Always the logging wrapper over the real personality, regardless of realParts_.
std::unique_ptr<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources> FakeParts::makePersonality(
    qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) {
  built("personality");
  return std::make_unique<LoggedPersonality>(&bus, &boardContext, parts);
}

// Order matters: the routing log is reset and the board tree served before the sample device is
// reset and a fresh routing session made, so every create() in the test sees this state.
void RealBoardTest::SetUp() {
  ASSERT_TRUE(rig_.ok());
  qvroco_test::resetAll();
  serve(boardTree());
  devicePath_ = qvtest::resetSampleDevice();
  routing_ = std::make_shared<rocout::RoCoSession>();
}

// Clearing load overrides stops a test that removed the routing library from affecting later
// tests.
void RealBoardTest::TearDown() {
  qvdynlib_clearLoadOverrides();
  qvroco_test::resetAll();
}

void RealBoardTest::serve(const qvtest::Block& tree) {
  qvfpga_test::emulateAcquisitionBlock(rig_.session());
  treeSpec_ = tree;
  tree_ = std::make_unique<qvtest::ContextTree>(tree);
  rig_.serve(*tree_);
  if (tree_->find(2003) != nullptr) {
    qvfpga_test::setFetchChannelSelectRegister(rig_.session(), tree_->targetOf(2003),
                                               static_cast<uint32_t>(tree_->baseOf(2003)));
  }
}

// Passes parts_ as the seam, so each board built here is assembled from logged parts.
std::shared_ptr<qv7391API::MoonriseHardware> RealBoardTest::create(bool forceDownload) {
  return qv7391API::MoonriseHardwareFactory::create(kResource, "default.yqbitx", forceDownload, routing_,
                                                    kRoutingDevice, parts_);
}

// Scans the whole log keeping the last open's session; it is 0 if nothing was opened.
uint32_t RealBoardTest::boardSession() const {
  uint32_t session = 0;
  for (const qvfpga_test::SessionCall& call : qvfpga_test::sessionCalls()) {
    if (call.call == qvfpga_test::Call::Open) session = call.session;
  }
  return session;
}

// Example: blocks on target 1 at bases 0x100 and 0x180, a write to 0x188 goes to the 0x180 block
// at offset 8. Reads are skipped, and writes below every base on their target are dropped.
std::vector<RealBoardTest::BlockWrite> RealBoardTest::writesByBlock() const {
  // Each address belongs to the block on its target with the nearest base at or below it.
  std::vector<std::pair<uint16_t, uint8_t>> blocks;
  // Flattens the tree depth first into (subsystem id, instance) pairs.
  std::function<void(const qvtest::Block&)> collect = [&](const qvtest::Block& block) {
    blocks.emplace_back(block.subsystemId, block.instance);
    for (const qvtest::Block& child : block.children) collect(child);
  };
  collect(treeSpec_);
  std::vector<BlockWrite> writes;
  for (const qvfpga_test::BusAccess& access : qvfpga_test::busAccesses(rig_.session())) {
    if (!access.write) continue;
    const std::pair<uint16_t, uint8_t>* owner = nullptr;
    uint64_t ownerBase = 0;
    for (const auto& block : blocks) {
      const uint64_t base = tree_->baseOf(block.first, block.second);
      if (tree_->targetOf(block.first, block.second) == access.target && base <= access.address &&
          (owner == nullptr || base >= ownerBase)) {
        owner = &block;
        ownerBase = base;
      }
    }
    if (owner != nullptr) writes.push_back({owner->first, access.address - ownerBase, access.value});
  }
  return writes;
}

// Filters by subsystem id only, so the writes of several instances of one subsystem come back
// merged, in bus order.
std::vector<std::pair<uint64_t, uint64_t>> RealBoardTest::blockWrites(uint16_t subsystemId) const {
  std::vector<std::pair<uint64_t, uint64_t>> writes;
  for (const BlockWrite& write : writesByBlock()) {
    if (write.block == subsystemId) writes.emplace_back(write.offset, write.value);
  }
  return writes;
}

// Reads and clears the log, so each call returns only what was logged since the previous one.
std::vector<std::string> RealBoardTest::routingCalls() {
  std::vector<std::string> log = qvroco_test::callLog();
  qvroco_test::clearCallLog();
  return log;
}

}  // namespace realboard_test
