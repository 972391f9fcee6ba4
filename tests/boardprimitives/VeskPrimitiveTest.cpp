/*
 * Checks the control word that VeskPrimitive writes to register 507 for a channel front end, as
 * recorded by PrimitiveRig's fake bus. Configure selects the channel (8 for channel 0, 9 for
 * channel 1) and writes the whole word. It waits 40000 when the word carries a changed AC DAC
 * code, then selects 10. writeAcDacCode and pulseOverloadReset leave the select as they found it.
 * Word rebuilds the expected 64-bit value from named fields, so each case shows which field moved.
 * clear() drops recorded events between steps while each primitive keeps the word it last wrote.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvmoonriseconfig/Utilities.h"
#include "qvmoonriseconfig/VeskPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::VeskPrimitive;

// Both primitives share this rig's bus and event log, so one traffic() list shows either channel's
// accesses.
struct FrontEnd : PrimitiveRig, testing::Test {
  VeskPrimitive channel0{bus, lowLevel(), 0, cpld, settling};
  VeskPrimitive channel1{bus, lowLevel(), 1, cpld, settling};
};

// Bit layout: gain in bits 0–2, highImpedance bit 3, overload bit 4, dc bit 5, bit 6 always set,
// trim from bit 7, acDac from bit 11, attenuation from bit 22.
struct Word {
  uint64_t gain = 7, highImpedance = 0, overload = 0, dc = 0, trim = 15, acDac = 0, attenuation = 0;
  uint64_t value() const {
    // Example: Word{7, 1, 0, 1, 12, 0x155, 1} is 7 + 8 + 32 + 64 + 1536 + 698368 + 4194304 =
    // 4894319.
    return gain | highImpedance << 3 | overload << 4 | dc << 5 | 1 << 6 | trim << 7 | acDac << 11 |
           attenuation << 22;
  }
};

hsaiGroupB::ChannelSettings frontEndSettings(int32_t impedance, int32_t range) {
  auto s = channelSettings(0, impedance, kDc, range);
  s.frontEndCode = 0;
  s.bandwidthCode = 3;
  s.acDacCode = 0x155;
  return s;
}

TEST_F(FrontEnd, WordFieldsFollowTheSettings) {
  // A 1 MOhm DC setting at range 5 gives highImpedance 1, dc 1, trim 12 and attenuation 1 in the
  // word below.
  channel0.configure(frontEndSettings(k1MOhm, 5), false);
  const Word word{7, 1, 0, 1, 12, 0x155, 1};
  EXPECT_EQ(traffic(), (Events{select(8), write(507, 0, word.value()), settle(40000), select(10)}));

  const struct {
    int32_t impedance;
    int32_t range;
    bool alternate;
    uint64_t highImpedance;
    uint64_t attenuation;
  } cases[] = {
      {k50Ohm, 2, false, 0, 2}, {k50Ohm, 10, false, 0, 2}, {0, 4, true, 0, 2},
      {k1MOhm, 1, false, 1, 0}, {k1MOhm, 9, false, 1, 2},  {k1MOhm, 9, true, 0, 2},
  };
  // Each case builds its own rig and primitive, so there is no remembered word and every case must
  // write. With AC coupling, frontEndCode 2 and bandwidthCode 15, the expected word has dc 0, gain
  // 5 and trim 0. Impedance 0 is accepted here only because alternate is set; the next test
  // refuses it without.
  for (const auto& c : cases) {
    PrimitiveRig rig;
    VeskPrimitive frontEnd(rig.bus, rig.lowLevel(), 1, rig.cpld, rig.settling);
    auto s = frontEndSettings(c.impedance, c.range);
    s.coupling = kAc;
    s.frontEndCode = 2;
    s.bandwidthCode = 15;
    frontEnd.configure(s, c.alternate);
    const Word w{5, c.highImpedance, 0, 0, 0, 0x155, c.attenuation};
    // Only the register-507 writes tagged 1 are compared; channel1's writes carry the same
    // trailing 1 in PulseAndHighImpedanceClear.
    EXPECT_EQ(rig.writes(507, 1), (Writes{{0, w.value()}})) << c.impedance << " " << c.range;
  }
}

TEST_F(FrontEnd, InvalidInputsAreRefusedBeforeTheSelect) {
  // The impedance error is raised from the Utilities helper, as its file field shows, not from the
  // primitive itself.
  const auto impedance = qvtest::raised([&] { channel0.configure(frontEndSettings(0, 4), false); });
  EXPECT_EQ(impedance.code, hsaiDevCapsErrors::kErrorInvalidImpedance);
  EXPECT_EQ(impedance.file, "qvmoonriseconfig/Utilities");
  EXPECT_EQ(impedance.line, 19);
  EXPECT_EQ(impedance.orderedData, "");

  // Range 10 is refused for 1 MOhm, while the 50 Ohm case above accepts it.
  const auto range = qvtest::raised([&] { channel0.configure(frontEndSettings(k1MOhm, 10), false); });
  EXPECT_EQ(range.code, hsaiConfigErrors::kErrorInvalidValue);
  EXPECT_EQ(range.orderedData, R"(["Invalid Vertical Range Setting"])");
  // Both refusals happen before the channel select, so the bus sees nothing at all.
  EXPECT_TRUE(traffic().empty());
}

TEST_F(FrontEnd, OnlyANewAcDacCodeIsSettled) {
  channel0.configure(frontEndSettings(k1MOhm, 5), false);
  clear();
  // Same settings as before, so the word is unchanged: select and deselect only, with no write and
  // no settle. Repeating the current AC DAC code likewise yields a bare select, without the
  // closing select(10).
  channel0.configure(frontEndSettings(k1MOhm, 5), false);
  channel0.writeAcDacCode(0x155);
  EXPECT_EQ(traffic(), (Events{select(8), select(10), select(8)}));

  clear();
  // A different code rewrites the whole word with only the acDac field changed. It settles but
  // does not select 10 afterwards.
  channel0.writeAcDacCode(0x2AA);
  const Word word{7, 1, 0, 1, 12, 0x2AA, 1};
  EXPECT_EQ(traffic(), (Events{select(8), write(507, 0, word.value()), settle(40000)}));

  // Only the last code is remembered: going back to an earlier one settles again.
  clear();
  channel0.configure(frontEndSettings(k50Ohm, 1), false);
  auto s = frontEndSettings(k50Ohm, 1);
  s.acDacCode = 0x2AA;
  channel0.configure(s, false);
  EXPECT_EQ(writes(), (Events{select(8), write(507, 0, Word{7, 0, 0, 1, 12, 0x155, 2}.value()), settle(40000),
                              select(10), select(8), write(507, 0, Word{7, 0, 0, 1, 12, 0x2AA, 2}.value()),
                              settle(40000), select(10)}));
}

TEST_F(FrontEnd, AFailedWordIsThrownAndSettlesNothing) {
  // The register write throws kBusFault. Nothing after it runs, so there is neither a settle nor
  // the closing select.
  failAccess(507, 0);
  EXPECT_EQ(qvtest::raised([&] { channel0.configure(frontEndSettings(k1MOhm, 5), false); }).code, kBusFault);
  const Word word{7, 1, 0, 1, 12, 0x155, 1};
  EXPECT_EQ(traffic(), (Events{select(8), write(507, 0, word.value())}));  // left selected

  bus.fault = nullptr;
  clear();
  // After the fault is lifted, the identical configure writes again rather than being skipped, so
  // the failed word was never remembered as written.
  channel0.configure(frontEndSettings(k1MOhm, 5), false);
  EXPECT_EQ(traffic(), (Events{select(8), write(507, 0, word.value()), settle(40000), select(10)}));
}

TEST_F(FrontEnd, PulseAndHighImpedanceClear) {
  channel1.configure(frontEndSettings(k1MOhm, 5), false);
  clear();
  // The pulse writes the word with overload set and then the word back, with no settle and no
  // deselect. The high-impedance clear writes the word with bit 3 dropped and then selects 10.
  channel1.pulseOverloadReset();
  channel1.clearHighImpedanceSelect();
  Word word{7, 1, 0, 1, 12, 0x155, 1};
  Word pulsed = word;
  pulsed.overload = 1;
  Word cleared = word;
  cleared.highImpedance = 0;
  EXPECT_EQ(traffic(), (Events{select(9), write(507, 0, pulsed.value(), 1), write(507, 0, word.value(), 1),
                               select(9), write(507, 0, cleared.value(), 1), select(10)}));

  clear();
  // The failing pulse's first write is built on the cleared word plus bit 4, showing the clear was
  // remembered. No restoring write follows the throw.
  failAccess(507, 0, true, 1);
  EXPECT_EQ(qvtest::raised([&] { channel1.pulseOverloadReset(); }).code, kBusFault);
  EXPECT_EQ(traffic(), (Events{select(9), write(507, 0, cleared.value() | 1 << 4, 1)}));
}

}  // namespace
