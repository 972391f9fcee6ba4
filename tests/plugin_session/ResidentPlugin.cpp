// The auxiliary library reads a session's values through the plug-in it finds resident, as in a
// class driver's process; the tests' own copy of the plug-in is not one it can find, so the library
// is loaded beside it for the whole program.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

class ResidentPlugin : public ::testing::Environment {
 public:
  void SetUp() override {
    plugin_ = ::dlopen(QV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin_, nullptr) << ::dlerror();
  }
  void TearDown() override {
    if (plugin_ != nullptr) ::dlclose(plugin_);
  }

 private:
  void* plugin_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const resident =
    ::testing::AddGlobalTestEnvironment(new ResidentPlugin);

}  // namespace
