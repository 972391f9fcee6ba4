// A class driver that unloads the plug-in gets it out of the process: at dlclose the plug-in and
// the libraries it pulls in leave the process's mappings, and a second load works like the first.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ClassDriver.h"

namespace {

const char* const kLibraries[] = {"libTarvix7391.so", "libqv7391API.so", "libTarvix7391_aux.so"};

// Which of the three libraries the process has mapped.
std::set<std::string> mappedLibraries() {
  std::set<std::string> found;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    for (const char* library : kLibraries) {
      const std::string suffix = std::string("/") + library;
      if (line.size() >= suffix.size() &&
          line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        found.insert(library);
    }
  }
  return found;
}

template <class Function>
Function find(void* plugin, const char* name) {
  void* address = ::dlsym(plugin, name);
  EXPECT_NE(address, nullptr) << name;
  return reinterpret_cast<Function>(address);
}

// One session of the class driver on the simulated device: every library does its work, the
// translator included (a refused channel list gets a translated elaboration).
void runSession(void* plugin) {
  // The class driver opens the engine session; the plug-in's exports are called from the handle this
  // test loaded, so that the class driver holds no reference on the plug-in.
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
  const ViSession vi = driver.session();
  using MakeMeAScope = ViStatus (*)(ViSession, void*, ViInt32, ViBoolean);
  using Init = ViStatus (*)(ViConstString, ViBoolean, ViBoolean, ViSession);
  using Vertical = ViStatus (*)(ViSession, ViConstString, ViReal64, ViReal64, ViInt32, ViReal64, ViBoolean);
  using Export = ViStatus (*)(ViSession, ViInt32, ViChar*);
  using Close = ViStatus (*)(ViSession);
  EXPECT_EQ(find<MakeMeAScope>(plugin, "MakeMeAScope")(vi, nullptr, 0x7391, 0), 0);
  ASSERT_EQ(find<Init>(plugin, "TarvixSub_IviInit")("PXI1Slot2", 0, 0, vi), 0)
      << driver.errorInfo().elaboration;
  const auto vertical = find<Vertical>(plugin, "TarvixSub_ConfigureVertical");
  EXPECT_EQ(vertical(vi, "0,1", 2.0, 0.0, 1, 1.0, 1), 0);
  EXPECT_LT(vertical(vi, "0,7", 2.0, 0.0, 1, 1.0, 1), 0);
  EXPECT_NE(driver.errorInfo().elaboration, "");
  std::vector<ViChar> document(1 << 16);
  EXPECT_EQ(find<Export>(plugin, "TarvixSub_ExportAttributeConfigurationBuffer")(
                vi, static_cast<ViInt32>(document.size()), document.data()),
            0);
  EXPECT_NE(std::strstr(document.data(), "\"attributes\""), nullptr);
  EXPECT_EQ(find<Close>(plugin, "TarvixSub_IviClose")(vi), 0);
  EXPECT_EQ(driver.close(), 0);
}

TEST(Unload, ThePlugInAndWhatItPullsInLeaveTheProcessAndComeBack) {
  const std::set<std::string> all(std::begin(kLibraries), std::end(kLibraries));
  ASSERT_EQ(mappedLibraries(), std::set<std::string>{});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    void* plugin = ::dlopen(QV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << ::dlerror();
    EXPECT_EQ(mappedLibraries(), all);
    runSession(plugin);
    ASSERT_EQ(::dlclose(plugin), 0) << ::dlerror();
    EXPECT_EQ(mappedLibraries(), std::set<std::string>{});
    EXPECT_EQ(::dlopen(QV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
}

}  // namespace
