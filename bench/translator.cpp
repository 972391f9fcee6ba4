#include "xlator/Translator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempFiles.h"
#include "errors/Status.h"

namespace {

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

void* allocText(void*, size_t size, void*, qverr::Status*) { return std::malloc(size); }

qvxlator_Translator* create(qverr::Status& status) {
  qvxlator_LocalEntry* entry = qvxlator_findLocal("mxlator_qv7391API");
  return entry->create(entry->name, entry->registrationInfo, &status);
}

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

// A shared error folder of 50 files; the code sought is in the last one by name.
class ErrorFolder {
 public:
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
      std::snprintf(name, sizeof name, "shared/Errors/English/f%02d.txt", file);
      folder_.write(name, text);
    }
  }
  static constexpr int32_t kLastCode = -(49 * 100 + 20);

 private:
  qvtest::TempFolder folder_;
  qvtest::ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
};

void StaticDescription(benchmark::State& state) {
  ErrorFolder folder;
  qverr::Status status;
  qvxlator_Translator* translator = create(status);
  for (auto _ : state) {
    char* text =
        translator->getStaticDesc(translator, ErrorFolder::kLastCode, 0, allocText, nullptr, &status);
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

}  // namespace
