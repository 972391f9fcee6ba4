/*
 * Checks that MoonriseScopeDefaultFpgaResources looks up its six blocks by subsystem id under the
 * board context while it is constructed, with no bus traffic, and hands out one object per block.
 * A block that is missing or needs a newer driver is reported with -52006, and only by its own
 * getter. A null board makes every getter report it. A contradictory descriptor makes the
 * constructor throw -52003 once the lookups reach that block.
 */
#include <gtest/gtest.h>

#include "PersonalityRig.h"
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/DecimationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources.h"
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/TriggerSubsystem.h"

namespace {

using namespace personality_test;
using moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources;

// Passes lookups through to the board context and notes which blocks were asked for.
class RecordingContext : public qvifw::ContextInterface {
 public:
  // Holds a reference, so the wrapped context must outlive this object.
  explicit RecordingContext(qvifw::ContextInterface& inner) : inner_(inner) {}
  // Mutable because findChild is const; ids are collected in call order.
  mutable std::vector<uint16_t> lookups;

  qvifw::ReadInstruction makeReadInstruction(uint64_t offset) const override {
    return inner_.makeReadInstruction(offset);
  }
  qvifw::WriteInstruction makeWriteInstruction(uint64_t offset, uint64_t value) const override {
    return inner_.makeWriteInstruction(offset, value);
  }
  qvifw::SubsystemIdentity getIdentity() const override { return inner_.getIdentity(); }
  void getTargetAndBase(uint8_t* target, uint64_t* base, nQVAPALS100::tStatus& status) const override {
    inner_.getTargetAndBase(target, base, status);
  }
  void checkCompatibility(uint16_t version, uint16_t oldest, uint8_t strict, uint8_t* tooOld, uint8_t* tooNew,
                          nQVAPALS100::tStatus& status) const override {
    inner_.checkCompatibility(version, oldest, strict, tooOld, tooNew, status);
  }
  // The only override that does more than forward: it records the id and expects instance 0.
  qvifw::ContextInterface* findChild(uint16_t subsystemId, uint8_t instance,
                                     nQVAPALS100::tStatus& status) const override {
    lookups.push_back(subsystemId);
    EXPECT_EQ(instance, 0);
    return inner_.findChild(subsystemId, instance, status);
  }
  void findChildren(uint16_t subsystemId, qvifw::ContextList& children,
                    nQVAPALS100::tStatus& status) const override {
    inner_.findChildren(subsystemId, children, status);
  }
  void getChildren(qvifw::ContextList& children, nQVAPALS100::tStatus& status) const override {
    inner_.getChildren(children, status);
  }

 private:
  qvifw::ContextInterface& inner_;
};

TEST(Resources, CreatesTheBlocksInOrderWithoutTouchingTheHardware) {
  PersonalityRig rig;
  RecordingContext board(*rig.board);
  MoonriseScopeDefaultFpgaResources resources(&rig.bus, &board);
  // Construction asks for the blocks in exactly this order and neither reads nor writes.
  EXPECT_EQ(board.lookups, (std::vector<uint16_t>{2004, 2001, 2003, 2005, 2002, 2006}));
  EXPECT_TRUE(rig.bus.trace.empty());

  // The getter returns the same object on every call.
  EXPECT_EQ(&resources.getFiltersSubsystem(), &resources.getFiltersSubsystem());
  resources.getDatapathControlSubsystem().setEnabledChannels(1);
  resources.getDecimationSubsystem().setDecimationFactor(2);
  resources.getFetchChannelSelectSubsystem().selectChannels(2, 1, 1);
  resources.getFiltersSubsystem().strobeFilterUpdate(0);
  resources.getTriggerSubsystem().setSyncTriggerBit(true);
  resources.getProbeCompensationSubsystem().setEnable(true);
  // Each block reaches its own address space.
  for (uint16_t id : {2004, 2001, 2003, 2005, 2002, 2006}) EXPECT_FALSE(rig.writes(id).empty()) << id;
}

struct AbsentCase {
  const char* name;
  std::vector<Block> blocks;
};

TEST(Resources, AbsentOrTooNewBlockIsReportedOnlyWhenAskedFor) {
  // The first layout leaves out 2005, and the second gives 2005 version 2 with oldest compatible
  // 1.
  const AbsentCase cases[] = {
      {"missing", {block(2001), block(2002), block(2003), block(2004), block(2006)}},
      {"requires a newer driver",
       {block(2001), block(2002), block(2003), block(2004), block(2005, 2, 1), block(2006)}},
  };
  for (const AbsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    PersonalityRig rig(c.blocks);
    // Construction succeeds in both layouts, and the failure waits until the filters getter is
    // called.
    MoonriseScopeDefaultFpgaResources resources(&rig.bus, rig.board);
    const std::string json = expectThrows(-52006, [&] { resources.getFiltersSubsystem(); });
    EXPECT_NE(json.find("\"error_constant\":\"nQVAPALS100_tStatus_kResourceNotFound\""), std::string::npos);
    EXPECT_NE(json.find("\"file\":\"moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources\""),
              std::string::npos);
    EXPECT_NE(json.find("\"component\":\"qv7391API\""), std::string::npos);
    // The five other blocks stay usable.
    EXPECT_NO_THROW(resources.getDatapathControlSubsystem());
    EXPECT_NO_THROW(resources.getDecimationSubsystem());
    EXPECT_NO_THROW(resources.getFetchChannelSelectSubsystem());
    EXPECT_NO_THROW(resources.getTriggerSubsystem());
    EXPECT_NO_THROW(resources.getProbeCompensationSubsystem());
  }
}

TEST(Resources, WithoutABoardContextEveryBlockIsAbsent) {
  PersonalityRig rig;
  // The constructor accepts a null board, and only the getters throw.
  MoonriseScopeDefaultFpgaResources resources(&rig.bus, nullptr);
  expectThrows(-52006, [&] { resources.getDatapathControlSubsystem(); });
  expectThrows(-52006, [&] { resources.getProbeCompensationSubsystem(); });
}

TEST(Resources, SelfContradictingEntryThrowsAfterReleasingWhatWasBuilt) {
  // 2003 comes third: datapath control and decimation exist when it fails (the leak checker
  // sees them if they are not released).
  PersonalityRig rig({block(2001), block(2002), block(2003, 1, 2), block(2004), block(2005), block(2006)});
  RecordingContext board(*rig.board);
  const std::string json =
      expectThrows(-52003, [&] { MoonriseScopeDefaultFpgaResources resources(&rig.bus, &board); });
  // The error comes from the qvifw Context code, not from the resources file.
  EXPECT_NE(json.find("qvifw/Context"), std::string::npos);
  // Lookups stop at the failing block, so 2005, 2002 and 2006 are never asked for.
  EXPECT_EQ(board.lookups, (std::vector<uint16_t>{2004, 2001, 2003}));
}

}  // namespace
