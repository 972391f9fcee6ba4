/*
 * Tests atat::ErrorStore and atat::translateException. The store keeps the first error it is given
 * until cleared, hands it out once through retrieveError, and copies its JSON into caller buffers,
 * truncated but always terminated. translateException runs inside a catch block and turns the
 * exception in flight into a qverr::Status: standard exceptions get platform codes and a
 * description, library errors keep their own, and an error already in the status is kept.
 * OwnedStatus frees each status the tests build.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "atat/ErrorStore.h"
#include "atat/translateException.h"
#include "errors/Exception.h"
#include "errors/Json.h"

namespace {

// The temporaries passed to storeError are freed at the end of the statement, so the later
// errorJSON checks show the store keeps its own copy.
struct OwnedStatus {
  qverr::Status s;
  OwnedStatus() = default;
  OwnedStatus(int32_t code, const char* json) {
    qverr_setCode(&s, code);
    if (json != nullptr) qverr_setJson(&s, json);
  }
  ~OwnedStatus() { qverr_freeStatus(&s); }
};

std::string member(const qverr::Status& s, const char* name) {
  return std::string(qverr_jsonGetString(qverr_jsonFindMember(s.json, name)));
}

TEST(ErrorStore, KeepsTheFirstErrorUntilCleared) {
  atat::ErrorStore store;
  EXPECT_EQ(store.copyErrorJSON(nullptr, 0), 0u);
  EXPECT_EQ(store.errorJSON(), "");

  // The positive code is accepted but does not take the slot, so the -10 after it becomes the kept
  // error and -20 is refused.
  EXPECT_TRUE(store.storeError(OwnedStatus(0x3FFA0001, R"({"w":1})").s));
  EXPECT_TRUE(store.storeError(OwnedStatus(-10, R"({"first":1})").s));
  EXPECT_FALSE(store.storeError(OwnedStatus(-20, R"({"second":1})").s));
  EXPECT_EQ(store.errorJSON(), R"({"first":1})");

  OwnedStatus out;
  EXPECT_TRUE(store.retrieveError(out.s));
  EXPECT_EQ(out.s.code, -10);
  EXPECT_STREQ(out.s.json, R"({"first":1})");
  OwnedStatus holding(-30, R"({"mine":1})");
  // A status that already holds an error is not overwritten, and the call returns false.
  EXPECT_FALSE(store.retrieveError(holding.s));
  EXPECT_STREQ(holding.s.json, R"({"mine":1})");

  store.clearError();
  char buffer[8] = "xxxxxxx";
  // After a clear the JSON is "{}", and the 3 returned counts its two characters plus the
  // terminator.
  EXPECT_EQ(store.copyErrorJSON(buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "{}");
  OwnedStatus cleared;
  EXPECT_FALSE(store.retrieveError(cleared.s));
  EXPECT_EQ(cleared.s.code, 0);
  // An error with no JSON is accepted, but the stored text stays "{}".
  EXPECT_TRUE(store.storeError(OwnedStatus(-40, nullptr).s));
  EXPECT_EQ(store.errorJSON(), "{}");
}

TEST(ErrorStore, CopiesOutTruncatedButAlwaysTerminated) {
  atat::ErrorStore store;
  const std::string text = R"({"error_constant":"errorCode","pad":")" + std::string(11, 'p') + R"("})";
  ASSERT_EQ(text.size(), 50u);
  store.storeError(OwnedStatus(-1, text.c_str()).s);
  struct Case {
    size_t size;
    size_t written;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{10, 9}, Case{50, 49}, Case{51, 50}, Case{80, 50}}) {
    SCOPED_TRACE(c.size);
    char buffer[81];
    std::memset(buffer, '#', sizeof buffer);
    // The return value is always 51, the 50 characters plus the terminator. The copy writes
    // min(size - 1, 50) characters, so size 10 writes 9 and a terminator at index 9, and size 0
    // writes nothing.
    EXPECT_EQ(store.copyErrorJSON(buffer, c.size), 51u);
    if (c.size == 0) {
      EXPECT_EQ(buffer[0], '#');
      continue;
    }
    EXPECT_EQ(std::string(buffer, c.written), text.substr(0, c.written));
    EXPECT_EQ(buffer[c.written], '\0');
    // The byte after the terminator is still '#', so nothing is written past it.
    EXPECT_EQ(buffer[c.written + 1], '#');
  }
  EXPECT_EQ(store.copyErrorJSON(nullptr, 100), 51u);
}

TEST(ErrorStore, TheProcessWideStoreIsOneObject) {
  atat::ErrorStore& store = atat::processErrorStore();
  EXPECT_EQ(&store, &atat::processErrorStore());
  // The store is cleared before and after, so tests that share the process-wide object find it
  // empty.
  store.clearError();
  store.storeError(OwnedStatus(-7, R"({"where":"nowhere"})").s);
  EXPECT_EQ(atat::processErrorStore().errorJSON(), R"({"where":"nowhere"})");
  store.clearError();
  EXPECT_EQ(store.errorJSON(), "{}");
}

// translateException reads the exception in flight, so it is called only inside the catch block.
template <class Throw>
void translate(qverr::Status& status, Throw&& raise) {
  try {
    raise();
  } catch (...) {
    atat::translateException(status);
  }
}

TEST(TranslateException, StandardExceptionsBecomePlatformCodes) {
  struct Case {
    std::function<void()> raise;
    int32_t code;
    std::string what;
  };
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, -52000, std::bad_alloc().what()},
      {[] { throw std::runtime_error("boom"); }, -52003, "boom"},
      // Only exactly std::bad_alloc counts as memory.
      {[] { throw std::bad_array_new_length(); }, -52003, std::bad_array_new_length().what()},
  };
  for (const Case& c : cases) {
    OwnedStatus status;
    translate(status.s, c.raise);
    EXPECT_EQ(status.s.code, c.code);
    EXPECT_EQ(member(status.s, "file"), "atat/translateException/translateException");
    EXPECT_EQ(qverr_jsonGetInt(qverr_jsonFindMember(status.s.json, "line")), 68);
    EXPECT_EQ(member(status.s, "component"), "qv7391API");
    EXPECT_EQ(member(status.s, "std_exception_what"), c.what);
  }
}

TEST(TranslateException, TakesOverTheDescriptionOfAnError) {
  OwnedStatus status;
  translate(status.s, [] { qverr_raise(-9, "errorCode", "somewhere", 3); });
  EXPECT_EQ(status.s.code, -9);
  EXPECT_EQ(member(status.s, "file"), "somewhere");
}

TEST(TranslateException, AnEarlierErrorStaysButStillLearnsTheWhat) {
  OwnedStatus status(-1, R"({"first":"yes"})");
  // The raised error does not replace the -1 already held; a later standard exception adds only
  // its what text and no file.
  translate(status.s, [] { qverr_raise(-9, "errorCode", "somewhere", 3); });
  EXPECT_EQ(status.s.code, -1);
  EXPECT_STREQ(status.s.json, R"({"first":"yes"})");

  translate(status.s, [] { throw std::runtime_error("later"); });
  EXPECT_EQ(status.s.code, -1);
  EXPECT_EQ(member(status.s, "first"), "yes");
  EXPECT_EQ(member(status.s, "std_exception_what"), "later");
  EXPECT_EQ(qverr_jsonFindMember(status.s.json, "file"), nullptr);
}

TEST(TranslateException, OtherExceptionsPassThrough) {
  OwnedStatus status;
  // An exception that is neither standard nor a library error is rethrown, and the status keeps
  // code 0.
  EXPECT_THROW(translate(status.s, [] { throw 5; }), int);
  EXPECT_EQ(status.s.code, 0);
}

}  // namespace
