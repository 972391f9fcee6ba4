// A session's error information as text: one code's message, the whole error, the size query.
#include <cstring>
#include <string>

#include "IviEngineFixture.h"
#include "FixedMxl.h"
#include "errors/Exception.h"
#include "zqivi/ErrorAccessor.h"
#include "zqivi/IviWrapper.h"

namespace {

using zqivi::IviWrapper;
using zqivitest::Call;
using zqivitest::EngineFixture;
using zqivitest::FixedMxl;

// These are the two codes whose messages the joined-text tests are built from.
constexpr ViStatus kPrimary = static_cast<ViStatus>(0xBFFA87B6);
constexpr ViStatus kSecondary = static_cast<ViStatus>(0xBFFA0056);

class ErrorText : public EngineFixture {
 protected:
  // Filling the buffer with 'z' first means any byte errorMessage leaves unwritten shows up in the
  // returned string.
  std::string message(ViStatus code) {
    char buffer[256];
    std::memset(buffer, 'z', sizeof buffer);
    accessor_.errorMessage(0, code, buffer, 0);
    return buffer;
  }
  // A zero size with no code pointer and no buffer asks for the needed size, not the text. The
  // tests expect 0 when no error is set, otherwise the message length plus one for the terminator.
  ViStatus sizeQuery(bool skip = false) {
    IviWrapper wrapper(vi_);
    return accessor_.getError(0, wrapper, skip, nullptr, 0, nullptr, 0);
  }
  // primary starts at 1 so that callers who pass no code still give getError somewhere to write
  // it; the call itself must return 0.
  std::string whole(bool skip, ViStatus* code = nullptr) {
    IviWrapper wrapper(vi_);
    char buffer[4096];
    ViStatus primary = 1;
    EXPECT_EQ(
        accessor_.getError(0, wrapper, skip, code != nullptr ? code : &primary, sizeof buffer, buffer, 0), 0);
    return buffer;
  }

  zqivi::MxlWrapper mxl_;
  zqivi::ErrorAccessor accessor_{mxl_};
};

TEST_F(ErrorText, MessageOfOneCode) {
  EXPECT_EQ(message(kPrimary), "The configuration is not a valid JSON document.");
  // Code 0 renders as an empty message.
  EXPECT_EQ(message(0), "");
}

// Just after markLog, the size query reads the error through two Ivi_GetAttributeViInt32 calls and
// no Ivi_GetErrorInfo call, and the repeated query below gives the same size.
TEST_F(ErrorText, SizeQueryReadsTheCodeAttributes) {
  EXPECT_EQ(sizeQuery(), 0);
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, kPrimary, 0, nullptr), 0);
  markLog();
  EXPECT_EQ(sizeQuery(), static_cast<ViStatus>(message(kPrimary).size() + 1));
  EXPECT_EQ(callsOf(Call::Ivi_GetAttributeViInt32).size(), 2u);
  EXPECT_TRUE(callsOf(Call::Ivi_GetErrorInfo).empty());
  // The query leaves the error in place.
  EXPECT_EQ(sizeQuery(), static_cast<ViStatus>(message(kPrimary).size() + 1));
}

// Ivi_ParamPositionError(3) supplies a secondary code marking a parameter position. With skip set
// to true it is dropped, giving the primary message, a blank line, then the description. With skip
// set to false it is rendered, so the text runs past the primary message and separator.
TEST_F(ErrorText, PartsAreJoinedAndParameterPositionsSkipped) {
  const ViStatus position3 = Ivi_ParamPositionError(3);
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, kPrimary, position3, "while importing"), 0);
  ViStatus code = 0;
  EXPECT_EQ(whole(true, &code), message(kPrimary) + "\n\nwhile importing");
  EXPECT_EQ(code, kPrimary);
  // Reading the whole error clears it.
  EXPECT_EQ(sizeQuery(), 0);

  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, kPrimary, kSecondary, "while importing"), 0);
  EXPECT_EQ(whole(true), message(kPrimary) + "\n\n" + message(kSecondary) + "\n\nwhile importing");
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, kPrimary, position3, nullptr), 0);
  const std::string unskipped = whole(false);
  EXPECT_EQ(unskipped.substr(0, message(kPrimary).size() + 2), message(kPrimary) + "\n\n");
  EXPECT_GT(unskipped.size(), message(kPrimary).size() + 2);
}

// Passing size 10 yields the first 9 message characters plus a terminator. Byte 10 staying 'z'
// shows nothing is written past the given size.
TEST_F(ErrorText, SmallBufferTakesWhatFits) {
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, kPrimary, 0, nullptr), 0);
  IviWrapper wrapper(vi_);
  char buffer[12];
  std::memset(buffer, 'z', sizeof buffer);
  ViStatus code = 0;
  EXPECT_EQ(accessor_.getError(0, wrapper, false, &code, 10, buffer, 0), 0);
  EXPECT_EQ(std::string(buffer), message(kPrimary).substr(0, 9));
  EXPECT_EQ(buffer[10], 'z');
}

// The fixed translator is set to fail. The accessor passes it language 1 and the flags 0x40000000
// with the low bit added, giving 0x40000001, and then writes its own fallback text.
TEST_F(ErrorText, FailedRenderingHasItsOwnText) {
  FixedMxl failing("ignored", true);
  zqivi::ErrorAccessor accessor(failing);
  char buffer[256];
  accessor.errorMessage(1, kPrimary, buffer, 0x40000000);
  EXPECT_STREQ(buffer, "Could not retrieve error description");
  EXPECT_EQ(failing.flags_, 0x40000001u);
  EXPECT_EQ(failing.language_, 1);
}

// Each refused call must throw qverr::Exception carrying code 0xBFFA0058, the constant's
// expression text, the null-parameter comment and the auxiliary component. A size of -1 is refused
// the same way. The unchanged buffer and code show nothing was written before the throw.
TEST_F(ErrorText, MissingBuffersAndNegativeSizesAreRefused) {
  IviWrapper wrapper(vi_);
  char buffer[8] = "keep";
  ViStatus code = 5;
  const auto refused = [&](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "nothing thrown";
    } catch (const qverr::Exception& error) {
      EXPECT_EQ(error.code(), static_cast<int32_t>(0xBFFA0058));
      const std::string json = error.json();
      EXPECT_NE(json.find(R"j("error_constant":"(((-2147483647L-1) + 0x3FFA0000L) + 0x58)")j"),
                std::string::npos);
      EXPECT_NE(json.find(R"({"type":"comment","comment":"Null parameter received."})"), std::string::npos);
      EXPECT_NE(json.find(R"("component":"Tarvix7391_aux")"), std::string::npos);
    }
  };
  refused([&] { accessor_.errorMessage(0, kPrimary, nullptr, 0); });
  refused([&] { accessor_.getError(0, wrapper, false, &code, 8, nullptr, 0); });
  refused([&] { accessor_.getError(0, wrapper, false, nullptr, 8, buffer, 0); });
  refused([&] { accessor_.getError(0, wrapper, false, &code, -1, buffer, 0); });
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(code, 5);
}

// A session id 1000 past the fixture's makes the engine calls fail. Both the full read and the
// size query return a negative status, and neither the buffer nor the code is touched.
TEST_F(ErrorText, EngineFailureWritesNothing) {
  IviWrapper gone(vi_ + 1000);
  char buffer[8] = "keep";
  ViStatus code = 5;
  EXPECT_LT(accessor_.getError(0, gone, false, &code, sizeof buffer, buffer, 0), 0);
  EXPECT_LT(accessor_.getError(0, gone, false, nullptr, 0, nullptr, 0), 0);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(code, 5);
}

}  // namespace
