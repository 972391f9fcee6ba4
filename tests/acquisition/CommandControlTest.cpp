// The command registers of the acquisition engine against the emulated acquisition block.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BlockFixture.h"
#include "errors/Exception.h"
#include "qvifw/Context.h"
#include "qvmrecacq/CommandControl.h"
#include "qvmrecacq/TransitionableCommandControl.h"

namespace {

using qvfpga_test::AcquisitionBatch;
using qvfpga_test::AcquisitionBlockSetup;
using qvfpga_test::AcquisitionTraits;
using qvmrecacq::CommandControl;

// Reported when the block's traits cannot be used together.
constexpr int32_t kTraitsInconsistent = static_cast<int32_t>(0xBFFA9189);
constexpr int32_t kMemoryTooSmall = static_cast<int32_t>(0xBFFA918A);
constexpr uint64_t kBusFault = static_cast<uint64_t>(int64_t{-61234});

// The register offsets of a batch, in the order they were written.
std::vector<uint32_t> offsets(const AcquisitionBatch& batch) {
  std::vector<uint32_t> out;
  for (const auto& w : batch.writes) out.push_back(w.offset);
  return out;
}

class CommandControlTest : public qvtest::BlockFixture {
 protected:
  // Returns null without touching `status` when `emulate` finds no block.
  std::unique_ptr<CommandControl> make(const AcquisitionBlockSetup& setup, nQVAPALS100::tStatus& status) {
    qvifw::ContextInterface* block = emulate(setup);
    if (block == nullptr) return nullptr;
    return std::make_unique<CommandControl>(*block, bus(), status);
  }

  // The control is kept in `control_` so the returned reference lives until the next `make`.
  CommandControl& make(const AcquisitionBlockSetup& setup = {}) {
    nQVAPALS100::tStatus status;
    control_ = make(setup, status);
    EXPECT_EQ(status.code, 0);
    return *control_;
  }

  std::vector<AcquisitionBatch> batches() const { return qvfpga_test::acquisitionBatches(session()); }

  std::unique_ptr<CommandControl> control_;
};

TEST_F(CommandControlTest, ConstructionRefusesForeignOrIncompatibleBlocksAndUnusableTraits) {
  // `traits` edits the default traits for the case; `code` and where the failure is reported are
  // what the constructor must leave in `status`.
  struct Case {
    const char* name;
    uint16_t id;
    uint16_t version;
    uint16_t oldest;
    void (*traits)(AcquisitionTraits&);
    int32_t code;
    int32_t line;
  };
  const Case cases[] = {
      {"foreign block", 101, 3, 3, [](AcquisitionTraits&) {}, -52003, 499},
      {"block too old", 100, 1, 1, [](AcquisitionTraits&) {}, static_cast<int32_t>(0xBFFA811D), 508},
      {"block too new", 100, 5, 4, [](AcquisitionTraits&) {}, static_cast<int32_t>(0xBFFA811E), 513},
      {"trait 24 not a power of two", 100, 3, 3, [](AcquisitionTraits& t) { t.memoryTrait24 = 6; },
       kTraitsInconsistent, 640},
      {"trait 37 not a multiple", 100, 3, 3, [](AcquisitionTraits& t) { t.memoryTrait37 = 100; },
       kTraitsInconsistent, 640},
      {"no units per time", 100, 3, 3, [](AcquisitionTraits& t) { t.memoryTrait26 = 0; }, kTraitsInconsistent,
       640},
      {"memory below the least area", 100, 3, 3, [](AcquisitionTraits& t) { t.memorySize = 4000; },
       kMemoryTooSmall, 134},
      {"word smaller than a sample time", 100, 3, 3,
       [](AcquisitionTraits& t) {
         t.memoryWordSize = 16;
         t.memoryTrait37 = 32;
       },
       kMemoryTooSmall, 134},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcquisitionTraits traits;
    c.traits(traits);
    qvfpga_test::emulateAcquisitionBlock(session(), {1, 0x400, 3, 3, traits});
    // The identity and versions come from the block's context.
    qvifw::Context block(1, 0x400, c.id, 0, c.version, c.oldest);
    nQVAPALS100::tStatus status;
    // Built on the hand-made context, so each case's id and versions reach the control.
    CommandControl control(block, bus(), status);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.line, c.line);
    // Every refusal names the control's file and the device library.
    EXPECT_STREQ(status.file, "qvmrecacq/CommandControl");
    EXPECT_STREQ(status.component, "qv7391API");
  }
}

TEST_F(CommandControlTest, TraitsComeFromTheBlockWithDerivedFields) {
  AcquisitionBlockSetup setup;
  setup.traits.sampleWidthBits = 12;
  setup.traits.fetchFifoNumber = 3;
  setup.traits.statusFifoNumber = 5;
  CommandControl& control = make(setup);
  qvmrecacq::HardwareTraits traits;
  nQVAPALS100::tStatus status;
  control.getTraits(traits, status, false);
  EXPECT_EQ(traits.sampleWidthBits, 12u);
  // 12 bits round up to 2 whole bytes.
  EXPECT_EQ(traits.sampleWidthBytes, 2u);
  EXPECT_EQ(traits.samplesPerTime, 2u);
  EXPECT_EQ(traits.memoryUnitsPerTime, 32u);
  EXPECT_EQ(traits.memorySize, 1u << 20);
  EXPECT_EQ(traits.fetchFifoNumber, 3);
  EXPECT_EQ(traits.statusFifoNumber, 5);
  EXPECT_EQ(traits.arbitrationSupported, 1);

  const auto& d = control.desiredSettings();
  EXPECT_EQ(d.recordSlotCount, 1u);
  // With one slot, that slot's area is (1 << 20) * 8 / 64 = 131072.
  EXPECT_EQ(d.recordAreaWords, (uint64_t{1} << 20) * 8 / 64);
  EXPECT_EQ(d.posttriggerSamples, 1000u);
  // 32 * 1000 % 4 is 0.
  EXPECT_EQ(d.posttriggerResidue, 32u * 1000 % 4);
  EXPECT_EQ(d.readEvictionTime, 100u);
  EXPECT_EQ(d.readGrantTime, 100u);
}

TEST_F(CommandControlTest, WriteAllSendsSixBatchesAndWaitsOnlyForTheLast) {
  CommandControl& control = make();
  nQVAPALS100::tStatus status;
  control.writeAll(status, false);
  ASSERT_EQ(status.code, 0);
  const auto sent = batches();
  const std::vector<std::vector<uint32_t>> expected = {
      {25, 3, 4, 7, 9, 8, 34, 35, 36}, {6, 5, 31, 2}, {38}, {12}, {11}, {42, 41, 43}};
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(offsets(sent[i]), expected[i]) << i;
    // Only the last batch waits for the block, so the earlier groups are sent without waiting.
    EXPECT_EQ(sent[i].waited, i + 1 == sent.size()) << i;
  }
  // The last write of the second group is command 32, which also appears as the only logged
  // command.
  EXPECT_EQ(sent[1].writes.back().value, 32u);
  // 4 * 32 = 128.
  EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 25), 4u * 32);
  // 128 / 32 = 4.
  EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 35), 128u / 32);
  EXPECT_EQ(qvfpga_test::acquisitionCommands(session()), std::vector<uint64_t>{32});

  // Nothing changed: nothing to send.
  control.writeAll(status, false);
  // A second writeAll with unchanged settings sends no batch.
  EXPECT_EQ(batches().size(), expected.size());
}

TEST_F(CommandControlTest, ModeAndArbitrationRegistersCarryFlagPairs) {
  struct Case {
    uint8_t finiteSamples, finiteRecords, auxiliary, eviction;
    uint64_t mode, arbitration;
  };
  // Mode holds one bit pair per flag: bits 0/1 for finiteRecords, bits 2/3 for finiteSamples and
  // bits 4/5 for the auxiliary flag, with the lower bit set when the flag is 1. For example, 1,0,1
  // gives 0x4 + 0x2 + 0x10 = 0x16. Arbitration sets bit 0 for eviction 1 and bit 1 for eviction 0.
  for (const Case c : {Case{1, 1, 0, 0, 0x25, 2}, Case{0, 0, 0, 1, 0x2A, 1}, Case{1, 0, 1, 0, 0x16, 2}}) {
    CommandControl& control = make();
    nQVAPALS100::tStatus status;
    qvmrecacq::RecordSettings records = control.desiredSettings();
    records.finiteSamples = c.finiteSamples;
    records.finiteRecords = c.finiteRecords;
    records.auxiliaryModeFlag = c.auxiliary;
    control.setRecordSettings(records, status);
    control.setArbitrationSettings({c.eviction, 7, 9}, status);
    control.writeAll(status, true);
    ASSERT_EQ(status.code, 0);
    EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 9), c.mode);
    EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 43), c.arbitration);
    EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 42), 7u);
    EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 41), 9u);
  }
}

TEST_F(CommandControlTest, UnchangedGroupIsWrittenOnceUnlessForced) {
  for (const bool force : {false, true}) {
    CommandControl& control = make();
    const size_t before = batches().size();
    nQVAPALS100::tStatus status;
    control.writeRecordSettings(status, force);
    control.writeRecordSettings(status, force);
    EXPECT_EQ(status.code, 0);
    // Unforced, the second write finds the group unchanged and sends nothing; forced, both go out.
    EXPECT_EQ(batches().size() - before, force ? 2u : 1u);
  }
}

TEST_F(CommandControlTest, FailedGroupWriteGoesOutAgain) {
  CommandControl& control = make();
  qvfpga_test::failNextAnswer(session(), kBusFault);
  nQVAPALS100::tStatus failed;
  // The failed group is not counted as written, so the next unforced write sends it again.
  control.writeSampleSettings(failed, false);
  EXPECT_EQ(failed.code, -61234);
  nQVAPALS100::tStatus status;
  control.writeSampleSettings(status, false);
  EXPECT_EQ(status.code, 0);
  const auto sent = batches();
  ASSERT_EQ(sent.size(), 2u);
  // The resent batch is the same sample group that writeAll sends second.
  EXPECT_EQ(offsets(sent[1]), (std::vector<uint32_t>{6, 5, 31, 2}));
}

TEST_F(CommandControlTest, EvictionOnABlockWithoutArbitrationWritesNothing) {
  AcquisitionBlockSetup setup;
  // Version 2 blocks lack arbitration; version 3 reports it supported.
  setup.version = 2;
  setup.oldestCompatibleVersion = 2;
  CommandControl& control = make(setup);
  nQVAPALS100::tStatus status;
  control.setArbitrationSettings({1, 100, 100}, status);
  control.writeArbitrationSettings(status, true);
  EXPECT_EQ(status.code, -52002);
  EXPECT_EQ(status.line, 342);
  // The refusal happens before any register is touched.
  EXPECT_TRUE(batches().empty());

  // Through the transition wrapper the failure is thrown with its place.
  qvmrecacq::TransitionableCommandControl wrapper(&control);
  const auto e = qvtest::raised([&] { wrapper.configureArbitration(true); });
  EXPECT_EQ(e.code, -52002);
  EXPECT_EQ(e.file, "qvmrecacq/CommandControl");
  EXPECT_EQ(e.line, 342);
  EXPECT_TRUE(batches().empty());
}

TEST_F(CommandControlTest, CommandsAndFetchRequestsAreSingleBatches) {
  CommandControl& control = make();
  nQVAPALS100::tStatus status;
  control.start(status);
  control.writeFetchRequest({1000, 130, 200, 5000, 7, 1, 9}, status);
  control.abort(status);
  control.requestStatus(status);
  ASSERT_EQ(status.code, 0);
  const auto sent = batches();
  ASSERT_EQ(sent.size(), 4u);
  // Start is a single waited batch that writes 16 and then 2 to register 2.
  EXPECT_EQ(sent[0].writes, (std::vector<qvfpga_test::AcquisitionWrite>{{2, 16}, {2, 2}}));
  EXPECT_TRUE(sent[0].waited);
  EXPECT_EQ(
      sent[1].writes,
      (std::vector<qvfpga_test::AcquisitionWrite>{
          {15, 1000}, {18, 2}, {14, 4}, {20, 2}, {19, 200}, {17, 5000}, {16, 7}, {29, 1}, {30, 9}, {13, 1}}));
  // Unlike the commands, the fetch request does not wait for the block.
  EXPECT_FALSE(sent[1].waited);
  EXPECT_TRUE(sent[2].waited);
  EXPECT_TRUE(sent[3].waited);
  EXPECT_EQ(qvfpga_test::acquisitionCommands(session()), (std::vector<uint64_t>{16, 2, 4, 8}));
  // After the abort the block is no longer running.
  EXPECT_FALSE(qvfpga_test::acquisitionRunning(session()));
}

TEST_F(CommandControlTest, FetchRequestNeedsSampleTraitsThatFitATransferWord) {
  struct Case {
    const char* name;
    void (*traits)(AcquisitionTraits&);
  };
  const Case cases[] = {
      {"no sample width", [](AcquisitionTraits& t) { t.sampleWidthBits = 0; }},
      {"samples wider than 32 bits", [](AcquisitionTraits& t) { t.sampleWidthBits = 33; }},
      {"no samples per time", [](AcquisitionTraits& t) { t.samplesPerTime = 0; }},
      {"no transfer width", [](AcquisitionTraits& t) { t.transferWidthBits = 0; }},
      {"transfer word below one sample time", [](AcquisitionTraits& t) { t.transferWidthBits = 16; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcquisitionBlockSetup setup;
    c.traits(setup.traits);
    CommandControl& control = make(setup);
    nQVAPALS100::tStatus status;
    control.writeFetchRequest({0, 0, 64, 0, 0, 0, 0}, status);
    // Each bad trait is caught when the request is built, so nothing is sent.
    EXPECT_EQ(status.code, kTraitsInconsistent);
    EXPECT_EQ(status.line, 640);
    EXPECT_TRUE(batches().empty());
  }
}

TEST_F(CommandControlTest, QuickRefreshReadsSixRegistersAndValidatesThem) {
  CommandControl& control = make();
  nQVAPALS100::tStatus status;
  control.writeAll(status, false);
  AcquisitionTraits traits;
  traits.memoryTrait24 = 8;
  // Traits are changed behind the control after writeAll, so only a refresh can see the new value.
  qvfpga_test::setAcquisitionTraits(session(), traits);
  const size_t before = qvfpga_test::busAccesses(session()).size();
  qvmrecacq::HardwareTraits read;
  control.getTraits(read, status, true);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(read.memoryTrait24, 8u);
  // With every group written, a refreshing getTraits reads only six registers.
  EXPECT_EQ(qvfpga_test::busAccesses(session()).size() - before, 6u);

  // A zero word would make every later division by units per time fail.
  traits.memoryTrait23 = 0;
  qvfpga_test::setAcquisitionTraits(session(), traits);
  control.getTraits(read, status, true);
  EXPECT_EQ(status.code, kTraitsInconsistent);
  EXPECT_EQ(status.line, 640);
}

TEST_F(CommandControlTest, FullRefreshWhileGroupsAreUnwritten) {
  CommandControl& control = make();
  const size_t before = qvfpga_test::busAccesses(session()).size();
  qvmrecacq::HardwareTraits read;
  nQVAPALS100::tStatus status;
  control.getTraits(read, status, true);
  EXPECT_EQ(status.code, 0);
  // Before any group is written, the same refresh reads twelve registers.
  EXPECT_EQ(qvfpga_test::busAccesses(session()).size() - before, 12u);
}

TEST_F(CommandControlTest, ResetRestoresDefaultsEvenWhenTheCommandFails) {
  CommandControl& control = make();
  nQVAPALS100::tStatus status;
  qvmrecacq::RecordSettings records = control.desiredSettings();
  records.recordSlotCount = 5;
  control.setRecordSettings(records, status);
  AcquisitionTraits traits;
  traits.memoryTrait24 = 16;
  qvfpga_test::setAcquisitionTraits(session(), traits);

  qvfpga_test::failNextAnswer(session(), kBusFault);
  nQVAPALS100::tStatus first;
  // A status that already holds a failure keeps it; the bus fault from the reset does not replace
  // it.
  first.setCode(-52099, "qv7391API", "caller", 1);
  control.reset(first);
  EXPECT_EQ(first.code, -52099);
  // Desired settings go back to their defaults even though the reset failed.
  EXPECT_EQ(control.desiredSettings().recordSlotCount, 1u);
  qvmrecacq::HardwareTraits read;
  control.getTraits(read, status, false);
  // The control holds the traits set before the reset.
  EXPECT_EQ(read.memoryTrait24, 16u);

  records.recordSlotCount = 5;
  control.setRecordSettings(records, status);
  qvfpga_test::failNextAnswer(session(), kBusFault);
  nQVAPALS100::tStatus fresh;
  control.reset(fresh);
  // A fresh status takes the bus fault's code.
  EXPECT_EQ(fresh.code, -61234);
  EXPECT_EQ(control.desiredSettings().recordSlotCount, 1u);
}

TEST_F(CommandControlTest, StatusRegisterBits) {
  CommandControl& control = make();
  for (const bool overflow : {false, true}) {
    qvfpga_test::setAcquisitionStatusBits(session(), overflow, !overflow);
    // Both outputs are seeded with the opposite value so the checks show they were written.
    bool flag = !overflow;
    bool bit2 = overflow;
    nQVAPALS100::tStatus status;
    control.readOverflowFlag(&flag, status);
    control.readStatusBit2(&bit2, status);
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(flag, overflow);
    EXPECT_EQ(bit2, !overflow);
  }
  nQVAPALS100::tStatus status;
  // A null output is refused with -52005.
  control.readOverflowFlag(nullptr, status);
  EXPECT_EQ(status.code, -52005);
}

}  // namespace
