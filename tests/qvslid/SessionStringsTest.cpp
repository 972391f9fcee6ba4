// DriverSetup entries and string attributes read from a session of the stand-in engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QvIviTestControl.h"
#include "errors/Status.h"
#include "tarvixcommon/SessionStrings.h"

namespace {

using qvivi_test::Call;

// Injected through setNextResult to make the engine's string read fail with a known status.
constexpr ViStatus kRefused = static_cast<ViStatus>(0xBFFA1234);

class SessionStrings : public ::testing::Test {
 protected:
  // Clears recorded calls and injected results so that nothing from an earlier test carries over.
  SessionStrings() { qvivi_test::resetAll(); }
  ~SessionStrings() override {
    // Every session opened through open() is disposed before the engine is reset again.
    for (ViSession vi : sessions_) Ivi_Dispose(vi);
    qvivi_test::resetAll();
  }

  ViSession open(const std::string& driverSetup) {
    ViSession vi = 0;
    const std::string options = "Simulate=1, DriverSetup=" + driverSetup;
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", options.c_str(), &vi), 0);
    sessions_.push_back(vi);
    return vi;
  }

  std::vector<ViSession> sessions_;
};

TEST_F(SessionStrings, DriverSetupTagValue) {
  struct Case {
    const char* setup;
    int32_t bufferSize;
    const char* value;
  };
  // The tag must be followed, after optional blanks, by a colon; the match is case-sensitive and
  // may sit inside a longer word; the value is trimmed and ends at ';'. A buffer of size 3 keeps
  // two characters ("12345" gives "12"), and size 0 leaves the buffer untouched.
  const Case cases[] = {
      {"Noise : 2.5 ; Other:1", 256, "2.5"},
      {"Other:1;Noise:\t3 ", 256, "3"},
      {"NoiseLevel:1;Noise:2", 256, "2"},  // a match inside a longer word that has no colon after it
      {"XNoise:4", 256, "4"},              // matched anywhere
      {"Noise 2.5;Other:1", 256, ""},
      {"Noise:;Noise:", 256, ""},
      {"noise:1", 256, ""},
      {"Noise:12345", 3, "12"},
      {"Noise:1", 0, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    const ViSession vi = open(c.setup);
    // Primed with "x" so that a buffer left alone can be told apart from one that was emptied.
    char buffer[8] = "x";
    EXPECT_EQ(tarvixcommon::getDriverSetupTagValue(vi, "Noise", c.bufferSize, buffer), 0);
    EXPECT_STREQ(buffer, c.value);
  }
  const ViSession vi = open("Noise:1");
  const size_t calls = qvivi_test::calls().size();
  // A null buffer returns 0 without a single engine call.
  EXPECT_EQ(tarvixcommon::getDriverSetupTagValue(vi, "Noise", 256, nullptr), 0);
  EXPECT_EQ(qvivi_test::calls().size(), calls);
  char buffer[8] = "x";
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViString, kRefused);
  // A failed read passes the engine's status through and empties the buffer.
  EXPECT_EQ(tarvixcommon::getDriverSetupTagValue(vi, "Noise", 8, buffer), kRefused);
  EXPECT_STREQ(buffer, "");
  // A warning of the read is answered, the value found all the same.
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViString, 0x3FFA0001);
  EXPECT_EQ(tarvixcommon::getDriverSetupTagValue(vi, "Noise", 8, buffer), 0x3FFA0001);
  EXPECT_STREQ(buffer, "1");
}

// The whole setup is scanned, however long: an entry past the engine's first 256 characters is found.
TEST_F(SessionStrings, DriverSetupTagValuePastTheFirstRead) {
  // Fillers of 300 and 5000 put the Noise entry past the first 256 characters, so one read is not
  // enough.
  for (size_t filler : {300u, 5000u}) {
    SCOPED_TRACE(filler);
    const ViSession vi = open("Other:1");
    const std::string setup = "Other:" + std::string(filler, 'x') + ";Noise:7 ";
    ASSERT_EQ(qvivi_test::setInherentString(vi, 1050007, setup.c_str()), 0);
    char buffer[8] = "x";
    EXPECT_EQ(tarvixcommon::getDriverSetupTagValue(vi, "Noise", 8, buffer), 0);
    EXPECT_STREQ(buffer, "7");
  }
  // Exactly 255 characters fit the first read: one read, and its warning answered.
  const ViSession vi = open("Other:1");
  // 247 fillers plus ";Noise:2" make 255 characters, which together with the terminator fill a
  // 256-character read exactly.
  const std::string setup = std::string(247, 'x') + ";Noise:2";
  ASSERT_EQ(setup.size(), 256u - 1);
  ASSERT_EQ(qvivi_test::setInherentString(vi, 1050007, setup.c_str()), 0);
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViString, 0x3FFA0001);
  char buffer[8] = "x";
  EXPECT_EQ(tarvixcommon::getDriverSetupTagValue(vi, "Noise", 8, buffer), 0x3FFA0001);
  EXPECT_STREQ(buffer, "2");
}

TEST_F(SessionStrings, AttributeString) {
  constexpr ViAttr kModel = 1050512;
  const ViSession vi = open("");
  qvhtl::String value;
  qverr::OwnedStatus unused;
  value.assign("old", unused.status);

  size_t calls = qvivi_test::calls().size();
  // An unset attribute empties "old" in exactly one engine call.
  EXPECT_EQ(tarvixcommon::getAttributeString(vi, "", kModel, value), 0);
  EXPECT_TRUE(value.empty());
  EXPECT_EQ(qvivi_test::calls().size(), calls + 1);

  ASSERT_EQ(qvivi_test::setInherentString(vi, kModel, "Tarvix 7391"), 0);
  EXPECT_EQ(tarvixcommon::getAttributeString(vi, "", kModel, value), 0);
  EXPECT_EQ(std::string(value.view()), "Tarvix 7391");

  calls = qvivi_test::calls().size();
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViString, kRefused);
  // A refused read empties the value and adds a second call, Ivi_SetErrorInfo, with no overwrite,
  // secondary 0 and a null elaboration.
  EXPECT_EQ(tarvixcommon::getAttributeString(vi, "", kModel, value), kRefused);
  EXPECT_TRUE(value.empty());
  const auto log = qvivi_test::calls();
  ASSERT_EQ(log.size(), calls + 2);
  EXPECT_EQ(log.back().call, Call::Ivi_SetErrorInfo);
  EXPECT_EQ(log.back().arguments, std::to_string(vi) + ",0," + std::to_string(kRefused) + ",0,null");
  ViStatus primary = 0;
  // The recorded primary code is the refused status itself.
  EXPECT_EQ(Ivi_GetErrorInfo(vi, &primary, nullptr, nullptr), 0);
  EXPECT_EQ(primary, kRefused);
}

}  // namespace
