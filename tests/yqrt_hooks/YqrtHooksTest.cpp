#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "YqrtTestControl.h"
#include "yqrthooks/YqrtHooks.h"
#include "yqrthooks/YqrtHooksTesting.h"

namespace {

// A copy of the run-time: version 0 is libyqrt.so (version 1), 1 to 9 the numbered copies.
struct Runtime {
  explicit Runtime(int version)
      : path(std::string(QV_YQRT_DIR) +
             (version == 0 ? "/libyqrt.so" : "/libyqrt_v" + std::to_string(version) + ".so")),
        module(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(module, nullptr) << ::dlerror();
    reset()();
  }
  ~Runtime() {
    if (module != nullptr) {
      reset()();
      ::dlclose(module);
    }
  }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  int32_t liveHandles() const {
    return reinterpret_cast<int32_t (*)()>(::dlsym(module, "yqrt_test_liveHandles"))();
  }
  void failNext(int32_t which) const {
    reinterpret_cast<void (*)(int32_t)>(::dlsym(module, "yqrt_test_failNext"))(which);
  }
  void (*reset() const)() { return reinterpret_cast<void (*)()>(::dlsym(module, "yqrt_test_reset")); }

  std::string path;
  void* module;
};

class HooksTest : public ::testing::Test {
 protected:
  HooksTest() { yqrthooks::resetYqrtHooksForTesting(); }
  ~HooksTest() override { yqrthooks::resetYqrtHooksForTesting(); }
};

// Death tests run in a fresh process: no run-time there unless the test loads one.
class HooksDeathTest : public HooksTest {
 protected:
  HooksDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(HooksTest, StubsPassArgumentsAndResults) {
  Runtime runtime(1);
  SetYQRTModule(runtime.module);
  YqrtHandle handle = DSNewHandle(24);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(DSGetHandleSize(handle), 24u);
  EXPECT_EQ(DSSetHandleSize(handle, 100), 0);
  EXPECT_EQ(DSGetHandleSize(handle), 100u);
  EXPECT_EQ(runtime.liveHandles(), 1);
  runtime.failNext(1);
  EXPECT_NE(DSSetHandleSize(handle, 200), 0);
  EXPECT_EQ(DSGetHandleSize(handle), 100u);
  EXPECT_EQ(DSDisposeHandle(handle), 0);
  EXPECT_EQ(runtime.liveHandles(), 0);
  runtime.failNext(0);
  EXPECT_EQ(DSNewHandle(8), nullptr);
}

// Once a module's functions are resolved, a stub call looks no symbol up (the loader's lookups take
// its lock): neither the function nor the module's version word.
TEST_F(HooksTest, CachedCallsLookNothingUp) {
  Runtime runtime(1);
  SetYQRTModule(runtime.module);
  YqrtHandle handle = DSNewHandle(24);
  ASSERT_EQ(DSGetHandleSize(handle), 24u);
  const uint64_t lookups = yqrthooks::symbolLookupsForTesting();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(DSGetHandleSize(handle), 24u);
  EXPECT_EQ(DSSetHandleSize(handle, 8), 0);
  EXPECT_EQ(yqrthooks::symbolLookupsForTesting() - lookups, 1u);  // DSSetHandleSize, once
  EXPECT_EQ(DSDisposeHandle(handle), 0);

  // Another module of another version is resolved, and the first stays cached beside it.
  Runtime second(2);
  SetYQRTModule(second.module);
  DSDisposeHandle(DSNewHandle(1));
  SetYQRTModule(runtime.module);
  const uint64_t both = yqrthooks::symbolLookupsForTesting();
  DSDisposeHandle(DSNewHandle(1));
  EXPECT_EQ(yqrthooks::symbolLookupsForTesting(), both);
}

// Without a module named, an already loaded libyqrt.so is found in the process's chain, and its
// cached calls look nothing up either.
TEST_F(HooksTest, LoadedRuntimeIsFoundWithoutLookups) {
  Runtime runtime(0);
  YqrtHandle handle = DSNewHandle(16);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(runtime.liveHandles(), 1);
  ASSERT_EQ(DSGetHandleSize(handle), 16u);
  const uint64_t lookups = yqrthooks::symbolLookupsForTesting();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(DSGetHandleSize(handle), 16u);
  EXPECT_EQ(yqrthooks::symbolLookupsForTesting(), lookups);
  EXPECT_EQ(DSDisposeHandle(handle), 0);
}

TEST_F(HooksTest, ThreadValueWinsOverTheModuleAndZeroFallsThrough) {
  Runtime named(1);
  Runtime threadOwn(2);
  pthread_key_t key;
  ASSERT_EQ(::pthread_key_create(&key, nullptr), 0);
  SetYQRTModule(named.module);
  SetYQRTTLSIndex(static_cast<int32_t>(key));

  ASSERT_EQ(::pthread_setspecific(key, threadOwn.module), 0);
  YqrtHandle first = DSNewHandle(4);
  EXPECT_EQ(threadOwn.liveHandles(), 1);
  EXPECT_EQ(named.liveHandles(), 0);
  EXPECT_EQ(DSDisposeHandle(first), 0);

  ASSERT_EQ(::pthread_setspecific(key, nullptr), 0);
  YqrtHandle second = DSNewHandle(4);
  EXPECT_EQ(named.liveHandles(), 1);
  EXPECT_EQ(DSDisposeHandle(second), 0);
  ::pthread_key_delete(key);
}

TEST_F(HooksTest, UnloadedModuleEntryIsTakenOver) {
  std::vector<std::unique_ptr<Runtime>> runtimes;
  for (int version = 1; version <= 8; ++version) {
    runtimes.push_back(std::make_unique<Runtime>(version));
    SetYQRTModule(runtimes.back()->module);
    DSDisposeHandle(DSNewHandle(1));
  }
  // Every entry is taken; one module goes and a ninth takes its place.
  runtimes[4].reset();
  Runtime ninth(9);
  SetYQRTModule(ninth.module);
  YqrtHandle handle = DSNewHandle(2);
  EXPECT_EQ(ninth.liveHandles(), 1);
  EXPECT_EQ(DSDisposeHandle(handle), 0);
}

TEST_F(HooksDeathTest, NoRuntimeEndsTheProcess) {
  EXPECT_EXIT(DSGetHandleSize(nullptr), ::testing::ExitedWithCode(1),
              "Fatal Error: graphexv.lib was not called from a Graphex process.");
}

TEST_F(HooksDeathTest, NinthVersionEndsTheProcess) {
  EXPECT_EXIT(
      {
        std::vector<std::unique_ptr<Runtime>> runtimes;
        Runtime sameVersion(0);
        for (int version = 1; version <= 8; ++version) {
          runtimes.push_back(std::make_unique<Runtime>(version));
          SetYQRTModule(runtimes.back()->module);
          DSDisposeHandle(DSNewHandle(1));
          // A module sharing a version shares its entry, so it costs none.
          SetYQRTModule(sameVersion.module);
          DSDisposeHandle(DSNewHandle(1));
        }
        Runtime ninth(9);
        SetYQRTModule(ninth.module);
        DSNewHandle(1);
      },
      ::testing::ExitedWithCode(1),
      "graphexv.lib was unable to locate a suitable location to resolve \"DSNewHandle\"\\. This may happen "
      "when "
      "too many instances of Graphex have been loaded into the same process\\.");
}

}  // namespace
