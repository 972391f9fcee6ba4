// The translator service's view: the shared library loaded at run time, the entry point found by
// name, the Lua runtime's own libraries resolved from the library's dependencies.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "XlatorTestSupport.h"
#include "errors/Status.h"
#include "xlator/Translator.h"

namespace {

using qvtest::StatusHolder;
using qvtest::TextHolder;

TEST(LibraryExport, CreateThroughTheLoadedLibrary) {
  // Every shared library of the build lands in lib/ beside the programs' bin/.
  const std::string path =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/libqv7391API.so")
          .string();
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  auto create = reinterpret_cast<qvxlator_CreateFn>(::dlsym(library, "qvxlator_exported_create"));
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(::dlsym(library, "qvxlatorlua_create"), nullptr);

  StatusHolder status;
  qvxlator_Translator* translator = create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status.value);
  ASSERT_NE(translator, nullptr) << status.json();
  EXPECT_EQ(translator->structSize, 32u);
  const char* json =
      "{\"translator_info\":{\"ordered_data\":[{\"type\":\"usage\",\"usage\":"
      "\"kUsageTypeAttributeIdentifier\","
      "\"value\":1150087,\"value_type\":\"uint32_t\"}]}}";
  TextHolder text(
      translator->getDynamicDesc(translator, json, 0, "json1", &qvtest::allocText, nullptr, &status.value));
  ASSERT_NE(text.get(), nullptr) << status.json();
  EXPECT_NE(std::string(text.get()).find("Sample Clock Timebase Source"), std::string::npos);
  translator->destroy(translator);
  ::dlclose(library);
}

}  // namespace
