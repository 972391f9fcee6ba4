// Elaborations: message texts in the IVI session's language, recorded on the session, from the
// message files of the build's shared folder.
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "QvIviTestControl.h"
#include "StatusHolder.h"
#include "ivibinding/IviEngine.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvxlator/Session.h"

namespace {

using qvtest::StatusHolder;
using namespace qvmxlScopeElaborations;

constexpr int32_t kMessage = 3066;
constexpr const char* kEnglish = "The channel list is empty or names no channel.";
constexpr const char* kGerman = "Die Kanalliste ist leer oder nennt keinen Kanal.";

// Reallocator that returns null for every request, so each translator allocation fails.
void* failingRealloc(void*, size_t) { return nullptr; }

// Every test gets a fresh simulated session after resetAll. The destructor restores the default
// reallocator before disposing of the session, so a test that installs failingRealloc leaves the
// next test unaffected.
class Elaborations : public ::testing::Test {
 protected:
  Elaborations() {
    qvivi_test::resetAll();
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi_), 0);
  }
  ~Elaborations() override {
    qvxlator_setReallocator(nullptr);
    Ivi_Dispose(vi_);
  }

  // Adds the language attribute to the session with the given value; a session never passed
  // through this has no language attribute at all.
  void setLanguage(ViInt32 language) {
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, TARVIX_ATTR_LANGUAGE_INDEX, "LANGUAGE", language, 0, nullptr,
                                      nullptr, nullptr),
              0);
  }

  // Failures of elaborate go into result's status, which each caller checks separately from the
  // returned text.
  std::string elaborated(int32_t message, StatusHolder& result) {
    qvhtl::String out;
    elaborate(vi_, message, out, result.status);
    return std::string(out.view());
  }

  ViSession vi_ = 0;
};

// Languages 0 and 2 give English and German. Languages 7 and -1 fall back to English and still
// report success.
TEST_F(Elaborations, LanguageOfTheSession) {
  struct Case {
    ViInt32 language;
    const char* expected;
  } cases[] = {{0, kEnglish}, {2, kGerman}, {7, kEnglish}, {-1, kEnglish}};
  for (const Case& c : cases) {
    Ivi_Dispose(vi_);
    ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi_), 0);
    setLanguage(c.language);
    StatusHolder result;
    EXPECT_EQ(elaborated(kMessage, result), c.expected) << c.language;
    EXPECT_EQ(result.code(), 0) << result.json();
  }
}

// With no language attribute the text is English. Message 0 yields an empty text, and both calls
// report success.
TEST_F(Elaborations, UnreadableLanguageAndMessageZero) {
  // The session never registered the language attribute.
  StatusHolder result;
  EXPECT_EQ(elaborated(kMessage, result), kEnglish);
  EXPECT_EQ(elaborated(0, result), "");
  EXPECT_EQ(result.code(), 0) << result.json();
}

TEST_F(Elaborations, RecordedOnTheSession) {
  setLanguage(2);
  const ViStatus secondary = Ivi_ParamPositionError(3);
  // The call records the given primary and secondary statuses together with the message text in
  // the session's language, German here.
  EXPECT_EQ(setErrorWithElaboration(vi_, nullptr, static_cast<ViStatus>(0xBFFA0020), secondary, kMessage), 0);
  ViStatus primary = 0;
  ViStatus second = 0;
  ViChar text[256] = {};
  ASSERT_EQ(Ivi_GetErrorInfo(vi_, &primary, &second, text), 0);
  EXPECT_EQ(primary, static_cast<ViStatus>(0xBFFA0020));
  EXPECT_EQ(second, secondary);
  EXPECT_STREQ(text, kGerman);

  // Not overwriting: an earlier error stays.
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, -1, 0, "first"), 0);
  // With an error already recorded, the call still returns 0 but leaves the earlier primary status
  // and text in place.
  EXPECT_EQ(setErrorWithElaboration(vi_, nullptr, -2, 0, kMessage), 0);
  ASSERT_EQ(Ivi_GetErrorInfo(vi_, &primary, &second, text), 0);
  EXPECT_EQ(primary, -1);
  EXPECT_STREQ(text, "first");
}

TEST_F(Elaborations, FailedTranslationStillRecords) {
  qvxlator_setReallocator(&failingRealloc);
  // When translation cannot allocate, the statuses are still recorded and the text comes back
  // empty, replacing the caller's buffer contents.
  EXPECT_EQ(setErrorWithElaboration(vi_, nullptr, -5, 7, kMessage), 0);
  ViStatus primary = 0;
  ViStatus secondary = 0;
  ViChar text[256] = "unchanged";
  ASSERT_EQ(Ivi_GetErrorInfo(vi_, &primary, &secondary, text), 0);
  EXPECT_EQ(primary, -5);
  EXPECT_EQ(secondary, 7);
  EXPECT_STREQ(text, "");
}

TEST_F(Elaborations, GetElaborationEmptiesItsOutputFirst) {
  StatusHolder growth;
  qvhtl::String out;
  out.assign("earlier text", growth.status);
  // getElaboration replaces any earlier content instead of appending to it.
  EXPECT_EQ(getElaboration(vi_, kMessage, out), 0);
  EXPECT_EQ(out.view(), kEnglish);

  out.assign("earlier text", growth.status);
  qvxlator_setReallocator(&failingRealloc);
  // An allocation failure returns -52000 and leaves out holding a JSON error text.
  EXPECT_EQ(getElaboration(vi_, kMessage, out), -52000);
  // No earlier text: only the failure's JSON text, as with any failed elaboration.
  EXPECT_TRUE(out.view().starts_with("{\"error_constant\":\"qvapalerr_memoryFull\"")) << out.view();

  // The failure does not stay with the process's translator session.
  qvxlator_setReallocator(nullptr);
  // Once the default reallocator is back, the next call succeeds again.
  EXPECT_EQ(getElaboration(vi_, kMessage, out), 0);
  EXPECT_EQ(out.view(), kEnglish);
}

// Four threads each fetch the German text twenty times. Any failed call or wrong text increments
// wrong, which must stay 0.
TEST_F(Elaborations, ThreadsShareTheTranslatorSession) {
  setLanguage(2);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        qvhtl::String out;
        if (getElaboration(vi_, kMessage, out) != 0 || out.view() != kGerman) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
