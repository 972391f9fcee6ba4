// The plug-in's error texts, each beside its baseline: an elaboration of one message (translator
// session, rendering, code-page conversion) beside the plug-in translator's static description
// called directly on a translator held outside the loop; mxlate of a device-support description
// with two nested errors beside the translators' own static and dynamic descriptions of the same
// three levels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "QvIviTestControl.h"
#include "TempFiles.h"
#include "errors/Status.h"
#include "ivibinding/IviEngine.h"
#include "qvmxl/Mxlate.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvxlator/Json1.h"
#include "qvxlator/Session.h"

namespace {

// Folder writes both codes: the message into the plug-in's error file and the nested code into the
// platform file.
constexpr int32_t kMessage = 3066;
constexpr int32_t kNestedCode = -52005;

const std::string kLevel =
    R"("error_constant":"errorAttributeNotFound","file":"atat/attributes/AttributeRegistry","line":78,)"
    R"("component":"qv7391API","translator":"mxlator_qv7391API","translator_info":{"is_debug":"0","version":1,)"
    R"("ordered_data":[{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150009,)"
    R"("value_type":"uint32_t"},{"type":"usage","usage":"kUsageTypeChannelName","value":"0","value_type":"string"}]})";
const std::string kNested = "{\"code\":-52005," + kLevel + "}";
// The top level repeats kLevel's fields and adds a nested_error array holding two copies of
// kNested, so there are three descriptions to render.
const std::string kDescription = "{" + kLevel + ",\"nested_error\":[" + kNested + "," + kNested + "]}";

// A shared folder with the message and the nested code.
class Folder {
 public:
  // Writes both error files before any translator runs. Each benchmark creates its Folder first,
  // so the files exist for its whole run.
  Folder() {
    shared_.writeErrorFile("Errors/English/platform.err", kNestedCode, "The parameter is invalid.");
    shared_.writeErrorFile("ZQerrors/Tarvix/English/Tarvix7391.err", kMessage,
                           "The channel list is empty or names no channel.");
  }

 private:
  qvtest::SharedFolder shared_;
};

void Elaborate(benchmark::State& state) {
  Folder folder;
  qvivi_test::setLogging(false);
  ViSession vi = 0;
  // The session is opened once, outside the timed loop, and disposed of after it.
  Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
  for (auto _ : state) {
    // A fresh status and string in every iteration make each elaboration start from nothing.
    qverr::OwnedStatus result;
    qvhtl::String out;
    qvmxlScopeElaborations::elaborate(vi, kMessage, out, result.status);
    // A nonzero status or empty text marks the benchmark as failed instead of timing a path that
    // produced nothing.
    if (result.status.code != 0 || out.empty()) state.SkipWithError("no elaboration");
    benchmark::DoNotOptimize(out.data());
  }
  Ivi_Dispose(vi);
}
BENCHMARK(Elaborate)->Unit(benchmark::kMicrosecond);

void ElaborateBaselineStaticDescription(benchmark::State& state) {
  Folder folder;
  qverr::OwnedStatus status;
  qvxlator::Session* session = qvxlator::createSession(status.status);
  // The translator is fetched once outside the loop, so the loop times only the static
  // description.
  qvxlator_Translator* translator = session->getXlator("mxlator_Tarvix", status.status);
  for (auto _ : state) {
    char* text =
        translator->getStaticDesc(translator, kMessage, 0, &qvxlator_allocate, nullptr, &status.status);
    if (text == nullptr) state.SkipWithError("no description");
    benchmark::DoNotOptimize(text);
    // Each returned text is freed in the same iteration that produced it.
    std::free(text);
  }
  qvxlator::destroySession(session);
}
BENCHMARK(ElaborateBaselineStaticDescription)->Unit(benchmark::kMicrosecond);

void MxlateTwoNested(benchmark::State& state) {
  Folder folder;
  qverr::OwnedStatus status;
  // The described status carries a code and the JSON description; it is built once, before the
  // loop.
  qverr_setCode(&status.status, static_cast<int32_t>(0xBFFA9405u));
  qverr_setJson(&status.status, kDescription.c_str());
  qverr::OwnedStatus setup;
  // Session creation gets a separate status, so the described status stays unchanged.
  qvxlator::Session* session = qvxlator::createSession(setup.status);
  for (auto _ : state) {
    qverr::OwnedStatus result;
    qvhtl::String out;
    // The text is rendered into out with translateErrStatusToRawText, and result holds this call's
    // own status.
    qvmxl::mxlate(session, status.status, 0, 0x4000000A, &qvxlator::json1::translateErrStatusToRawText, out,
                  result.status);
    if (result.status.code != 0 || out.empty()) state.SkipWithError("no text");
    benchmark::DoNotOptimize(out.data());
  }
  qvxlator::destroySession(session);
}
BENCHMARK(MxlateTwoNested)->Unit(benchmark::kMicrosecond);

void MxlateTwoNestedBaselineTranslatorCalls(benchmark::State& state) {
  Folder folder;
  qverr::OwnedStatus status;
  qvxlator::Session* session = qvxlator::createSession(status.status);
  qvxlator_Translator* translator = session->getXlator("mxlator_qv7391API", status.status);
  // Each iteration makes one dynamic description of the top level, then a static and a dynamic
  // description for each of the two nested errors, five translator calls in all.
  for (auto _ : state) {
    char* top = translator->getDynamicDesc(translator, kDescription.c_str(), 0, "json1", &qvxlator_allocate,
                                           nullptr, &status.status);
    benchmark::DoNotOptimize(top);
    std::free(top);
    for (int i = 0; i < 2; ++i) {
      char* text =
          translator->getStaticDesc(translator, kNestedCode, 0, &qvxlator_allocate, nullptr, &status.status);
      char* report = translator->getDynamicDesc(translator, kNested.c_str(), 0, "json1", &qvxlator_allocate,
                                                nullptr, &status.status);
      if (text == nullptr || report == nullptr) state.SkipWithError("no description");
      benchmark::DoNotOptimize(report);
      std::free(text);
      std::free(report);
    }
  }
  qvxlator::destroySession(session);
}
BENCHMARK(MxlateTwoNestedBaselineTranslatorCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
