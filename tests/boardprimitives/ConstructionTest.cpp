// Every board primitive finds its block below its parent context and refuses one newer than
// itself, without touching the hardware.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PrimitiveRig.h"
#include "qvifw/QvifwErrors.h"
#include "qvmoonriseconfig/AD5541Primitive.h"
#include "qvmoonriseconfig/ADCPrimitive.h"
#include "qvmoonriseconfig/ClockingPrimitive.h"
#include "qvmoonriseconfig/DigitalCorrectionPrimitive.h"
#include "qvmoonriseconfig/EqualizationFilterPrimitive.h"
#include "qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive.h"
#include "qvmoonriseconfig/LevelTranslatorPrimitive.h"
#include "qvmoonriseconfig/PhaseDACPrimitive.h"
#include "qvmoonriseconfig/VeskPrimitive.h"

namespace {

using namespace board_test;
using namespace qvmoonriseconfig;

// One row per primitive: the file and line that raise its too-new error, the block whose version
// it checks, and a block it must find while it is being constructed.
struct Kind {
  const char* file;
  uint16_t block;  // whose version the primitive checks
  uint8_t instance;
  int32_t line;
  uint16_t missingBlock;  // one the primitive cannot do without
  uint8_t missingInstance;
  // Builds the primitive on the rig's board; the CPLD and settling primitives come from `rig`.
  std::function<void(PrimitiveRig& rig, qvtest::BoardRig& board)> build;
};

// Builds a T on the heap; the unnamed unique_ptr destroys it at the end of the statement, so only
// the constructor and destructor run.
template <class T, class... Args>
void keep(Args&&... args) {
  std::make_unique<T>(std::forward<Args>(args)...);
}

// Most primitives check and look up the same block. ADCPrimitive checks block 500 but is made to
// fail its lookup through block 510.
const Kind kKinds[] = {
    {"qvmoonriseconfig/CPLDPrimitive", 502, 0, 42, 502, 0,
     [](PrimitiveRig&, qvtest::BoardRig& b) { keep<CPLDPrimitive>(b.bus, b.lowLevel()); }},
    {"qvmoonriseconfig/SettlingTimersPrimitive", 512, 0, 33, 512, 0,
     [](PrimitiveRig&, qvtest::BoardRig& b) { keep<SettlingTimersPrimitive>(b.bus, b.groupB()); }},
    {"qvmoonriseconfig/OffsetDACPrimitive", 505, 1, 40, 505, 1,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       keep<OffsetDACPrimitive>(b.bus, b.lowLevel(), uint8_t{1}, r.cpld, r.settling);
     }},
    {"qvmoonriseconfig/CalDACPrimitive", 506, 0, 37, 506, 0,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       keep<CalDACPrimitive>(b.bus, b.lowLevel(), r.cpld, r.settling);
     }},
    {"qvmoonriseconfig/PhaseDACPrimitive", 508, 0, 40, 508, 0,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       keep<PhaseDACPrimitive>(b.bus, b.lowLevel(), r.cpld, r.settling, r.groupBMap);
     }},
    {"qvmoonriseconfig/ADCPrimitive", 500, 0, 52, 510, 0,
     [](PrimitiveRig& r, qvtest::BoardRig& b) { keep<ADCPrimitive>(b.bus, b.lowLevel(), r.cpld); }},
    {"qvmoonriseconfig/LevelTranslatorPrimitive", 509, 0, 36, 509, 0,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       keep<LevelTranslatorPrimitive>(b.bus, b.lowLevel(), uint8_t{1}, r.cpld);
     }},
    {"qvmoonriseconfig/VeskPrimitive", 507, 1, 40, 507, 1,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       keep<VeskPrimitive>(b.bus, b.lowLevel(), uint8_t{1}, r.cpld, r.settling);
     }},
    {"qvmoonriseconfig/EqualizationFilterPrimitive", 513, 0, 40, 513, 0,
     [](PrimitiveRig&, qvtest::BoardRig& b) { keep<EqualizationFilterPrimitive>(b.bus, b.groupB()); }},
    {"qvmoonriseconfig/DigitalCorrectionPrimitive", 550, 0, 32, 550, 0,
     [](PrimitiveRig&, qvtest::BoardRig& b) { keep<DigitalCorrectionPrimitive>(b.bus, b.groupB()); }},
    {"qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive", 514, 0, 38, 514, 0,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       keep<InterleavingOffsetCorrectionPrimitive>(b.bus, b.groupB(), r.settling);
     }},
    {"qvmoonriseconfig/ClockingPrimitive", 503, 0, 72, 503, 0,
     [](PrimitiveRig& r, qvtest::BoardRig& b) {
       // ClockingPrimitive also needs public registers on block 502, so the lambda builds them for
       // the call.
       qvifw::RegisterTarget target{&b.bus, b.tree.find(502), 1, 1};
       ClockingPrimitive::PublicRegisters publicRegisters(&target);
       keep<ClockingPrimitive>(b.bus, b.lowLevel(), r.cpld, publicRegisters);
     }},
};

TEST(Construction, WritesNothing) {
  for (const Kind& kind : kKinds) {
    PrimitiveRig rig;
    // PrimitiveRig is also the BoardRig here, so one rig supplies the helpers and the board.
    kind.build(rig, rig);
    // Construction on the default tree must not put anything on the bus.
    EXPECT_TRUE(rig.bus.trace.empty()) << kind.file;
  }
}

TEST(Construction, ABlockTooNewIsRefusedAtThePrimitivesLine) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.file);
    // The helpers come from a separate rig, so the board under test carries only the altered tree.
    PrimitiveRig helpers;
    qvtest::Block tree = qvtest::boardBlocks();
    // Raising the checked block's oldest compatible version to 1 makes it too new. The error must
    // come from the primitive's own file and line, before any bus traffic.
    qvtest::findBlock(tree, kind.block, kind.instance).oldestCompatibleVersion = 1;
    qvtest::BoardRig board(tree);
    const auto e = qvtest::raised([&] { kind.build(helpers, board); });
    EXPECT_EQ(e.code, qvifw_errors::kErrorAddressSpaceTooNew);
    EXPECT_EQ(e.constant, "qvifw_errors:: kErrorAddressSpaceTooNew");
    EXPECT_EQ(e.file, kind.file);
    EXPECT_EQ(e.line, kind.line);
    EXPECT_EQ(e.component, "qv7391API");
    EXPECT_EQ(e.orderedData, R"(["Target Version is too new"])");
    EXPECT_TRUE(board.bus.trace.empty());
  }
}

TEST(Construction, AMissingBlockFailsWithTheLookupError) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.file);
    PrimitiveRig helpers;
    qvtest::Block tree = qvtest::boardBlocks();
    // Renumbering the needed block's instance to 9 makes its lookup fail inside qvifw/Context, and
    // that error comes out unchanged.
    qvtest::findBlock(tree, kind.missingBlock, kind.missingInstance).instance = 9;
    qvtest::BoardRig board(tree);
    const auto e = qvtest::raised([&] { kind.build(helpers, board); });
    EXPECT_EQ(e.code, qvifw_errors::kErrorSubsystemNotFound);
    EXPECT_EQ(e.file, "qvifw/Context");
  }
}

TEST(Construction, AnInconsistentBlockIsThrownFromTheCheckItself) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.file);
    PrimitiveRig helpers;
    qvtest::Block tree = qvtest::boardBlocks();
    auto& block = qvtest::findBlock(tree, kind.block, kind.instance);
    block.version = 1;
    block.oldestCompatibleVersion = 2;  // a block older than its own oldest compatible version
    qvtest::BoardRig board(tree);
    // A block whose version is below its own oldest compatible version raises -52003 instead of
    // the too-new error.
    EXPECT_EQ(qvtest::raised([&] { kind.build(helpers, board); }).code, -52003);
  }
}

}  // namespace
