// What the plug-in benchmarks stand on: an engine session of channels "0,1" holding a test device
// as its session object, and the graphical run-time stand-in named to the hooks.
#pragma once

#include <dlfcn.h>

#include <filesystem>

#include "QvIviTestControl.h"
#include "TestDevice.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/PluginStatus.h"
#include "yqrthooks/YqrtHooks.h"

namespace qvbench {

// One session for the whole program, engine logging off.
struct DeviceSession {
  DeviceSession() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_BuildChannelTable(vi, "0,1", 0, nullptr);
    Ivi_AddAttributeViAddr(vi, TARVIX_ATTR_CPP_CLASS_PTR, "PTR", nullptr, 0x18, nullptr, nullptr);
    Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                           static_cast<tarvixcommon::cTarvixBase*>(&device));
  }
  ViSession vi = 0;
  qvtest::TestDevice device;
};

// The stand-in run-time beside the program's output folder, loaded once; false when it is missing.
inline bool loadRuntime() {
  static void* const module = ::dlopen(
      (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/libyqrt.so")
          .c_str(),
      RTLD_NOW | RTLD_LOCAL);
  if (module != nullptr) SetYQRTModule(module);
  return module != nullptr;
}

}  // namespace qvbench
