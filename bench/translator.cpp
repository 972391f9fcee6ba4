// The translator's costs, each beside its baseline: creation beside a bare Lua state (and one that
// loads every embedded script), a dynamic description beside a RapidJSON parse and write of the
// same text, static descriptions beside the error-file search called directly.
#include "xlator/Translator.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "TempFiles.h"
#include "errors/Status.h"
#include "xlator/EmbeddedScripts.h"
#include "xlator/yqErrorsParser.h"

// Declared by hand with C linkage so the benchmark calls the library's exported creator directly.
extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

// The dynamic-description input, given both to the translator and to the RapidJSON baseline so the
// two handle identical text.
const char* const kExample =
    "{\"error_constant\":\"errorAttributeNotFound\",\"file\":\"atat/attributes/"
    "AttributeRegistry\",\"line\":78,"
    "\"component\":\"qv7391API\",\"translator\":\"mxlator_qv7391API\",\"translator_info\":{\"is_debug\":"
    "\"0\","
    "\"version\":1,\"ordered_data\":[{\"type\":\"usage\",\"usage\":\"kUsageTypeAttributeIdentifier\","
    "\"value\":"
    "1150009,\"value_type\":\"uint32_t\"},{\"type\":\"usage\",\"usage\":\"kUsageTypeChannelName\",\"value\":"
    "\"0\","
    "\"value_type\":\"string\"}]}}";

// Allocation callback for returned texts: it ignores its context and status and uses malloc, so
// every caller frees the result with std::free.
void* allocText(void*, size_t size, void*, qverr::Status*) { return std::malloc(size); }

// Through the library's entry point, which links its registrations in.
qvxlator_Translator* create(qverr::Status& status) {
  return qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status);
}

// Each iteration pays for a full create, destroy and status release, with no description made.
void TranslatorCreate(benchmark::State& state) {
  for (auto _ : state) {
    qverr::Status status;
    qvxlator_Translator* translator = create(status);
    if (translator == nullptr) state.SkipWithError("creation failed");
    translator->destroy(translator);
    qverr_freeStatus(&status);
  }
}
BENCHMARK(TranslatorCreate)->Unit(benchmark::kMicrosecond);

void TranslatorCreateBaselineBareState(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    benchmark::DoNotOptimize(L);
    lua_close(L);
  }
}
BENCHMARK(TranslatorCreateBaselineBareState)->Unit(benchmark::kMicrosecond);

// What creation would cost if it loaded every embedded script up front.
void TranslatorCreateBaselineLoadingScripts(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // Each chunk is only compiled, never run. luaL_loadbuffer pushes either the function or an
    // error message, so the pop balances the stack in both cases.
    for (size_t i = 0; i < qvxlator_embeddedScriptCount; ++i) {
      const qvxlator_EmbeddedScript& script = qvxlator_embeddedScripts[i];
      if (luaL_loadbuffer(L, reinterpret_cast<const char*>(script.chunk), script.size, script.fileName) !=
          0) {
        state.SkipWithError("script failed to load");
      }
      lua_pop(L, 1);
    }
    lua_close(L);
  }
}
BENCHMARK(TranslatorCreateBaselineLoadingScripts)->Unit(benchmark::kMicrosecond);

// A translator is made to be used: creation with the first description, which loads what it needs.
void TranslatorCreateThenDescribe(benchmark::State& state) {
  for (auto _ : state) {
    qverr::Status status;
    qvxlator_Translator* translator = create(status);
    if (translator == nullptr) state.SkipWithError("creation failed");
    // The result comes back through allocText, so this cost includes the first description's
    // script loading.
    char* text = translator->getDynamicDesc(translator, kExample, 0, "json1", allocText, nullptr, &status);
    if (text == nullptr) state.SkipWithError("description failed");
    std::free(text);
    translator->destroy(translator);
    qverr_freeStatus(&status);
  }
}
BENCHMARK(TranslatorCreateThenDescribe)->Unit(benchmark::kMicrosecond);

// A single translator and status are reused across iterations and released once after the loop.
void DynamicDescription(benchmark::State& state) {
  qverr::Status status;
  qvxlator_Translator* translator = create(status);
  for (auto _ : state) {
    char* text = translator->getDynamicDesc(translator, kExample, 0, "json1", allocText, nullptr, &status);
    if (text == nullptr) state.SkipWithError("description failed");
    benchmark::DoNotOptimize(text);
    std::free(text);
  }
  translator->destroy(translator);
  qverr_freeStatus(&status);
}
BENCHMARK(DynamicDescription)->Unit(benchmark::kMicrosecond);

void DynamicDescriptionBaselineRapidJson(benchmark::State& state) {
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(kExample);
    if (document.HasParseError()) state.SkipWithError("parse failed");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    // Allocates and copies the text the same way a translator returns it, so the baseline pays the
    // same allocation.
    char* text = static_cast<char*>(allocText(nullptr, buffer.GetSize() + 1, nullptr, nullptr));
    std::memcpy(text, buffer.GetString(), buffer.GetSize() + 1);
    benchmark::DoNotOptimize(text);
    std::free(text);
  }
}
BENCHMARK(DynamicDescriptionBaselineRapidJson)->Unit(benchmark::kMicrosecond);

// A shared error folder of 50 files; the code sought is in the last one by name.
class ErrorFolder {
 public:
  // Writes a registry file that names the folder's shared directory, then 50 error files of 20
  // entries each. Codes run as -(file*100+entry+1): f00 holds -1 to -20, and f49 holds -4901 to
  // -4920.
  ErrorFolder() {
    folder_.write("registry.ini",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" +
                      (folder_.path() / "shared").string() + "\n");
    for (int file = 0; file < 50; ++file) {
      std::string text = "<?xml version=\"1.0\">\n<qvdocument>\n";
      for (int entry = 0; entry < 20; ++entry) {
        text += "<qverror code=\"" + std::to_string(-(file * 100 + entry + 1)) +
                "\">\nText of an error.\n</qverror>\n";
      }
      text += "</qvdocument>\n";
      char name[32];
      // Two-digit names (f00 to f49) make name order match file number.
      std::snprintf(name, sizeof name, "shared/Errors/English/f%02d.txt", file);
      folder_.write(name, text);
    }
  }
  // Works out to -4920, the last entry of the last file.
  static constexpr int32_t kLastCode = -(49 * 100 + 20);
  std::string errors() const { return (folder_.path() / "shared/Errors").string(); }

 private:
  qvtest::TempFolder folder_;
  // Declared after folder_ because its initializer reads folder_.path(), and members initialize in
  // declaration order.
  qvtest::ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
};

void StaticDescription(benchmark::State& state) {
  ErrorFolder folder;
  qverr::Status status;
  qvxlator_Translator* translator = create(status);
  for (auto _ : state) {
    char* text =
        translator->getStaticDesc(translator, ErrorFolder::kLastCode, 0, allocText, nullptr, &status);
    // An exact match shows the entry's text comes back without the newlines around it in the file.
    if (text == nullptr || std::string(text) != "Text of an error.")
      state.SkipWithError("description failed");
    std::free(text);
  }
  translator->destroy(translator);
  qverr_freeStatus(&status);
}
BENCHMARK(StaticDescription)->Unit(benchmark::kMicrosecond);

void DefaultStaticDescription(benchmark::State& state) {
  ErrorFolder folder;
  qverr::Status status;
  // The default translator is found in the local registry and built through its own entry's create
  // function.
  qvxlator_LocalEntry* entry = qvxlator_findLocal("qvxlator_default");
  qvxlator_Translator* translator = entry->create(entry->name, entry->registrationInfo, &status);
  for (auto _ : state) {
    char* text =
        translator->getStaticDesc(translator, ErrorFolder::kLastCode, 0, allocText, nullptr, &status);
    if (text == nullptr) state.SkipWithError("description failed");
    std::free(text);
  }
  qverr_freeStatus(&status);
}
BENCHMARK(DefaultStaticDescription)->Unit(benchmark::kMicrosecond);

// Both translators end in this search of the shared error folder.
void StaticDescriptionBaselineFileSearch(benchmark::State& state) {
  ErrorFolder folder;
  const std::string errors = folder.errors();
  for (auto _ : state) {
    // A fresh status each iteration, released at the end of that iteration.
    qverr::Status status;
    qvhtl::String out;
    yqErrorsParser::findInErrorsDir(errors, ErrorFolder::kLastCode, 0, out, status);
    if (out.view() != "Text of an error.") state.SkipWithError("description failed");
    char* text = static_cast<char*>(allocText(nullptr, out.size() + 1, nullptr, nullptr));
    // The search result is copied without a terminator, and the terminator is added on the next
    // line to match the translators' C strings.
    std::memcpy(text, out.view().data(), out.size());
    text[out.size()] = '\0';
    std::free(text);
    qverr_freeStatus(&status);
  }
}
BENCHMARK(StaticDescriptionBaselineFileSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
