// Error reporting at the export boundary: the exception as a status, its rendered text recorded on
// the session, the lock guard, and the frame of an export that locks its session.
#include <new>
#include <stdexcept>
#include <string>

#include "IviEngineFixture.h"
#include "FixedMxl.h"
#include "StatusHolder.h"
#include "errors/Exception.h"
#include "platform/HtlString.h"
#include "zqivi/ErrorReporting.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/LanguageAccessor.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/Raise.h"
#include "zqivi/SessionLockGuard.h"

namespace {

using qvtest::StatusHolder;
using zqivi::IviWrapper;
using zqivitest::Call;
using zqivitest::EngineFixture;
using zqivitest::FixedMxl;

// A library error code used by the raise calls below; the tests only check that it comes back
// unchanged as the status code and in the recorded error info.
constexpr int32_t kInvalidDocument = static_cast<int32_t>(0xBFFA87B6);

// Runs the thrower and turns whatever escapes into the status via translateCurrentException, which
// reads the exception currently being handled and so only works from inside a catch block.
template <class Throw>
void translateFrom(Throw&& thrower, StatusHolder& status) {
  try {
    thrower();
  } catch (...) {
    zqivi::translateCurrentException(status.status);
  }
}

TEST(TranslateCurrentException, CarriesTheLibrarysOwnError) {
  StatusHolder status;
  // The raise call carries code, constant name, source file and line; the translated status keeps
  // the code and constant and stamps the component name.
  translateFrom([] { zqivi::raise(kInvalidDocument, "kErrorInvalidJson", "impexp/Parser", 12); }, status);
  EXPECT_EQ(status.code(), kInvalidDocument);
  EXPECT_EQ(status.text("error_constant"), "kErrorInvalidJson");
  EXPECT_EQ(status.text("component"), "Tarvix7391_aux");
}

// Standard exceptions have no constant of their own, so each maps to a fixed code: bad_alloc gets
// its own code, while bad_array_new_length (a bad_alloc subclass) and runtime_error share the
// generic one.
TEST(TranslateCurrentException, StandardExceptionsGetFixedCodes) {
  const struct {
    void (*thrower)();
    int32_t code;
    const char* what;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, static_cast<int32_t>(0xBFFA0056), "std::bad_alloc"},
      {[] { throw std::bad_array_new_length(); }, static_cast<int32_t>(0xBFFA0000),
       "std::bad_array_new_length"},
      {[] { throw std::runtime_error("disk on fire"); }, static_cast<int32_t>(0xBFFA0000), "disk on fire"},
  };
  for (const auto& c : cases) {
    StatusHolder status;
    translateFrom(c.thrower, status);
    EXPECT_EQ(status.code(), c.code) << c.what;
    EXPECT_EQ(status.text("std_exception_what"), c.what);
    EXPECT_EQ(status.text("component"), "Tarvix7391_aux");
    // A standard exception's description must not carry an error_constant key at all, not even an
    // empty one.
    EXPECT_EQ(status.json().find("error_constant"), std::string::npos) << status.json();
  }
}

TEST(TranslateCurrentException, KeepsAnEarlierErrorAndPassesOtherThrowsOn) {
  // The status starts with an error already set, so translation must not overwrite that code.
  StatusHolder status(static_cast<int32_t>(0xBFFA0011));
  translateFrom([] { throw std::runtime_error("later"); }, status);
  EXPECT_EQ(status.code(), static_cast<int32_t>(0xBFFA0011));
  // The later exception's text is still added to the description even though its code is dropped.
  EXPECT_NE(status.json().find(R"("std_exception_what":"later")"), std::string::npos) << status.json();

  StatusHolder untouched;
  // An int is neither a library nor a standard exception, so translateCurrentException rethrows it
  // and the status stays at 0.
  EXPECT_THROW(translateFrom([] { throw 42; }, untouched), int);
  EXPECT_EQ(untouched.code(), 0);
}

class Reporting : public EngineFixture {
 protected:
  // Reports an exception thrown inside a handler, as an export does.
  template <class Throw>
  void report(Throw&& thrower, zqivi::MxlWrapper& mxl, int32_t language = 0) {
    // The wrapper is built before the try so the handler can pass it to reportExceptionToIvi.
    IviWrapper wrapper(vi_);
    try {
      thrower();
    } catch (const std::exception&) {
      zqivi::reportExceptionToIvi(status_.status, wrapper, mxl, language);
    }
  }
  StatusHolder status_;
};

TEST_F(Reporting, RecordsTheCodeWithTheRenderedText) {
  FixedMxl mxl("The configuration is not a valid JSON document.");
  // Language 2 is passed explicitly so the test can check it reaches the translator unchanged.
  report([] { zqivi::raise(kInvalidDocument, "kErrorInvalidJson", "impexp/Parser", 12); }, mxl, 2);
  EXPECT_EQ(status_.code(), kInvalidDocument);
  EXPECT_EQ(mxl.code_, kInvalidDocument);
  EXPECT_EQ(mxl.language_, 2);
  // The exact flag word reportExceptionToIvi hands the translator is pinned here.
  EXPECT_EQ(mxl.flags_, 0x4000000Au);
  const auto recorded = callsOf(Call::Ivi_SetErrorInfo);
  ASSERT_EQ(recorded.size(), 1u);
  // The engine log renders Ivi_SetErrorInfo as session, 0, primary code, 0 and the quoted
  // elaboration text.
  EXPECT_EQ(recorded[0].arguments, std::to_string(vi_) + ",0," + std::to_string(kInvalidDocument) +
                                       R"(,0,"The configuration is not a valid JSON document.")");
}

TEST_F(Reporting, FailedTranslationGivesTheFixedText) {
  // With fail set, FixedMxl writes "partial" and then marks the translation as failed, so the
  // report must drop the partial text.
  FixedMxl mxl("partial", true);
  report([] { throw std::runtime_error("x"); }, mxl);
  EXPECT_EQ(status_.code(), static_cast<int32_t>(0xBFFA0000));
  // A failed translation replaces the elaboration with this fixed sentence instead of whatever the
  // translator wrote.
  EXPECT_EQ(elaboration(vi_), "Could not retrieve error description.");
}

TEST_F(Reporting, LongTextsAreMarkedAsCut) {
  // Lengths on both sides of the cut point: 1022 characters must pass unchanged, while 1023 and
  // 1500 must be marked.
  for (const size_t length : {1022u, 1023u, 1500u}) {
    StatusHolder fresh;
    FixedMxl mxl(std::string(length, 'x'));
    IviWrapper wrapper(vi_);
    // Clears the session's error info each round so the elaboration checked below comes only from
    // this round's report.
    Ivi_ClearErrorInfo(vi_);
    try {
      throw std::runtime_error("long");
    } catch (const std::exception&) {
      zqivi::reportExceptionToIvi(fresh.status, wrapper, mxl, 0);
    }
    std::string expected(length, 'x');
    // For 1023, the expected text is 1020 x characters followed by "..."; for 1500, the three
    // characters at positions 1020 to 1022 become "..." and the test expects that string.
    if (length >= 1023) expected.replace(1020, 3, "...");
    EXPECT_EQ(elaboration(vi_), expected) << length;
  }
}

// The elaboration carries the description's details; the code's own message is the engine's.
TEST_F(Reporting, RendersTheDetailsThroughThePlugInsTranslator) {
  // A plain MxlWrapper, not FixedMxl, so the text really comes from the translator.
  zqivi::MxlWrapper mxl;
  report(
      [] {
        // The trailing lambda adds a usage entry to the error description; that entry is what the
        // translator renders into the elaboration.
        zqivi::raise(
            kInvalidDocument, "kErrorInvalidJson", "impexp/Parser", 12,
            [](qverr_JsonCursor& cursor) { cursor.addUInt32Usage("kUsageTypeAttributeId", 1250001); });
      },
      mxl);
  EXPECT_EQ(elaboration(vi_), "Attribute: Vertical Range");
}

using LockGuard = EngineFixture;

TEST_F(LockGuard, UnlocksOnceAndSwallowsFailures) {
  IviWrapper wrapper(vi_);
  // Takes the lock by hand so the guard has exactly one lock to release.
  ASSERT_EQ(wrapper.lockSession(nullptr, 0), 0);
  { zqivi::SessionLockGuard guard(wrapper); }
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
  EXPECT_EQ(callsOf(Call::UnlockSession).size(), 1u);

  ASSERT_EQ(wrapper.lockSession(nullptr, 0), 0);
  // Makes the next UnlockSession fail, so the guard's destructor meets an engine error it must not
  // throw out of.
  qvivi_test::setNextResult(Call::UnlockSession, static_cast<ViStatus>(0xBFFA0001));
  EXPECT_NO_THROW({ zqivi::SessionLockGuard guard(wrapper); });
  // The failed unlock leaves the lock held, so the test releases it itself on the next line.
  EXPECT_EQ(qvivi_test::lockCount(vi_), 1);
  EXPECT_EQ(wrapper.unlockSession(nullptr, 0), 0);
}

// An export's frame: lock, work, report on the session in its language while still locked; a
// failed lock reported on handle 0 in the process-wide language.
int32_t exportFrame(ViSession vi, zqivi::MxlWrapper& mxl, void (*work)()) {
  StatusHolder status;
  try {
    IviWrapper wrapper(vi);
    // A failed lock throws under the wrapper's error convention, so the guard below is never built
    // and the outer catch reports the failure.
    wrapper.lockSession(nullptr, 0);
    // The guard is declared after the lock succeeds, so it only releases a lock that is held; it
    // is destroyed after the inner catch, so the report runs while locked.
    zqivi::SessionLockGuard guard(wrapper);
    try {
      work();
    } catch (const std::exception&) {
      zqivi::reportExceptionToIvi(status.status, wrapper, mxl,
                                  zqivi::languageAccessor().getLanguage(wrapper));
    }
  } catch (const std::exception&) {
    // Handle 0 stands for "no session", so the report goes to the engine's session-less error info
    // and the language comes from the process-wide value.
    IviWrapper none(0);
    zqivi::reportExceptionToIvi(status.status, none, mxl, zqivi::languageAccessor().getLanguage(none));
  }
  return status.code();
}

TEST_F(LockGuard, ReportRunsWhileLockedAndAFailedLockGoesToHandleZero) {
  FixedMxl mxl("text");
  EXPECT_EQ(exportFrame(vi_, mxl, [] { throw std::runtime_error("work"); }),
            static_cast<int32_t>(0xBFFA0000));
  const auto log = callsSinceMark();
  ASSERT_GE(log.size(), 3u);
  // SetErrorInfo directly before UnlockSession proves the report was written while the session was
  // still locked.
  EXPECT_EQ(log[log.size() - 2].call, Call::Ivi_SetErrorInfo);
  EXPECT_EQ(log.back().call, Call::UnlockSession);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);

  markLog();
  // Clears handle 0's error info so the check below sees only this run's failure.
  Ivi_ClearErrorInfo(0);
  qvivi_test::setNextResult(Call::LockSession, static_cast<ViStatus>(0xBFFA0001));
  EXPECT_EQ(exportFrame(vi_, mxl, [] {}), static_cast<int32_t>(0xBFFA0001));
  // No unlock is attempted, because the guard was never constructed.
  EXPECT_TRUE(callsOf(Call::UnlockSession).empty());
  EXPECT_EQ(mxl.language_, 0);
  ViStatus primary = 0;
  Ivi_GetErrorInfo(0, &primary, nullptr, nullptr);
  // The failed lock's code is what ends up on handle 0.
  EXPECT_EQ(primary, static_cast<int32_t>(0xBFFA0001));
}

}  // namespace
