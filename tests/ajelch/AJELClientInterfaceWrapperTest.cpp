/*
 * Exercises the wrapper around the dynamically loaded qvajel client library. Load overrides pick
 * the linked test library, a variant built without the remote entry points, or no library at all.
 * The tests check which function pointers resolved, what the wrapper returns and writes into the
 * caller's status, and which calls reached the library through its call log. A negative incoming
 * status stops every call. Load and symbol failures set -52005 with a description that repeats,
 * and failures the library writes pass through to the caller. Each wrapper instance keeps its own
 * reference to the loaded module.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "QvAjelTestControl.h"
#include "StatusHolder.h"
#include "ajelch/AJELClientInterfaceWrapper.h"
#include "platform/DynLib.h"

namespace {

using ajel_wrapper::AJELClientInterfaceWrapperImpl;
using qvajel_test::Call;
using qvtest::StatusHolder;

// Passed as both version arguments, and expected back unchanged in the library's call log.
constexpr uint32_t kVersion = 0x1000000;

// The variant library lies beside the stand-in that the test links.
std::string variantPath() {
  // dladdr on a function of the linked test library gives that library's file path, and the
  // variant is named in the same directory; any failure yields an empty path.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&qvajel_test::resetAll), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  std::string path = info.dli_fname;
  return path.substr(0, path.rfind('/') + 1) + "libqvajel_noremote.so";
}

// Whether the variant is in the process, and how often it was called (-1 when not loaded).
long variantCalls() {
  // RTLD_NOLOAD returns a handle only when the variant is already mapped and never loads it. The
  // dlclose below gives back the extra reference this open took, so checking leaves the load count
  // unchanged.
  void* module = ::dlopen(variantPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) return -1;
  auto count = reinterpret_cast<uint64_t (*)()>(::dlsym(module, "qvajel_test_callCount"));
  // -2 marks a loaded variant that lacks the call counter.
  const long calls = count != nullptr ? static_cast<long>(count()) : -2;
  ::dlclose(module);
  return calls;
}

// Calls every operation once with the status; the results that are not void are returned.
struct Results {
  uint32_t key = 1;
  bool stamped = true;
};
// Runs all eight wrapper operations in a fixed order, reusing the same two ints as every output
// block.
Results callAll(AJELClientInterfaceWrapperImpl& w, qverr::Status* status) {
  int primary = 0, secondary = 0;
  uint64_t numerator = 0, denominator = 0;
  Results r;
  w.registerSession(5, kVersion, kVersion, &primary, &secondary, nullptr, status);
  r.key = w.registerSessionGetKey(kVersion, kVersion, &primary, &secondary, nullptr, status);
  w.unregisterSession(5, status);
  r.stamped = w.getRefTimestamp(5, 6, &numerator, &denominator, status);
  w.registerRemoteSession(1, 2, 3, 4, &primary, &secondary, status);
  w.unregisterRemoteSession(1, status);
  w.getServerSessionFromRemoteClientSession(1, &primary, status);
  w.getRemoteClientSessionFromServerSession(1, &primary, status);
  return r;
}

class WrapperTest : public ::testing::Test {
 protected:
  // Clears the library's call log and registrations before each test. The destructor drops the
  // load overrides so none leaks into the next test.
  WrapperTest() { qvajel_test::resetAll(); }
  ~WrapperTest() override { qvdynlib_clearLoadOverrides(); }
};

TEST_F(WrapperTest, NegativeStatusCallsNothingAndStaysAsItIs) {
  // The incoming status is -7 both when the library loads and when none does.
  for (const char* library : {"qvajel", static_cast<const char*>(nullptr)}) {
    qvdynlib_setLoadOverride("qvajel.dll", library);
    AJELClientInterfaceWrapperImpl wrapper;
    StatusHolder s(-7);
    qverr_setJson(s.get(), R"({"mine":1})");
    const Results r = callAll(wrapper, s.get());
    // A key of 0 and a false result come back without any call, and the status code and JSON stay
    // exactly as the caller set them.
    EXPECT_EQ(r.key, 0u);
    EXPECT_FALSE(r.stamped);
    EXPECT_EQ(s.code(), -7);
    EXPECT_EQ(s.json(), R"({"mine":1})");
  }
  // Neither pass reached the library.
  EXPECT_TRUE(qvajel_test::calls().empty());
}

TEST_F(WrapperTest, AbsentLibraryReportsItsLoadFailureEachTime) {
  qvdynlib_setLoadOverride("qvajel.dll", nullptr);
  AJELClientInterfaceWrapperImpl wrapper;
  // With no module, every entry point in the function table stays null.
  const ajel_wrapper::AJELClientFunctions& f = wrapper.functions();
  EXPECT_EQ(f.registerSession, nullptr);
  EXPECT_EQ(f.getRemoteClientSessionFromServerSession, nullptr);

  StatusHolder first;
  EXPECT_EQ(wrapper.registerSessionGetKey(kVersion, kVersion, nullptr, nullptr, nullptr, first.get()), 0u);
  EXPECT_EQ(first.code(), -52005);
  // The status records where the load failed and a qvdynlib_debug member naming the path.
  EXPECT_EQ(first.member("line"), "94");
  EXPECT_EQ(first.member("qvdynlib_debug"),
            R"({"debug":"failed to qvdynlib_load library","path":"qvajel.dll"})");

  // A warning the caller held gives way; the description is the same every time.
  StatusHolder second(0x3FFA0001);
  qverr_setJson(second.get(), R"({"warning":"kept?"})");
  uint64_t numerator = 0, denominator = 0;
  // The warning code and its JSON are replaced by the load failure, and the description is
  // identical to the first one.
  EXPECT_FALSE(wrapper.getRefTimestamp(1, 2, &numerator, &denominator, second.get()));
  EXPECT_EQ(second.code(), -52005);
  EXPECT_EQ(second.json(), first.json());
}

TEST_F(WrapperTest, VariantWithoutTheFifthEntryPointCallsNothing) {
  qvdynlib_setLoadOverride("qvajel.dll", "qvajel_noremote");
  AJELClientInterfaceWrapperImpl wrapper;
  const ajel_wrapper::AJELClientFunctions& f = wrapper.functions();
  // The four session entry points resolve and the remote ones do not.
  EXPECT_NE(f.registerSession, nullptr);
  EXPECT_NE(f.registerSessionGetKey, nullptr);
  EXPECT_NE(f.unregisterSession, nullptr);
  EXPECT_NE(f.getRefTimestamp, nullptr);
  EXPECT_EQ(f.registerRemoteSession, nullptr);
  EXPECT_EQ(f.unregisterRemoteSession, nullptr);

  StatusHolder s;
  // Even the resolved registerSession fails: the status names the missing remote symbol, so one
  // absent entry point disables the whole table.
  wrapper.registerSession(5, kVersion, kVersion, nullptr, nullptr, nullptr, s.get());
  EXPECT_EQ(s.code(), -52005);
  EXPECT_EQ(s.member("line"), "177");
  EXPECT_NE(s.json().find(R"("qvdynlib_symbol":"qvajel_registerRemoteSession")"), std::string::npos)
      << s.json();
  const std::string description = s.json();
  // Two more full passes give the same code and the same description for every operation.
  for (int i = 0; i < 2; ++i) {
    StatusHolder each;
    const Results r = callAll(wrapper, each.get());
    EXPECT_EQ(r.key, 0u);
    EXPECT_FALSE(r.stamped);
    EXPECT_EQ(each.code(), -52005);
    EXPECT_EQ(each.json(), description);
  }
  // 0 means the variant is loaded but was never called.
  EXPECT_EQ(variantCalls(), 0);
}

TEST_F(WrapperTest, PassesArgumentsAndStatusAndReturnsResults) {
  AJELClientInterfaceWrapperImpl wrapper;
  int primary = 0, secondary = 0;
  StatusHolder s;
  wrapper.registerSession(42, kVersion, kVersion, &primary, &secondary, nullptr, s.get());
  EXPECT_EQ(qvajel_test::registeredBlocks(42).primary, &primary);
  EXPECT_EQ(qvajel_test::registeredBlocks(42).secondary, &secondary);
  // The test library hands out key 0x7000 and files the blocks under it, here with the two
  // pointers swapped.
  const uint32_t key =
      wrapper.registerSessionGetKey(kVersion, kVersion, &secondary, &primary, nullptr, s.get());
  EXPECT_EQ(key, 0x7000u);
  EXPECT_EQ(qvajel_test::registeredBlocks(key).primary, &secondary);
  wrapper.unregisterSession(42, s.get());
  // Unregistering 42 leaves only the generated key registered.
  EXPECT_EQ(qvajel_test::registeredKeys(), std::vector<uint32_t>{key});

  qvajel_test::setRefTimestampScript(1, 5, 7);
  uint64_t numerator = 0, denominator = 0;
  // The script makes the first timestamp query report false and the second report true with 5/7.
  EXPECT_FALSE(wrapper.getRefTimestamp(key, 9, &numerator, &denominator, s.get()));
  EXPECT_TRUE(wrapper.getRefTimestamp(key, 9, &numerator, &denominator, s.get()));
  EXPECT_EQ(numerator, 5u);
  EXPECT_EQ(denominator, 7u);
  wrapper.registerRemoteSession(1, 2, 3, 4, &primary, &secondary, s.get());
  wrapper.unregisterRemoteSession(8, s.get());
  wrapper.getServerSessionFromRemoteClientSession(9, &primary, s.get());
  wrapper.getRemoteClientSessionFromServerSession(10, &secondary, s.get());
  EXPECT_EQ(s.code(), 0);

  const struct {
    Call call;
    std::vector<uint32_t> values;
    std::vector<const void*> pointers;
  } expected[] = {
      {Call::RegisterSession, {42, kVersion, kVersion}, {&primary, &secondary, nullptr}},
      {Call::RegisterSessionGetKey, {kVersion, kVersion}, {&secondary, &primary, nullptr}},
      {Call::UnregisterSession, {42}, {}},
      {Call::GetRefTimestamp, {key, 9}, {&numerator, &denominator}},
      {Call::GetRefTimestamp, {key, 9}, {&numerator, &denominator}},
      {Call::RegisterRemoteSession, {1, 2, 3, 4}, {&primary, &secondary}},
      {Call::UnregisterRemoteSession, {8}, {}},
      {Call::GetServerSessionFromRemoteClientSession, {9}, {&primary}},
      {Call::GetRemoteClientSessionFromServerSession, {10}, {&secondary}},
  };
  const std::vector<qvajel_test::CallRecord> log = qvajel_test::calls();
  // Every call reached the library in order, with its values, pointers and the caller's own status
  // object.
  ASSERT_EQ(log.size(), std::size(expected));
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].call, expected[i].call) << i;
    EXPECT_EQ(log[i].values, expected[i].values) << i;
    EXPECT_EQ(log[i].pointers, expected[i].pointers) << i;
    EXPECT_EQ(log[i].status, s.get()) << i;
  }
}

// Grows like the default, but counts the requests, so the test sees the library use it.
int gGrowCalls = 0;
// Requests of size 0 are not counted, so gGrowCalls counts only growth of the JSON buffer.
bool countingReallocate(qverr::Status* status, uint32_t size) {
  if (size != 0) ++gGrowCalls;
  return qverr_defaultReallocate(status, size);
}

TEST_F(WrapperTest, FailureWrittenByTheLibraryReachesTheCaller) {
  AJELClientInterfaceWrapperImpl wrapper;
  qvajel_test::failNextCall(Call::GetRefTimestamp, -1234);
  qvajel_test::setRefTimestampScript(0, 1, 1);
  StatusHolder s;
  s.status.reallocate = &countingReallocate;
  gGrowCalls = 0;
  uint64_t numerator = 0, denominator = 0;
  // The failure that failNextCall injects shows up as the return value, the code and the JSON
  // component/entry point.
  EXPECT_FALSE(wrapper.getRefTimestamp(3, 4, &numerator, &denominator, s.get()));
  EXPECT_EQ(s.code(), -1234);
  EXPECT_EQ(s.json(), R"({"component":"qvajel","entry_point":"qvajel_getRefTimestamp"})");
  // The library grew the caller's buffer through the caller's own reallocate hook.
  EXPECT_GT(gGrowCalls, 0);
  EXPECT_EQ(s.status.json[s.status.capacity - 1], 'J');
}

TEST_F(WrapperTest, EachWrapperHoldsItsOwnModuleReference) {
  // The variant is not linked by the test, so its unloading shows.
  qvdynlib_setLoadOverride("qvajel.dll", "qvajel_noremote");
  auto first = std::make_unique<AJELClientInterfaceWrapperImpl>();
  auto second = std::make_unique<AJELClientInterfaceWrapperImpl>();
  // While the second wrapper is alive the variant stays mapped, which variantCalls reports as 0
  // calls.
  first.reset();
  EXPECT_EQ(variantCalls(), 0);
  second.reset();
  // After the last wrapper is gone, variantCalls returns -1 because the module is no longer
  // mapped.
  EXPECT_EQ(variantCalls(), -1);

  qvdynlib_setLoadOverride("qvajel.dll", nullptr);
  // A wrapper whose load failed is destroyed without any module to release.
  auto failed = std::make_unique<AJELClientInterfaceWrapperImpl>();
  failed.reset();
}

// A caller's record that cannot hold more than 32 bytes of text.
bool smallReallocate(qverr::Status* status, uint32_t size) {
  // Shrinking and freeing go to the default. Growth past 32 bytes is refused, and anything smaller
  // is served by a fresh 32-byte buffer that keeps the current JSON, or "{}" when there is none.
  if (size == 0 || size <= status->capacity) return qverr_defaultReallocate(status, size);
  if (size > 32) return false;
  char* buffer = static_cast<char*>(std::malloc(32));
  qverr_jsonResetBuffer(buffer, 32, status->json != nullptr ? status->json : "{}");
  std::free(status->json);
  status->json = buffer;
  status->capacity = 32;
  return true;
}

// The load-failure description does not fit in 32 bytes.
TEST_F(WrapperTest, LoadFailureThatCannotBeCopiedStillSetsTheCode) {
  qvdynlib_setLoadOverride("qvajel.dll", nullptr);
  AJELClientInterfaceWrapperImpl wrapper;
  for (const char* earlier : {static_cast<const char*>(nullptr), R"({"old":1})"}) {
    StatusHolder s;
    s.status.reallocate = &smallReallocate;
    if (earlier != nullptr) qverr_setJson(s.get(), earlier);
    // The code is set even though the description could not be stored, and any earlier JSON is
    // replaced by "{}".
    wrapper.unregisterSession(1, s.get());
    EXPECT_EQ(s.code(), -52005);
    // Nothing stale and nothing malformed is left beside the code.
    EXPECT_EQ(s.json(), "{}");
  }
}

}  // namespace
