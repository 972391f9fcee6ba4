// What the driver stack can do so far: raise an error the way the attribute registry does,
// print the JSON description that every caller receives with the status code, and turn it
// into localized terms and the code's fixed description through the device library's
// translator, as a translator service would. Then the main job on a simulated device: set a few
// attributes through the device-support library's C functions as a user would, commit, and fetch
// one record of each channel.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "scenario/EndToEndScenario.h"
#include "scenario/PluginScenario.h"
#include "scenario/SessionApiScenario.h"
#include "xlator/Translator.h"

extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

// Every step below reads texts from the shared folder that the registry file names: without it, one
// line says what is missing instead of a page of failures.
bool sharedFolderNamed() {
  qverr::OwnedStatus status;
  qvhtl::String folder;
  qvsysq_sharedDir32(folder, status.status);
  if (status.status.code >= 0) return true;
  const char* file = qvsysq_registryFile();
  if (std::FILE* readable = std::fopen(file, "r")) {
    std::fclose(readable);
    std::fprintf(stderr,
                 "demo: the registry file %s does not name the shared folder (QVSHAREDDIR under "
                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer])\n",
                 file);
  } else {
    const int error = errno;
    std::fprintf(
        stderr,
        "demo: cannot read the registry file %s (%s); set %s to one, such as the build's registry.ini\n",
        file, std::strerror(error), qvsysq_kRegistryFileVariable);
  }
  return false;
}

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

// Warnings and errors by name; a clean run says how many calls returned 0.
bool printCalls(const std::vector<qvdemo::CallResult>& calls) {
  for (const qvdemo::CallResult& call : calls) {
    if (call.code != 0)
      std::printf("  %s returned 0x%08X %s\n", call.call.c_str(), static_cast<uint32_t>(call.code),
                  call.json.c_str());
  }
  if (const qvdemo::CallResult* failure = qvdemo::firstError(calls); failure != nullptr) {
    std::printf("  stopped at %s\n", failure->call.c_str());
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

void printEndToEnd(const qvdemo::EndToEndReport& report) {
  std::printf("  the whole stack, continued on the same session:\n");
  size_t good = 0;
  for (const qvdemo::PluginCall& call : report.calls) {
    if (call.code == 0) {
      ++good;
    } else {
      std::printf("  %s returned 0x%08X %s\n", call.call.c_str(), static_cast<uint32_t>(call.code),
                  call.code < 0 ? call.elaboration.c_str() : "(a size)");
    }
  }
  std::printf("  %zu further calls returned 0; the auxiliary object %s after initialization\n", good,
              report.auxiliaryObjectAtInit ? "exists" : "is missing");
  std::printf(
      "  coerced: range %g V, %g samples/s, record length %d, %lld records, %d waveforms of \"0,1\" to "
      "fetch\n",
      report.range, report.sampleRate, report.recordLength, static_cast<long long>(qvdemo::kEndToEndRecords),
      report.waveforms);
  for (const qvdemo::SetAndRead& setting : report.settings) {
    std::printf("  %s on \"%s\": set %s, reads %s\n", setting.name.c_str(), setting.channel.c_str(),
                setting.set.c_str(), setting.read.c_str());
  }
  std::printf("  every fetch kind against the scaled record 0 (channel 0 a sine, channel 1 a square):\n");
  for (const qvdemo::FetchComparison& fetch : report.fetches) {
    std::printf("    %-46s 0x%08X %lld samples, largest difference %.3g V (allowed %.3g V)",
                fetch.kind.c_str(), static_cast<uint32_t>(fetch.code), static_cast<long long>(fetch.samples),
                fetch.deviation, fetch.step);
    if (fetch.gain != 0.0) std::printf(", gain %.6g offset %g", fetch.gain, fetch.offset);
    std::printf("\n");
  }
  std::printf("  complex fetch 0x%08X, committed fetch 0x%08X\n", static_cast<uint32_t>(report.complexCode),
              static_cast<uint32_t>(report.commitFetchCode));
  std::printf(
      "  channel 0: frequency %.6g Hz (ten periods per record: %.6g Hz), peak to peak %.4f V, spectrum peak "
      "%.6g Hz (bin %.3g Hz), statistics over %d records: mean %.6g Hz; a second measurement of the record "
      "%s\n",
      report.frequency, 10.0 * report.sampleRate / report.recordLength, report.peakToPeak,
      report.spectrumPeakFrequency, report.spectrumBin, report.statsCount, report.statsMean,
      report.secondMeasurementSame ? "fetched nothing new" : "differs");
  std::printf("  immediate digital trigger: 0x%08X %s\n", static_cast<uint32_t>(report.triggerSourceCode),
              report.triggerSourceElaboration.c_str());
  std::printf("  exported configuration (%d bytes with its terminator):\n%s\n", report.exportSize,
              report.document.c_str());
  auto restored = [](const char* how, const std::vector<std::string>& differing) {
    std::printf("  after %s: %s\n", how,
                differing.empty() ? "every changed attribute reads its exported value" : "");
    for (const std::string& name : differing) std::printf("    %s\n", name.c_str());
  };
  restored("the buffer import", report.changedBackAfterBufferImport);
  restored("the file import", report.changedBackAfterFileImport);
  restored("save, change, restore", report.changedBackAfterRestore);
  std::printf("  a second export %s the first apart from its time stamp\n",
              qvdemo::withoutTimeStamp(report.secondDocument) == qvdemo::withoutTimeStamp(report.document)
                  ? "equals"
                  : "differs from");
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
  printEndToEnd(report.endToEnd);
  if (report.badSettingCode != 0) {
    std::printf("  ConfigureVertical on \"%s\" returned 0x%08X\n", qvdemo::kPluginBadChannels,
                static_cast<uint32_t>(report.badSettingCode));
    printElaboration("English", report.englishElaboration);
    printElaboration("German", report.germanElaboration);
  }
  if (report.endToEnd.closeCode != -1) {
    std::printf("  the plug-in's close 0x%08X; session objects %s; an export after close 0x%08X\n",
                static_cast<uint32_t>(report.endToEnd.closeCode),
                report.endToEnd.auxiliaryObjectAfterClose ? "remain" : "gone",
                static_cast<uint32_t>(report.endToEnd.exportAfterClose));
  }
  std::printf("  the class driver's close returned %d\n", report.closeCode);
}

}  // namespace

int main() {
  if (!sharedFolderNamed()) return 1;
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
  const qvdemo::EndToEndReport& endToEnd = plugin.endToEnd;
  const bool endToEndFailed = endToEnd.firstError() != nullptr;
  const bool failed = qvdemo::firstError(sessionApi.calls) != nullptr ||
                      qvdemo::firstError(plugin.calls) != nullptr || plugin.closeCode < 0 || endToEndFailed;
  return failed ? 1 : 0;
}
