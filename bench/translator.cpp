#include "xlator/Translator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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

}  // namespace
