// The shared library as callers load it: every session function found by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* const kExports[] = {
    "TarvixSDI_OpenSession",
    "TarvixSDI_OpenSimulatedSession",
    "TarvixSDI_CloseSession",
    "TarvixSDI_Commit",
    "TarvixSDI_Initiate",
    "TarvixSDI_Abort",
    "TarvixSDI_SendSoftwareTriggerEdge",
    "TarvixSDI_ResetAttribute",
    "TarvixSDI_ReleaseAllRoutes",
    "TarvixSDI_SetAttributeInt32",
    "TarvixSDI_SetAttributeInt64",
    "TarvixSDI_SetAttributeDouble",
    "TarvixSDI_SetAttributeBoolean",
    "TarvixSDI_SetAttributeString",
    "TarvixSDI_SetAttributeUIntPtr",
    "TarvixSDI_GetAttributeInt32",
    "TarvixSDI_GetAttributeInt64",
    "TarvixSDI_GetAttributeDouble",
    "TarvixSDI_GetAttributeBoolean",
    "TarvixSDI_GetAttributeUIntPtr",
    "TarvixSDI_GetAttributeWithOptionsInt32",
    "TarvixSDI_GetAttributeWithOptionsInt64",
    "TarvixSDI_GetAttributeWithOptionsDouble",
    "TarvixSDI_GetAttributeWithOptionsBoolean",
    "TarvixSDI_GetAttributeWithOptionsString",
    "TarvixSDI_GetAttributeString",
    "TarvixSDI_getLastErrorJSON",
    "TarvixSDI_clearLastError",
};

std::string libraryPath() {
  // Every shared library of the build lands in lib/ beside the programs' bin/.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/libqv7391API.so")
      .string();
}

TEST(LibraryExports, EverySessionFunctionIsFoundByName) {
  void* library = ::dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  for (const char* name : kExports) EXPECT_NE(::dlsym(library, name), nullptr) << name;
  // The library's inner procedures stay hidden.
  EXPECT_EQ(::dlsym(library, "_ZN9qv7391API14sessionManagerEv"), nullptr);
  ::dlclose(library);
}

}  // namespace
