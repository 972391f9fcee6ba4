// A library that carries its own engine binding and run-time stubs keeps their names hidden and
// exports only the run-time hooks. Header-only: the plug-in's and the auxiliary library's test
// programs share it without linking each other's support code.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "ivibinding/IviEngine.h"

namespace qvtest {

inline void expectHidesEngineNames(const char* libraryPath) {
  void* library = ::dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
#define QV_NOT_EXPORTED(group, fallback, result, name, params, args) \
  EXPECT_EQ(::dlsym(library, #name), nullptr) << #name;
  QVIVI_ENGINE_FUNCTIONS(QV_NOT_EXPORTED)
#undef QV_NOT_EXPORTED
  for (const char* name : {"DSNewHandle", "DSSetHandleSize", "DSDisposeHandle", "DSGetHandleSize"})
    EXPECT_EQ(::dlsym(library, name), nullptr) << name;
  for (const char* name : {"SetYQRTModule", "SetYQRTTLSIndex", "SetYQRTModuleHook", "SetYQRTTLSIndexHook"})
    EXPECT_NE(::dlsym(library, name), nullptr) << name;
  ::dlclose(library);
}

}  // namespace qvtest
