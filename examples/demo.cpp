// What the driver stack does, told so that the output reads without this source open: an error
// raised the way the attribute registry does, with the JSON description that every caller receives
// and its translation into terms and sentences; then a simulated device through the device-support
// library's C functions, and through the class driver and the plug-in as a framework drives it.
#include <cerrno>
#include <cmath>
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

// Prints, as readable sentences, what the driver stack reports, so the output can be followed
// without the source. main first checks that the shared folder is named, then raises an error
// through qverr_raise and catches it. It hands the error's JSON and code to a translator made by
// the factory declared here, getting dynamic and static descriptions in three languages. It then
// runs the session-API and plug-in scenarios, whose reports hold every call's result, and prints
// them through the print helpers; printPlugin goes on into printEndToEnd with the same session's
// report. The helpers only format: the exit status comes from the reports alone.
extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

// Every step below reads texts from the shared folder that the registry file names: without it, one
// line says what is missing instead of a page of failures.
bool sharedFolderNamed() {
  qverr::OwnedStatus status;
  qvhtl::String folder;
  // Any code of zero or above counts as a named folder; only a negative code goes on to explain
  // what is missing.
  qvsysq_sharedDir32(folder, status.status);
  if (status.status.code >= 0) return true;
  const char* file = qvsysq_registryFile();
  // The registry file is opened only to tell a readable file that lacks the entry apart from a
  // file that cannot be read, and it is closed at once.
  if (std::FILE* readable = std::fopen(file, "r")) {
    std::fclose(readable);
    std::fprintf(stderr,
                 "demo: the registry file %s does not name the shared folder (QVSHAREDDIR under "
                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer])\n",
                 file);
  } else {
    // errno is copied before any further call can overwrite it.
    const int error = errno;
    std::fprintf(
        stderr,
        "demo: cannot read the registry file %s (%s); set %s to one, such as the build's registry.ini\n",
        file, std::strerror(error), qvsysq_kRegistryFileVariable);
  }
  return false;
}

// The allocator handed to the translator ignores its context and status arguments and uses malloc,
// so that printText can release each returned text with std::free.
void* allocText(void*, size_t size, void*, qverr::Status*) { return std::malloc(size); }

// Prints the translator's text, or its failure.
void printText(const char* name, char* text, qverr::Status& status) {
  // A null text means the translator failed and its status holds the code and, possibly, a JSON
  // text. In both branches the text is freed and the status released, so each Status passed here
  // is consumed once.
  if (text != nullptr) {
    std::printf("  %s: %s\n", name, text);
  } else {
    std::printf("  %s: failed with %d %s\n", name, status.code, status.json != nullptr ? status.json : "");
  }
  std::free(text);
  qverr_freeStatus(&status);
}

// Each call uses a fresh Status, which printText then frees; the error's JSON is passed on
// unchanged.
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

// A text of one message per line, each line indented under its heading.
void printLines(const char* indent, const std::string& text) {
  // Empty lines are skipped by the end > begin test, so "a\n\nb" prints two lines. Stepping begin
  // past the end of the text stops the loop, also after a trailing newline.
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (end > begin) std::printf("%s%.*s\n", indent, static_cast<int>(end - begin), text.c_str() + begin);
    begin = end + 1;
  }
}

// Ends a line with a description or an elaboration: on the same line when it has one line, else
// indented below it.
void printDetail(const std::string& text) {
  // Trailing newlines are removed first, so "x\n\n" counts as one line and prints " x"; empty or
  // all-newline text prints only the line break.
  const size_t last = text.find_last_not_of('\n');
  const std::string trimmed = last == std::string::npos ? std::string() : text.substr(0, last + 1);
  if (trimmed.find('\n') == std::string::npos) {
    // With empty text the format string "\n" has no conversion, and the extra argument is unused.
    std::printf(trimmed.empty() ? "\n" : " %s\n", trimmed.c_str());
  } else {
    // A text of several lines goes below its heading, each line indented by six spaces.
    std::printf(", elaboration:\n");
    printLines("      ", trimmed);
  }
}

// Warnings and errors by name; after an error, says where the steps stopped.
bool printCalls(const std::vector<qvdemo::CallResult>& calls) {
  // A zero code is passed over, a positive one counts as a warning, and a negative one is printed
  // as a failure. Codes print as unsigned hex, so -1 shows as 0xFFFFFFFF.
  size_t warnings = 0;
  for (const qvdemo::CallResult& call : calls) {
    if (call.code == 0) continue;
    if (call.code > 0) ++warnings;
    std::printf("  %s: %s returned 0x%08X", call.code < 0 ? "failed" : "warning", call.call.c_str(),
                static_cast<uint32_t>(call.code));
    printDetail(call.json);
  }
  // The stop is decided by qvdemo::firstError rather than by the loop, and false tells the caller
  // to skip the figures.
  if (const qvdemo::CallResult* failure = qvdemo::firstError(calls); failure != nullptr) {
    std::printf("  stopped at %s: the figures of the steps after it are not shown\n", failure->call.c_str());
    return false;
  }
  if (warnings == 0) {
    std::printf("  all %zu calls returned 0\n", calls.size());
  } else {
    std::printf("  all %zu calls passed, %zu with the warnings above\n", calls.size(), warnings);
  }
  return true;
}

// A value read back beside the one asked for, with the reason when the device changed it.
void printSetting(const char* name, double asked, double read, const char* unit,
                  const char* reason = nullptr) {
  std::printf("  %s: asked %g%s, reads %g%s", name, asked, unit, read, unit);
  // The comparison is exact, so any difference prints a reason. Without a reason the format string
  // carries the fallback text itself, and the null argument is never read.
  if (read != asked) std::printf(reason != nullptr ? ": %s" : ": changed by the device", reason);
  std::printf("\n");
}

// A refusal the demo provokes on purpose, with its elaboration, or what came instead of it.
void printRefusal(const std::string& what, int32_t expected, int32_t code, const std::string& elaboration) {
  // Codes are shown as unsigned hex, like every status in this output.
  const uint32_t shown = static_cast<uint32_t>(code);
  // Three outcomes: the exact expected code; a non-negative code, which means no refusal and
  // prints no elaboration; or some other negative code.
  if (code == expected) {
    std::printf("  refused as expected: %s: 0x%08X", what.c_str(), shown);
  } else if (code >= 0) {
    std::printf("  NOT refused: %s returned 0x%08X, expected 0x%08X\n", what.c_str(), shown,
                static_cast<uint32_t>(expected));
    return;
  } else {
    std::printf("  refused otherwise than expected: %s: 0x%08X, expected 0x%08X", what.c_str(), shown,
                static_cast<uint32_t>(expected));
  }
  if (elaboration.empty()) {
    std::printf(", without an elaboration\n");
  } else {
    printDetail(elaboration);
  }
}

// The trigger compares the channel's 14-bit datapath code with the level.
constexpr int kTriggerLevelBits = 14;

// What the simulated board generates, so that the figures can be checked by eye.
void printSessionApi(const qvdemo::SessionApiReport& report) {
  std::printf("\nThe device-support library's C functions (TarvixSDI_*) on a simulated device:\n");
  if (!printCalls(report.calls)) return;
  printSetting("range", qvdemo::kSessionRange, report.range, " V");
  printSetting("offset", qvdemo::kSessionOffset, report.offset, " V");
  printSetting("sample rate", qvdemo::kSessionSampleRate, report.sampleRate, " S/s");
  printSetting("record length", static_cast<double>(qvdemo::kSessionRecordLength),
               static_cast<double>(report.recordLength), " samples");
  // One trigger step is the range divided by 2^14 - 1 = 16383; for a 2 V range that is about
  // 0.1221 mV.
  const double levelStep = report.range / (std::ldexp(1.0, kTriggerLevelBits) - 1.0);
  char quantized[200];
  std::snprintf(quantized, sizeof quantized,
                "the trigger compares a %d-bit code, so the level is cut toward the middle of the range to a "
                "whole step of range / %g = %.4g mV",
                kTriggerLevelBits, std::ldexp(1.0, kTriggerLevelBits) - 1.0, levelStep * 1e3);
  // The quantization reason is offered only when the read-back level lies within one step of the
  // asked level. A larger difference uses the generic reason.
  printSetting(
      "trigger level", qvdemo::kSessionTriggerLevel, report.triggerLevel, " V",
      std::abs(report.triggerLevel - qvdemo::kSessionTriggerLevel) < levelStep ? quantized : nullptr);
  // The generator's wave amplitude: 0.85 of half the range on channel 0, half that on channel 1,
  // whose square stands at 0.96 of it.
  const double sineAmplitude = 0.425 * report.range;
  // For a 2 V range the sine amplitude is 0.85 V (1.7 V peak to peak) and the square's is 0.425 V,
  // printed as 2 x 0.96 x 0.425 = 0.816 V. The noise bound is noiseLevel times each amplitude.
  const double squareAmplitude = sineAmplitude / 2.0;
  std::printf(
      "  the simulated device generates ten periods per record around the offset %g V: channel 0 a sine of "
      "%.4f V peak to peak, channel 1 a square of %.4f V; each sample carries uniform noise within +-%g x "
      "the channel's wave amplitude (+-%.4g V on channel 0, +-%.4g V on channel 1)\n",
      report.offset, 2.0 * sineAmplitude, 2.0 * 0.96 * squareAmplitude, report.noiseLevel,
      report.noiseLevel * sineAmplitude, report.noiseLevel * squareAmplitude);
  for (size_t channel = 0; channel < report.channels.size(); ++channel) {
    const qvdemo::ChannelFigures& figures = report.channels[channel];
    std::printf("  channel %zu fetched: %d samples, min %.4f V, max %.4f V, mean %.4f V\n", channel,
                figures.samplesWritten, figures.minimum, figures.maximum, figures.mean);
  }
}

// A number as the scenario wrote it (17 digits), shown short; any other text as it is.
std::string shortNumber(const std::string& text) {
  // strtod must consume the whole text or it is returned unchanged, empty text included. "%g"
  // keeps six significant digits, so "0.10000000000000001" shows as "0.1".
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return text;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%g", value);
  return shown;
}

void printDocument(const qvdemo::EndToEndReport& report) {
  // Without parsed entries the raw document is printed as it is.
  if (report.documentEntries.empty()) {
    std::printf("  exported configuration: %d bytes with its terminator, holding no attribute list:\n%s\n",
                report.exportSize, report.document.c_str());
    return;
  }
  std::printf(
      "  exported configuration: a JSON document of %d bytes with its terminator, holding %zu attributes:\n",
      report.exportSize, report.documentEntries.size());
  for (const qvdemo::DocumentEntry& entry : report.documentEntries) {
    std::printf("    %s on \"%s\": %s\n", entry.name.c_str(), entry.channel.c_str(), entry.value.c_str());
  }
}

// Prints the end-to-end figures; false when one of its calls failed, with nothing but the failures shown.
bool printEndToEnd(const qvdemo::EndToEndReport& report) {
  std::printf("  the whole stack, continued on the same session:\n");
  // A call that carries a size counts as passed whatever its code; only other non-zero codes are
  // printed.
  size_t passed = 0;
  size_t sizes = 0;
  for (const qvdemo::PluginCall& call : report.calls) {
    if (call.code == 0 || call.size) {
      ++passed;
      if (call.size) ++sizes;
    } else {
      std::printf("  %s: %s returned 0x%08X", call.code < 0 ? "failed" : "warning", call.call.c_str(),
                  static_cast<uint32_t>(call.code));
      printDetail(call.elaboration);
    }
  }
  // The stop comes from the report's firstError, not from what the loop above printed.
  if (const qvdemo::PluginCall* failure = report.firstError(); failure != nullptr) {
    std::printf("  failed at %s: the figures of these steps are not shown\n", failure->call.c_str());
    return false;
  }
  std::printf(
      "  %zu further calls passed (%zu of them size queries answering the document's size); the "
      "auxiliary object %s after initialization\n",
      passed, sizes, report.auxiliaryObjectAtInit ? "exists" : "is missing");
  std::printf("  after a commit with %lld records:\n", static_cast<long long>(qvdemo::kEndToEndRecords));
  printSetting("range", qvdemo::kPluginRange, report.range, " V");
  printSetting("sample rate", qvdemo::kPluginSampleRate, report.sampleRate, " S/s");
  printSetting("record length", qvdemo::kPluginRecordLength, report.recordLength, " samples");
  std::printf("  %d waveforms of \"0,1\" to fetch\n", report.waveforms);
  for (const qvdemo::SetAndRead& setting : report.settings) {
    std::printf("  %s on \"%s\": set %s, reads %s", setting.name.c_str(), setting.channel.c_str(),
                shortNumber(setting.set).c_str(), shortNumber(setting.read).c_str());
    // The set and read values are compared as text, so any textual difference reports the
    // coercion, or the generic reason when it has none.
    if (setting.read != setting.set) {
      std::printf(": %s", setting.coercion != nullptr ? setting.coercion : "changed by the device");
    }
    std::printf("\n");
  }
  std::printf(
      "  every fetch kind against the scaled record 0 (channel 0 a sine, channel 1 a square): status, "
      "samples per waveform, largest difference from it and what may differ (a binary code step; one sample "
      "of the sine for another record or a new acquisition):\n");
  for (const qvdemo::FetchComparison& fetch : report.fetches) {
    std::printf("    %-46s 0x%08X %lld samples, largest difference %.3g V (allowed %.3g V)",
                fetch.kind.c_str(), static_cast<uint32_t>(fetch.code), static_cast<long long>(fetch.samples),
                fetch.deviation, fetch.step);
    // Gain and offset are printed only when the gain is non-zero.
    if (fetch.gain != 0.0) std::printf(", gain %.6g offset %g", fetch.gain, fetch.offset);
    std::printf("\n");
  }
  printRefusal("complex samples, which this device does not deliver (TarvixSub_FetchComplex)",
               qvdemo::kRefusedDataType, report.complexCode, report.complexElaboration);
  printRefusal("a committed fetch, which this device does not offer (TarvixSub_CommitFetch)",
               qvdemo::kRefusedNotSupported, report.commitFetchCode, report.commitFetchElaboration);
  // The expected frequency is ten periods per record, 10 x sampleRate / recordLength; for example
  // 1e8 S/s over 1000 samples gives 1e6 Hz.
  std::printf(
      "  channel 0: frequency %.6g Hz (ten periods per record: %.6g Hz), peak to peak %.4f V, spectrum peak "
      "%.6g Hz (bin %.3g Hz), statistics over %d records: mean %.6g Hz; a second measurement of the record "
      "%s\n",
      report.frequency, 10.0 * report.sampleRate / report.recordLength, report.peakToPeak,
      report.spectrumPeakFrequency, report.spectrumBin, report.statsCount, report.statsMean,
      report.secondMeasurementSame ? "fetched nothing new" : "differs");
  printRefusal("the immediate trigger source for a digital trigger (TarvixSub_ConfigureTriggerSource)",
               qvdemo::kRefusedTriggerSource, report.triggerSourceCode, report.triggerSourceElaboration);
  printDocument(report);
  // An empty list means every changed attribute read back its exported value; otherwise each
  // differing name gets its own line.
  auto restored = [](const char* how, const std::vector<std::string>& differing) {
    std::printf("  after %s: %s\n", how,
                differing.empty() ? "every changed attribute reads its exported value"
                                  : "these attributes read another value than the exported one:");
    for (const std::string& name : differing) std::printf("    %s\n", name.c_str());
  };
  restored("the buffer import", report.changedBackAfterBufferImport);
  restored("the file import", report.changedBackAfterFileImport);
  restored("save, change, restore", report.changedBackAfterRestore);
  // Both documents pass through withoutTimeStamp before the comparison, so the time stamp alone
  // cannot make them differ.
  std::printf("  a second export %s the first apart from its time stamp\n",
              qvdemo::withoutTimeStamp(report.secondDocument) == qvdemo::withoutTimeStamp(report.document)
                  ? "equals"
                  : "differs from");
  return true;
}

// 1 and 0 are the only named values; any other status prints as unknown.
const char* acquisitionStatusName(int32_t status) {
  switch (status) {
    case 1:
      return "complete";
    case 0:
      return "in progress";
    default:
      return "unknown";
  }
}

void printPlugin(const qvdemo::PluginReport& report) {
  std::printf("\nThrough the class driver and the plug-in, as an instrument framework drives it (\"%s\"):\n",
              qvdemo::kPluginOptions);
  // Figures and the end-to-end part appear only when printCalls found no error. The refusal and
  // close parts below are printed either way.
  if (printCalls(report.calls)) {
    printSetting("range", qvdemo::kPluginRange, report.range, " V");
    printSetting("sample rate", qvdemo::kPluginSampleRate, report.sampleRate, " S/s");
    printSetting("record length", qvdemo::kPluginRecordLength, report.recordLength, " samples");
    std::printf("  acquisition status %d (%s)\n", report.acquisitionStatus,
                acquisitionStatusName(report.acquisitionStatus));
    for (size_t channel = 0; channel < report.waveforms.size(); ++channel) {
      const qvdemo::PluginWaveform& waveform = report.waveforms[channel];
      std::printf("  channel %zu, the first samples in volts:", channel);
      // At most eight samples are shown, fewer when the waveform is shorter.
      for (size_t k = 0; k < 8 && k < waveform.samples.size(); ++k) std::printf(" %.4f", waveform.samples[k]);
      const tarvixcommon::tWaveformInfo& info = waveform.info;
      std::printf("\n    initial x %g s (relative %g s), x increment %g s, %d samples, gain %g, offset %g\n",
                  info.absoluteInitialX, info.relativeInitialX, info.xIncrement, info.actualSamples,
                  info.gain, info.offset);
    }
    for (const qvdemo::PluginMeasurement& m : report.measurements) {
      std::printf("  channel %d %s: %g %s\n", m.channel, m.name, m.value, m.unit);
    }
    printEndToEnd(report.endToEnd);
  }
  // The section appears only when a code or an elaboration was recorded, so a scenario that never
  // got this far prints nothing here.
  if (report.badSettingCode != 0 || !report.englishElaboration.empty()) {
    printRefusal(std::string("TarvixSub_ConfigureVertical on \"") + qvdemo::kPluginBadChannels +
                     "\", a channel the device does not have",
                 qvdemo::kRefusedChannelList, report.badSettingCode, report.englishElaboration);
    // The German elaboration is printed only when its code is non-zero.
    if (report.germanCode != 0) {
      std::printf("    the same refusal (0x%08X) with the session's language set to German:\n",
                  static_cast<uint32_t>(report.germanCode));
      printLines("      ", report.germanElaboration);
    }
  }
  // A close code of -1 skips the plug-in's close and the export refused after it.
  if (report.endToEnd.closeCode != -1) {
    std::printf("  the plug-in's close returned 0x%08X; session objects %s\n",
                static_cast<uint32_t>(report.endToEnd.closeCode),
                report.endToEnd.auxiliaryObjectAfterClose ? "remain" : "gone");
    printRefusal("a configuration export after the close, which left no session object",
                 qvdemo::kRefusedNoSession, report.endToEnd.exportAfterClose,
                 report.endToEnd.exportAfterCloseElaboration);
  }
  // This close code is printed in signed decimal, unlike the hex codes above.
  std::printf("  the class driver's close returned %d\n", report.closeCode);
}

}  // namespace

int main() {
  // Without the shared folder nothing else runs and the exit status is 1.
  if (!sharedFolderNamed()) return 1;
  // Everything about the error is printed inside the handler, so the translator part runs only if
  // qverr_raise throws an ExceptionBase.
  try {
    // Attribute 1150087 on channel "0" is not in the session's registry.
    qverr_raise(static_cast<int32_t>(0xBFFA000C), "errorAttributeNotFound",
                "atat/attributes/AttributeRegistry", 78,
                [](qverr_JsonCursor& c) { c.addAttributeUsage(1150087, "0"); });
  } catch (const qverr::ExceptionBase& e) {
    std::printf(
        "An error as every caller receives it, raised here on purpose as the attribute registry raises it "
        "for an "
        "attribute the session does not have:\n"
        "  the status code 0x%08X and its JSON description (the error constant, where it was raised, and the "
        "error's terms for the translator: the attribute identifier and the channel name):\n  %s\n\n",
        static_cast<uint32_t>(e.code()), e.json());

    qverr::Status status;
    // A null translator means creation failed and the status holds the reason; it is printed and
    // released before returning 1.
    qvxlator_Translator* translator =
        qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status);
    if (translator == nullptr) {
      std::printf("no translator: %d %s\n", status.code, status.json != nullptr ? status.json : "");
      qverr_freeStatus(&status);
      return 1;
    }
    std::printf(
        "The description's terms in three languages, as JSON from the device library's translator "
        "(\"debug\": "
        "where the error was raised; \"dynamic\": the error's terms, each with its label in the language and "
        "the attribute's name in place of its identifier):\n");
    // The language numbers 0, 2 and 3 are passed with the names the output gives them.
    printDynamic(translator, e.json(), 0, "English");
    printDynamic(translator, e.json(), 2, "German");
    printDynamic(translator, e.json(), 3, "Japanese");
    std::printf("\nThe code's description in the same languages, the sentences shown beside those terms:\n");
    printStatic(translator, e.code(), 0, "English");
    printStatic(translator, e.code(), 2, "German");
    printStatic(translator, e.code(), 3, "Japanese");
    // The translator is destroyed first, then the status filled when it was created is released.
    translator->destroy(translator);
    qverr_freeStatus(&status);
  }
  const qvdemo::SessionApiReport sessionApi = qvdemo::runSessionApi();
  printSessionApi(sessionApi);
  const qvdemo::PluginReport plugin = qvdemo::runPlugin();
  printPlugin(plugin);
  const qvdemo::EndToEndReport& endToEnd = plugin.endToEnd;
  // Failure combines the first errors of both call lists, a negative class-driver close and the
  // end-to-end first error. The print helpers' return values play no part.
  const bool endToEndFailed = endToEnd.firstError() != nullptr;
  const bool failed = qvdemo::firstError(sessionApi.calls) != nullptr ||
                      qvdemo::firstError(plugin.calls) != nullptr || plugin.closeCode < 0 || endToEndFailed;
  return failed ? 1 : 0;
}
