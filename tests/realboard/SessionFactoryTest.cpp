// The device session's factory over the real board and the stand-ins.
#include <gtest/gtest.h>

#include "BoardRig.h"
#include "FakeClock.h"
#include "QvFpgaTestControl.h"
#include "RaisedError.h"
#include "RealBoardRig.h"
#include "platform/DynLib.h"
#include "qvsdo/api/MoonriseSession.h"
#include "qvsdo/api/SessionFactory.h"

namespace realboard_test {
namespace {

// Block identifiers looked up in the served tree. Each poke lands on the target and base that the
// tree assigns to that block, not on fixed addresses.
constexpr uint16_t kPublic = 502;
constexpr uint16_t kGroupB = 511;

class SessionFactoryTest : public RealBoardTest {
 protected:
  // A board that an earlier session left powered, warm and clocked.
  void serveReadyBoard() {
    serve(boardTree(qvtest::boardBlocks().children));
    const uint8_t target = tree_->targetOf(kPublic);
    const uint64_t base = tree_->baseOf(kPublic);
    auto poke = [&](uint64_t offset, uint64_t value) {
      // Base plus offset is narrowed to 32 bits, so every poked register must lie below 2^32 on
      // its target.
      qvfpga_test::setTargetValue(rig_.session(), target, static_cast<uint32_t>(base + offset), value);
    };
    poke(0x8404, (1u << 9) | (1u << 13));
    poke(0x840C, 1);
    poke(0xA000, 3);
    // Bit 4 here and the value 1 one register past group B's base are the two clock markers of an
    // earlier session, set the same way as in the real-parts test.
    poke(0xA004, 1u << 4);
    qvfpga_test::setTargetValue(rig_.session(), tree_->targetOf(kGroupB),
                                static_cast<uint32_t>(tree_->baseOf(kGroupB) + 1), 1);
  }
};

TEST_F(SessionFactoryTest, OpensARealSession) {
  serveReadyBoard();
  qvtest::FakeClock clock;
  qv7391API::MoonriseSession* session =
      qv7391API::createSession(kResource, kRoutingDevice, "default.yqbitx", false, 0, 5);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->getResourceName(), kResource);
  EXPECT_EQ(session->routingDeviceName(), kRoutingDevice);
  EXPECT_EQ(session->sessionId(), 5);
  EXPECT_EQ(session->getState(), kSessionStateUnverified);
  // The new session starts with one reference, so addReference returns 2. The two releases below
  // bring the count to zero, and closing the library session is then the last recorded call.
  EXPECT_EQ(session->addReference(), 2u);
  qv7391API::releaseSession(session);
  qv7391API::releaseSession(session);
  EXPECT_EQ(qvfpga_test::sessionCalls().back().call, qvfpga_test::Call::Close);
}

TEST_F(SessionFactoryTest, WithoutTheRoutingLibraryNothingStaysOpen) {
  serveReadyBoard();
  // From here on, loading the routing library yields no handle, so createSession fails after its
  // library session was already opened.
  qvdynlib_setLoadOverride("qvrocoapi.dll", nullptr);
  // Only the calls made by this createSession are compared. They are exactly one Open and one
  // Close, so the failed open leaves no session behind.
  const size_t before = qvfpga_test::sessionCalls().size();
  const qvtest::RaisedError e = qvtest::raised(
      [&] { qv7391API::createSession(kResource, kRoutingDevice, "default.yqbitx", true, 0, 5); });
  EXPECT_EQ(e.code, -52005);
  std::vector<qvfpga_test::Call> kinds;
  for (size_t i = before; i < qvfpga_test::sessionCalls().size(); ++i) {
    kinds.push_back(qvfpga_test::sessionCalls()[i].call);
  }
  EXPECT_EQ(kinds, (std::vector<qvfpga_test::Call>{qvfpga_test::Call::Open, qvfpga_test::Call::Close}));
}

}  // namespace
}  // namespace realboard_test
