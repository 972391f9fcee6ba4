// What the driver stack can do so far: raise an error the way the attribute registry does,
// print the JSON description that every caller receives with the status code, and turn it
// into localized terms and the code's fixed description through the device library's
// translator, as a translator service would. Then the main job on a simulated device: set a few
// attributes through the device-support library's C functions as a user would, commit, and fetch
// one record of each channel.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "scenario/PluginScenario.h"
#include "scenario/SessionApiScenario.h"
#include "xlator/Translator.h"

extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

void* allocText(void*, size_t size, void*, qverr::Status*) { return std::malloc(size); }

// Prints the translator's text, or its failure.
void printText(const char* name, char* text, qverr::Status& status) {
  if (text != nullptr) {
    std::printf("%s: %s\n", name, text);
  } else {
    std::printf("%s: failed with %d %s\n", name, status.code, status.json != nullptr ? status.json : "");
  }
  std::free(text);
  qverr_freeStatus(&status);
}

void printDynamic(qvxlator_Translator* translator, const char* json, uint32_t language, const char* name) {
  qverr::Status status;
  printText(name,
            translator->getDynamicDesc(translator, json, language, "json1", &allocText, nullptr, &status),
            status);
}

void printStatic(qvxlator_Translator* translator, int32_t code, uint32_t language, const char* name) {
  qverr::Status status;
  printText(name, translator->getStaticDesc(translator, code, language, &allocText, nullptr, &status),
            status);
}

constexpr int32_t kNotSupported = static_cast<int32_t>(0xBFFA0011);

// A failure, not a step that this build does not offer yet.
bool failed(const std::vector<qvdemo::CallResult>& calls) {
  const qvdemo::CallResult* failure = qvdemo::firstError(calls);
  return failure != nullptr && failure->code != kNotSupported;
}

// Warnings and errors by name; a clean run says how many calls returned 0.
bool printCalls(const std::vector<qvdemo::CallResult>& calls) {
  for (const qvdemo::CallResult& call : calls) {
    if (call.code != 0)
      std::printf("  %s returned 0x%08X %s\n", call.call.c_str(), static_cast<uint32_t>(call.code),
                  call.json.c_str());
  }
  if (const qvdemo::CallResult* failure = qvdemo::firstError(calls); failure != nullptr) {
    std::printf("  stopped at %s%s\n", failure->call.c_str(),
                failure->code == kNotSupported ? ": this build of the plug-in does not offer it yet" : "");
    return false;
  }
  std::printf("  %zu calls returned 0 or a warning named above\n", calls.size());
  return true;
}

// What the simulated board generates, so that the figures can be checked by eye.
void printSessionApi(const qvdemo::SessionApiReport& report) {
  std::printf("\nsession API on a simulated device:\n");
  if (!printCalls(report.calls)) return;
  std::printf("  record length %lld at %g samples/s, range %g V, offset %g V, trigger level %g V\n",
              static_cast<long long>(report.recordLength), report.sampleRate, report.range, report.offset,
              report.triggerLevel);
  std::printf(
      "  the board generates ten periods per record: channel 0 a sine of %.4f V peak to peak, channel 1 a "
      "square of %.4f V, both about %g V; noise up to %g of each amplitude\n",
      0.85 * report.range, 0.408 * report.range, report.offset, report.noiseLevel);
  for (size_t channel = 0; channel < report.channels.size(); ++channel) {
    const qvdemo::ChannelFigures& figures = report.channels[channel];
    std::printf("  channel %zu: %d samples, min %.4f V, max %.4f V, mean %.4f V\n", channel,
                figures.samplesWritten, figures.minimum, figures.maximum, figures.mean);
  }
}

// An elaboration holds one message per line.
void printElaboration(const char* language, const std::string& text) {
  std::printf("    %s:\n", language);
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (end > begin) std::printf("      %.*s\n", static_cast<int>(end - begin), text.c_str() + begin);
    begin = end + 1;
  }
}

void printPlugin(const qvdemo::PluginReport& report) {
  std::printf("\nthrough the class driver and the plug-in (\"%s\"):\n", qvdemo::kPluginOptions);
  printCalls(report.calls);
  if (report.recordLength > 0) {
    std::printf("  coerced range %g V, actual sample rate %g samples/s, actual record length %d\n",
                report.range, report.sampleRate, report.recordLength);
  }
  if (report.acquisitionStatus >= 0) std::printf("  acquisition status %d\n", report.acquisitionStatus);
  for (size_t channel = 0; channel < report.waveforms.size(); ++channel) {
    const qvdemo::PluginWaveform& waveform = report.waveforms[channel];
    std::printf("  channel %zu:", channel);
    for (size_t k = 0; k < 8 && k < waveform.samples.size(); ++k) std::printf(" %.4f", waveform.samples[k]);
    const tarvixcommon::tWaveformInfo& info = waveform.info;
    std::printf("\n    initial x %g s (relative %g s), x increment %g s, %d samples, gain %g, offset %g\n",
                info.absoluteInitialX, info.relativeInitialX, info.xIncrement, info.actualSamples, info.gain,
                info.offset);
  }
  for (const qvdemo::PluginMeasurement& m : report.measurements) {
    std::printf("  channel %d %s (%d): %g\n", m.channel, m.name, m.function, m.value);
  }
  if (report.badSettingCode != 0) {
    std::printf("  ConfigureVertical on \"%s\" returned 0x%08X\n", qvdemo::kPluginBadChannels,
                static_cast<uint32_t>(report.badSettingCode));
    printElaboration("English", report.englishElaboration);
    printElaboration("German", report.germanElaboration);
  }
  std::printf("  close returned %d\n", report.closeCode);
}

}  // namespace

int main() {
  try {
    // Attribute 1150087 on channel "0" is not in the session's registry.
    qverr_raise(static_cast<int32_t>(0xBFFA000C), "errorAttributeNotFound",
                "atat/attributes/AttributeRegistry", 78,
                [](qverr_JsonCursor& c) { c.addAttributeUsage(1150087, "0"); });
  } catch (const qverr::ExceptionBase& e) {
    std::printf("status 0x%08X\n%s\n\n", static_cast<uint32_t>(e.code()), e.json());

    qverr::Status status;
    qvxlator_Translator* translator =
        qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status);
    if (translator == nullptr) {
      std::printf("no translator: %d %s\n", status.code, status.json != nullptr ? status.json : "");
      qverr_freeStatus(&status);
      return 1;
    }
    printDynamic(translator, e.json(), 0, "English");
    printDynamic(translator, e.json(), 2, "German");
    printDynamic(translator, e.json(), 3, "Japanese");
    // The fixed description of the code, from the shared error folder.
    std::printf("\n");
    printStatic(translator, e.code(), 0, "English");
    printStatic(translator, e.code(), 2, "German");
    printStatic(translator, e.code(), 3, "Japanese");
    translator->destroy(translator);
    qverr_freeStatus(&status);
  }
  const qvdemo::SessionApiReport sessionApi = qvdemo::runSessionApi();
  printSessionApi(sessionApi);
  const qvdemo::PluginReport plugin = qvdemo::runPlugin();
  printPlugin(plugin);
  return failed(sessionApi.calls) || failed(plugin.calls) || plugin.closeCode < 0 ? 1 : 0;
}
