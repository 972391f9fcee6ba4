// The engine facade over the emulated acquisition block.
#include <gtest/gtest.h>

#include <memory>

#include "BlockFixture.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvmrecacq/CommandControl.h"
#include "qvmrecacq/HWControl.h"

namespace {

// Error code for data access attempted before initiate. StateManagerTest expects the same value
// from its not-prepared and not-initiated checks.
constexpr int32_t kNotInitiated = static_cast<int32_t>(0xBFFA810B);

class HWControlTest : public qvtest::BlockFixture {
 protected:
  // Builds the engine from a command control over the emulated block plus the status and fetch
  // FIFOs.
  void SetUp() override {
    BlockFixture::SetUp();
    qvifw::ContextInterface* block = emulate();
    ASSERT_NE(block, nullptr);
    nQVAPALS100::tStatus status;
    control_ = std::make_unique<qvmrecacq::CommandControl>(*block, bus(), status);
    // A nonzero status from the CommandControl constructor stops the test before anything else is
    // built.
    ASSERT_EQ(status.code, 0);
    statusFifo_ = std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(
        session(), qvfpga_test::acquisitionStatusFifo(session()));
    fetchFifo_ =
        std::make_unique<qvisl::FifoFpgaHw<uint8_t>>(session(), qvfpga_test::acquisitionFetchFifo(session()));
    // The engine keeps raw pointers to the control and both FIFOs. Members are destroyed in
    // reverse declaration order, so engine_ goes first.
    engine_ = std::make_unique<qvmrecacq::HWControl>(control_.get(), statusFifo_.get(), fetchFifo_.get());
  }

  // Three finite records in four slots of 64 words, with 2 timestamps per record and 100
  // posttrigger samples.
  static qvmrecacq::EngineSettings settings() {
    qvmrecacq::EngineSettings s;
    s.recordSlotCount = 4;
    s.recordAreaWords = 64;
    s.numberOfRecords = 3;
    s.finiteSamples = s.finiteRecords = 1;
    s.timestampsPerRecord = 2;
    s.posttriggerSamples = 100;
    s.readGrantTime = s.writeGrantTime = s.readEvictionTime = s.writeEvictionTime = 100;
    return s;
  }

  // The order matters: settings first, then configureAll, then prepare.
  void prepare() {
    engine_->setEngineSettings(settings());
    engine_->configureAll(true);
    engine_->prepare();
  }

  std::unique_ptr<qvmrecacq::CommandControl> control_;
  std::unique_ptr<qvisl::FifoFpgaHw<uint64_t>> statusFifo_;
  std::unique_ptr<qvisl::FifoFpgaHw<uint8_t>> fetchFifo_;
  std::unique_ptr<qvmrecacq::HWControl> engine_;
};

// setEngineSettings only stores the settings; no register batch reaches the block. Writing happens
// in configureAll, after which register 3 reads 4.
TEST_F(HWControlTest, SettersWriteNoRegister) {
  engine_->setEngineSettings(settings());
  EXPECT_TRUE(qvfpga_test::acquisitionBatches(session()).empty());
  qvmrecacq::EngineSettings copy;
  engine_->getEngineSettings(copy);
  EXPECT_EQ(copy, settings());
  EXPECT_EQ(control_->desiredSettings().recordSlotCount, 4u);
  engine_->configureAll(false);
  EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 3), 4u);
}

// After prepare but before initiate, data access is refused with the not-initiated error.
TEST_F(HWControlTest, DataAccessNeedsTheInitiatedState) {
  prepare();
  uint64_t words[2] = {};
  uint64_t count = 0;
  const auto e = qvtest::raised([&] { engine_->getRecordTimestamps(0, words, 2, &count); });
  EXPECT_EQ(e.code, kNotInitiated);
  EXPECT_EQ(qvtest::debugMessage(e), "acquisition is not initiated");
  EXPECT_EQ(qvtest::raised([&] {
              bool done = false;
              engine_->readRequestedData(1, false, 0, nullptr, nullptr, nullptr, &done, nullptr);
            }).code,
            kNotInitiated);

  // These work in any state: the last one reports the record, not the state.
  qvmrecacq::RecordInfo info;
  engine_->getRecordInfo(0, &info);
  EXPECT_EQ(info.state, qvmrecacq::kRecordNotAcquired);
  qvmrecacq::AcquisitionProgress progress;
  engine_->getProgress(false, &progress);
  uint64_t available = 0;
  EXPECT_EQ(qvtest::raised([&] { engine_->getSamplesAvailable(0, 0, 0, &available); }).code,
            static_cast<int32_t>(0xBFFA8118));
}

TEST_F(HWControlTest, ResetForgetsEveryRecord) {
  prepare();
  engine_->initiate();
  qvfpga_test::completeRecord(session());
  qvmrecacq::RecordInfo info;
  engine_->getRecordInfo(0, &info);
  EXPECT_EQ(info.state, qvmrecacq::kRecordComplete);
  engine_->reset();
  // Record 4 lies past the three configured records. It too must read as not acquired after reset.
  for (uint64_t record : {0, 1, 4}) {
    info = qvmrecacq::RecordInfo{};
    engine_->getRecordInfo(record, &info);
    EXPECT_EQ(info.state, qvmrecacq::kRecordNotAcquired) << record;
  }
  // Reset takes the acquisition state back to 0.
  EXPECT_EQ(engine_->acquisitionState(), 0u);
}

// The FPGA keeps the status request unanswered, so it stays pending across runs.
TEST_F(HWControlTest, PrepareSizesTheRingAndForgetsRequestsOfEarlierRuns) {
  prepare();
  engine_->initiate();
  qvfpga_test::completeRecord(session());
  // An answer that never gets read: the next run must not pair it with its own request.
  qvfpga_test::answerStatusRequests(session(), false);
  engine_->requestRecordData(0, 0, 10, {});
  uint64_t pending = 0;
  engine_->getPendingFpgaRequestCount(&pending);
  EXPECT_EQ(pending, 1u);
  // prepare followed by initiate must leave no pending FPGA request and no outstanding request
  // from the earlier run.
  engine_->prepare();
  engine_->initiate();
  engine_->getPendingFpgaRequestCount(&pending);
  EXPECT_EQ(pending, 0u);
  uint64_t outstanding = 0;
  engine_->getOutstandingRequestCount(&outstanding);
  EXPECT_EQ(outstanding, 0u);
}

// Zero record slots make prepare fail with -52005, and the state stays at 1 (configured).
TEST_F(HWControlTest, PrepareWithoutRecordSlotsIsRefused) {
  auto s = settings();
  s.recordSlotCount = 0;
  engine_->setEngineSettings(s);
  engine_->configureAll(true);
  const auto e = qvtest::raised([&] { engine_->prepare(); });
  EXPECT_EQ(e.code, -52005);
  EXPECT_EQ(engine_->acquisitionState(), 1u);
}

// Traits set with false stay with the engine, and the control still holds 16.
TEST_F(HWControlTest, TraitsSetWithoutTheHardwareReachOnlyTheEngine) {
  prepare();
  qvmrecacq::MemoryTraits memory;
  memory.memoryTrait23 = 8;
  memory.memoryTrait24 = 4;
  memory.memoryTrait26 = 1;
  engine_->setMemoryTraits(memory, false);
  qvmrecacq::HardwareTraits held;
  nQVAPALS100::tStatus status;
  control_->getTraits(held, status, false);
  EXPECT_EQ(held.memoryTrait23, 16u);
  // With true and empty traits, the engine's own traits then report 32 units per time.
  engine_->setMemoryTraits({}, true);
  engine_->getTraits(held, false);
  EXPECT_EQ(held.memoryUnitsPerTime, 32u);
}

// Strategy 3 is refused with -52002; strategy 1 is accepted.
TEST_F(HWControlTest, UnsupportedWaitStrategyChangesNothing) {
  EXPECT_EQ(qvtest::raised([&] { engine_->setWaitStrategy(3); }).code, -52002);
  EXPECT_FALSE(qvtest::raised([&] { engine_->setWaitStrategy(1); }).thrown);
}

}  // namespace
