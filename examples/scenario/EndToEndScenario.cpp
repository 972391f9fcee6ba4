/*
 * Drives a loaded plug-in through the class driver on a simulated device and records every result
 * in an EndToEndReport. Road wraps the driver and report for one step. Each export goes through
 * Road::call, which prepends the session and appends the code to report.calls, while Road::refused
 * keeps a deliberate error out of that log. The public entry points must run in the order the
 * header gives. Within endToEndAfterAcquisition, step4Fetch runs first because it fills
 * report.reference, the scaled record 0 of both channels that every later fetch kind is compared
 * with. The steps then cover measurements, a provoked refusal, export and import of the
 * configuration document, and close.
 */
#include "scenario/EndToEndScenario.h"

#include <Tarvix7391.h>
#include <dlfcn.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "ClassDriver.h"
#include "HostWaveformFakes.h"
#include "plugin/HostData.h"
#include "plugin/WaveformInfo.h"
#include "scenario/PluginScenario.h"

namespace qvdemo {

namespace {

using tarvixcommon::tWaveformInfo;

// The plug-in's hidden attributes that hold its session objects; a framework never sets them.
constexpr ViAttr kAttrImportExportObject = 1100141;
constexpr ViAttr kAttrSessionObject = 1100111;

// The exported signal whose terminal the scenario sets: the reference trigger.
constexpr ViInt32 kSignalReferenceTrigger = 1;

// Sine periods counted over one record; oneSampleOfSine multiplies by it to get the sine's change
// per sample.
constexpr double kPeriodsPerRecord = 10.0;
// Passed as the ViReal64 timeout to every fetch, read and measurement export in this file.
constexpr double kFetchTimeout = 5.0;

// Picks which typed Set/Get export Road::set and Road::read call, and how read renders the value
// as text.
enum class Kind { Int32, Int64, Real64, String, Boolean };

// An attribute of the scenario's typed sets, with the value it is set to and the one it is changed
// to before each import.
struct Probe {
  // Stringized by QVDEMO_NAMED; differing reports this name for a changed probe.
  const char* name;
  ViAttr id;
  // Channel list passed to the typed export; an empty string addresses the session as a whole.
  const char* channel;
  Kind kind;
  // Numeric value for every kind but String, cast to the kind's type by Road::set; String probes
  // leave it 0.
  double set;
  double changed;
  // String probes set this text; when non-null it is also what the report shows as the value set.
  const char* text = nullptr;
  const char* changedText = nullptr;
  const char* coercion = nullptr;  // why the device reads another value than `set`
};

// An identifier with its name as the header spells it, stringized here: passed on to another
// macro, the name would arrive as the number it stands for.
#define QVDEMO_NAME(id) #id
// Expands to two initializers, the quoted name and the identifier itself, filling Probe::name and
// Probe::id in one go.
#define QVDEMO_NAMED(id) #id, id

// The order matters: readAll reads these in order and appends the range, and differing maps index
// i back to kProbes[i], or to kRangeName for the last index.
const Probe kProbes[] = {
    {QVDEMO_NAMED(TARVIX_ATTR_VERTICAL_COUPLING), "0", Kind::Int32, TARVIX_VAL_DC, TARVIX_VAL_AC},
    {QVDEMO_NAMED(TARVIX_ATTR_TRIGGER_MODIFIER), "", Kind::Int32, TARVIX_VAL_NO_TRIGGER_MOD, TARVIX_VAL_AUTO},
    {QVDEMO_NAMED(TARVIX_ATTR_FETCH_NUM_RECORDS), "", Kind::Int64, 1, 2},
    {QVDEMO_NAMED(TARVIX_ATTR_TRIGGER_HYSTERESIS), "", Kind::Real64, 0.05, 0.1, nullptr, nullptr,
     "an edge trigger has no hysteresis of its own; only a hysteresis trigger uses the value"},
    {QVDEMO_NAMED(TARVIX_ATTR_MAX_INPUT_FREQUENCY), "1", Kind::Real64, 100e6, 20e6, nullptr, nullptr,
     "the bandwidth becomes the next filter up"},
    {QVDEMO_NAMED(TARVIX_ATTR_DITHER_ENABLED), "1", Kind::Boolean, 0, 1},
    {QVDEMO_NAMED(TARVIX_ATTR_ACQ_ARM_SOURCE), "", Kind::String, 0, 0, "VAL_IMMEDIATE", "VAL_SW_TRIGGER"},
};

// Name differing reports for the range, the final entry readAll appends after the probes.
constexpr const char* kRangeName = QVDEMO_NAME(TARVIX_ATTR_VERTICAL_RANGE);

#undef QVDEMO_NAMED
#undef QVDEMO_NAME

// The range of channel 0, set through the vertical configuration, is changed with the probes.
constexpr double kChangedRange = 2.0;

// %.17g prints enough digits for a double to round-trip, so two reads compare equal as text only
// if the values are equal; 0.05 prints as 0.050000000000000003.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Binds one driver and report for a single step. Each entry function makes its own Road, so
// refusal_ does not carry from one step to the next.
class Road {
 public:
  Road(classdriver::ClassDriver& driver, EndToEndReport& report) : driver_(driver), report_(report) {}

  ViSession vi() const { return driver_.session(); }
  classdriver::ClassDriver& driver() { return driver_; }

  // Calls an export with the session first and logs the code.
  template <class... Args>
  ViStatus call(const char* name, Args... args) {
    // The elaboration is fetched only for a nonzero code, so warnings (positive codes) keep their
    // text as well as errors.
    const ViStatus code = driver_.call(name, vi(), args...);
    report_.calls.push_back({name, code, code != 0 ? driver_.errorInfo().elaboration : std::string()});
    return code;
  }

  // A call that answers a required size as a positive code.
  template <class... Args>
  ViStatus sizeQuery(const char* name, Args... args) {
    // back() is the entry call just pushed; flagging it keeps a positive size answer from reading
    // as a warning.
    const ViStatus code = call(name, args...);
    report_.calls.back().size = code > 0;
    return code;
  }

  // An error the scenario asks for: its code is kept and the session's error information cleared.
  template <class... Args>
  ViStatus refused(const char* name, Args... args) {
    // Not pushed to report.calls, so firstError never returns a refusal the scenario asked for;
    // refusal_ keeps its text until the next refused call.
    const ViStatus code = driver_.call(name, vi(), args...);
    refusal_ = driver_.errorInfo().elaboration;
    return code;
  }
  // The elaboration of the last refused call.
  const std::string& refusal() const { return refusal_; }

  // changed picks which of the two values is sent; the double is cast to the export's type, so
  // TARVIX_VAL_DC goes out as ViInt32 and 1 for dither as ViBoolean 1.
  ViStatus set(const Probe& probe, bool changed) {
    const double value = changed ? probe.changed : probe.set;
    switch (probe.kind) {
      case Kind::Int32:
        return call("TarvixSub_SetAttributeViInt32", probe.channel, probe.id, static_cast<ViInt32>(value));
      case Kind::Int64:
        return call("TarvixSub_SetAttributeViInt64", probe.channel, probe.id, static_cast<ViInt64>(value));
      case Kind::Real64:
        return call("TarvixSub_SetAttributeViReal64", probe.channel, probe.id, static_cast<ViReal64>(value));
      case Kind::Boolean:
        return call("TarvixSub_SetAttributeViBoolean", probe.channel, probe.id, static_cast<ViBoolean>(value));
      case Kind::String:
        return call("TarvixSub_SetAttributeViString", probe.channel, probe.id,
                    static_cast<ViConstString>(changed ? probe.changedText : probe.text));
    }
    // Reached only for a Kind value outside the switch; returns success without calling.
    return 0;
  }

  // Renders every kind as text so probes of different types compare the same way in differing; a
  // failed Get is logged by call and leaves the zero the value started at.
  std::string read(const Probe& probe) {
    switch (probe.kind) {
      case Kind::Int32: {
        ViInt32 value = 0;
        call("TarvixSub_GetAttributeViInt32", probe.channel, probe.id, &value);
        return std::to_string(value);
      }
      case Kind::Int64: {
        ViInt64 value = 0;
        call("TarvixSub_GetAttributeViInt64", probe.channel, probe.id, &value);
        return std::to_string(value);
      }
      case Kind::Real64:
        return number(readReal(probe.channel, probe.id));
      case Kind::Boolean: {
        ViBoolean value = 0;
        call("TarvixSub_GetAttributeViBoolean", probe.channel, probe.id, &value);
        return std::to_string(value);
      }
      case Kind::String: {
        ViChar value[256] = {};
        // The buffer is zeroed and its size passed, so a string the export does not fill still
        // returns as an empty C string.
        call("TarvixSub_GetAttributeViString", probe.channel, probe.id, ViInt32{sizeof value}, &value[0]);
        return value;
      }
    }
    return {};
  }

  // Returns 0.0 when the Get fails, since value starts at zero; the failure itself is in
  // report.calls.
  double readReal(ViConstString channel, ViAttr id) {
    ViReal64 value = 0.0;
    call("TarvixSub_GetAttributeViReal64", channel, id, &value);
    return value;
  }

  // Every probe and the range of channel 0, as read now.
  std::vector<std::string> readAll() {
    // Holds std::size(kProbes) + 1 entries, the range last.
    std::vector<std::string> values;
    for (const Probe& probe : kProbes) values.push_back(read(probe));
    values.push_back(number(readReal("0", TARVIX_ATTR_VERTICAL_RANGE)));
    return values;
  }

  // Sets every probe to its changed value and the range to kChangedRange, continuing past
  // failures; it returns the first negative probe code, otherwise the range's code.
  ViStatus changeAll() {
    ViStatus first = 0;
    for (const Probe& probe : kProbes) {
      const ViStatus code = set(probe, true);
      if (first == 0 && code < 0) first = code;
    }
    const ViStatus code = call("TarvixSub_SetAttributeViReal64", static_cast<ViConstString>("0"),
                               ViAttr{TARVIX_ATTR_VERTICAL_RANGE}, ViReal64{kChangedRange});
    return first != 0 ? first : code;
  }

  // Names of the attributes whose value differs from what was read before.
  std::vector<std::string> differing(const std::vector<std::string>& before) {
    // before must come from readAll so the two vectors have the same length and order.
    const std::vector<std::string> now = readAll();
    std::vector<std::string> names;
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i] == before[i]) continue;
      // An entry reads like "TARVIX_ATTR_DITHER_ENABLED 0 -> 1".
      names.push_back(i < std::size(kProbes) ? kProbes[i].name : kRangeName);
      names.back() += " " + before[i] + " -> " + now[i];
    }
    return names;
  }

 private:
  classdriver::ClassDriver& driver_;
  EndToEndReport& report_;
  std::string refusal_;
};

// Largest difference of samples (through gain and offset) from the reference.
template <class T>
double deviation(const T* samples, const double* reference, int64_t count, double gain, double offset) {
  // Samples are scaled to volts as sample * gain + offset before the comparison; scaled kinds pass
  // gain 1 and offset 0. A count of zero or less returns 0.
  double largest = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(samples[i]) * gain + offset - reference[i]));
  }
  return largest;
}

// The change of channel 0's sine over one sample: what a record's own trigger phase can move a sample.
double oneSampleOfSine(const EndToEndReport& report) {
  // For a·sin(2π·10·i/N), the largest change per sample is a·2π·10/N with a = 0.85·range/2; with
  // range 2 and N = 1000 that is 0.85·2π·10/1000 ≈ 0.053.
  return 0.85 * report.range / 2.0 * 2.0 * std::numbers::pi * kPeriodsPerRecord / report.recordLength;
}

// Edge trigger on channel 0 at level 0.0 with positive slope and DC coupling; step6Error calls it
// again after its refused source.
void configureTrigger(Road& road) {
  road.call("TarvixSub_ConfigureTriggerEdge", static_cast<ViConstString>("0"), ViReal64{0.0},
            ViInt32{TARVIX_VAL_POSITIVE}, ViInt32{TARVIX_VAL_DC}, ViReal64{0.0}, ViReal64{0.0});
}

// Beyond the plug-in scenario's vertical, horizontal and trigger configuration: two records and
// one typed set of each exportable type, committed and read back.
void step2Configure(Road& road, EndToEndReport& report) {
  // Routes the reference trigger to the terminal "VAL_PFI_0".
  road.call("TarvixSub_ExportSignal", kSignalReferenceTrigger, uint64_t{0},
            static_cast<ViConstString>("VAL_PFI_0"));
  // Asks for kEndToEndRecords records (2), so step4Fetch and step5Measure can fetch record 1.
  road.call("TarvixSub_ConfigureNumberOfRecords", static_cast<ViConstString>(""), ViInt32{1},
            ViInt64{kEndToEndRecords});
  // Initial values of every probe; each set's code lands in report.calls.
  for (const Probe& probe : kProbes) road.set(probe, false);
  // Commit before the reads below, so the report holds the values the device coerced.
  road.call("TarvixSub_Commit");

  report.range = road.readReal("0", TARVIX_ATTR_VERTICAL_RANGE);
  road.call("TarvixSub_SampleRate", &report.sampleRate);
  // recordLength sizes every fetch buffer in the later steps.
  road.call("TarvixSub_ActualRecordLength", &report.recordLength);
  for (const Probe& probe : kProbes) {
    // The set text is the probe's string, or number(set), so 0.05 shows as 0.050000000000000003;
    // coercion is carried along to explain a read that differs.
    SetAndRead entry{probe.name,
                     probe.channel,
                     static_cast<int32_t>(probe.id),
                     probe.text != nullptr ? probe.text : number(probe.set),
                     road.read(probe),
                     probe.coercion};
    report.settings.push_back(entry);
  }
}

// The graphical run-time as a host hands it to the plug-in: its own copy of the library, named to
// the plug-in's hook, whose handles the host allocates and the plug-in resizes.
class HostRuntime {
 public:
  // Finds the plug-in's SetYQRTModule hook, locates the file holding it through dladdr, loads
  // libyqrt.so from that file's folder, and hands the module to the hook.
  explicit HostRuntime(classdriver::ClassDriver& driver) {
    void* hook = driver.symbol("SetYQRTModule");
    // The run-time installed beside the plug-in, by its full path: a bare name would be looked up
    // from wherever the loader thinks the call comes from.
    Dl_info where{};
    if (hook != nullptr && ::dladdr(hook, &where) != 0 && where.dli_fname != nullptr) {
      std::string path = where.dli_fname;
      // Keeps everything up to and including the last slash, so "/dir/plugin.so" becomes
      // "/dir/libyqrt.so"; with no slash, npos + 1 wraps to 0 and only the bare name remains.
      path = path.substr(0, path.find_last_of('/') + 1) + "libyqrt.so";
      // RTLD_LOCAL keeps the run-time's symbols out of the global namespace; its functions are
      // found only through dlsym on this handle.
      module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (module_ == nullptr) {
      // When no hook was found dlopen never ran, so the text is whatever dlerror holds, or "not
      // loaded".
      const char* error = ::dlerror();
      failure_ = error != nullptr ? error : "not loaded";
      return;
    }
    newHandle_ = reinterpret_cast<void** (*)(size_t)>(::dlsym(module_, "DSNewHandle"));
    disposeHandle_ = reinterpret_cast<int32_t (*)(void**)>(::dlsym(module_, "DSDisposeHandle"));
    // The hook is called only once the module is loaded and both allocators are looked up.
    reinterpret_cast<void (*)(void*)>(hook)(module_);
  }
  HostRuntime(const HostRuntime&) = delete;
  HostRuntime& operator=(const HostRuntime&) = delete;
  // Disposes every handle made through handle(); dlsym must have found DSDisposeHandle for any
  // handle to exist.
  ~HostRuntime() {
    for (void** handle : handles_) disposeHandle_(handle);
  }

  // False after a missing hook or a failed dlopen, since both pointers then stay null.
  bool ready() const { return newHandle_ != nullptr && disposeHandle_ != nullptr; }
  const std::string& failure() const { return failure_; }
  // Only non-null handles are kept for disposal.
  void** handle(size_t bytes) {
    void** made = newHandle_(bytes);
    if (made != nullptr) handles_.push_back(made);
    return made;
  }
  template <class T>
  static const T* at(void** handle, size_t offset) {
    return reinterpret_cast<const T*>(static_cast<const unsigned char*>(*handle) + offset);
  }
  // The index-th int32 at the start of the block: the size of one array dimension.
  static int32_t dimension(void** handle, int index) { return static_cast<const int32_t*>(*handle)[index]; }

 private:
  void* module_ = nullptr;  // stays loaded: the plug-in keeps its functions for the process
  void** (*newHandle_)(size_t) = nullptr;
  int32_t (*disposeHandle_)(void**) = nullptr;
  std::vector<void**> handles_;
  std::string failure_;
};

// Four host-style fetches, each compared with report.reference; step4Fetch must have filled it
// with 2·n samples first. When the run-time does not load, a single entry with code -1 is
// recorded.
void fetchAsHost(Road& road, EndToEndReport& report) {
  const int32_t n = report.recordLength;
  HostRuntime runtime(road.driver());
  // The kind text ends with the load failure, empty when the run-time loaded.
  FetchComparison loaded{"graphical run-time " + runtime.failure()};
  loaded.code = runtime.ready() ? 0 : -1;
  if (!runtime.ready()) {
    report.fetches.push_back(loaded);
    return;
  }
  const double* reference = report.reference.data();
  const ViConstString both = "0,1";
  {
    std::vector<double> data(static_cast<size_t>(n));
    ViInt32 actual = 0;
    ViReal64 absoluteX = 0.0, relativeX = 0.0, increment = 0.0, offset = 0.0, gain = 0.0, reserved1 = 0.0,
             reserved2 = 0.0;
    FetchComparison entry{"TarvixSub_YQGenericFetch"};
    entry.code =
        road.call("TarvixSub_YQGenericFetch", static_cast<ViConstString>("0"), ViReal64{kFetchTimeout},
                  ViInt32{n}, ViInt32{TARVIX_VAL_FETCH_REAL64}, &actual, &absoluteX, &relativeX, &increment,
                  &offset, &gain, &reserved1, &reserved2, static_cast<void*>(data.data()));
    entry.samples = actual;
    // Compares only the samples returned, min(actual, n); a negative actual compares nothing.
    entry.deviation = deviation(data.data(), reference, std::min(actual, n), 1.0, 0.0);
    report.fetches.push_back(entry);
  }
  {
    tarvixcommon::tHostInfoCluster info{};
    // The samples handle starts at 8 bytes and the plug-in resizes it; this fetch is of channel 1.
    tarvixcommon::tHostWaveformCluster cluster{{}, runtime.handle(8)};
    FetchComparison entry{"TarvixSub_YQGenericFetchCluster"};
    entry.code =
        road.call("TarvixSub_YQGenericFetchCluster", static_cast<ViConstString>("1"), ViReal64{kFetchTimeout},
                  ViInt32{n}, ViInt32{TARVIX_VAL_FETCH_REAL64}, uint64_t{0}, &info, &cluster);
    entry.samples = info.actualSamples;
    // Reads the data only when the array holds n samples; otherwise 1e300 marks the kind as
    // failing any tolerance.
    if (entry.code >= 0 && HostRuntime::dimension(cluster.samples, 0) == n) {
      entry.deviation = deviation(HostRuntime::at<double>(cluster.samples, 8), reference + n, n, 1.0, 0.0);
    } else {
      entry.deviation = 1e300;
    }
    report.fetches.push_back(entry);
  }
  {
    // Both handles start at 8 bytes; the plug-in grows data to a 2 by n array and info to two
    // clusters.
    void** info = runtime.handle(8);
    void** data = runtime.handle(8);
    FetchComparison entry{"TarvixSub_YQGenericMultiFetchSelfAlloc"};
    entry.code = road.call("TarvixSub_YQGenericMultiFetchSelfAlloc", both, ViReal64{kFetchTimeout},
                           ViInt32{n}, ViInt32{TARVIX_VAL_FETCH_REAL64}, info, data);
    if (entry.code >= 0 && HostRuntime::dimension(data, 0) == 2 && HostRuntime::dimension(data, 1) == n &&
        HostRuntime::dimension(info, 0) == 2) {
      // Samples reported for the second channel, read from its info cluster.
      entry.samples = HostRuntime::at<tarvixcommon::tHostInfoCluster>(info, 8)[1].actualSamples;
      // The 2·n samples are compared with channel 0 then channel 1 of the reference, in that
      // order.
      entry.deviation = deviation(HostRuntime::at<double>(data, 8), reference, 2 * n, 1.0, 0.0);
    } else {
      entry.deviation = 1e300;
    }
    report.fetches.push_back(entry);
  }
  {
    qvtest::CallLog log;
    qvtest::FakeHostCollection collection(log);
    ViInt32 actual[2] = {};
    ViReal64 absoluteX[2] = {}, relativeX[2] = {}, increment[2] = {}, offset[2] = {}, gain[2] = {}, reserved1[2] = {},
             reserved2[2] = {};
    FetchComparison entry{"TarvixSub_YQGenericMultiFetchWDT"};
    entry.code = road.call("TarvixSub_YQGenericMultiFetchWDT", both, ViReal64{kFetchTimeout}, ViInt32{n},
                           ViInt32{TARVIX_VAL_FETCH_REAL64}, &actual[0], &absoluteX[0], &relativeX[0],
                           &increment[0], &offset[0], &gain[0], &reserved1[0], &reserved2[0],
                           static_cast<tarvixcommon::iHostWaveformCollection*>(&collection));
    entry.samples = actual[1];
    // Needs exactly two waveforms; a waveform short of n samples sets 1e300, and std::max keeps
    // 1e300 once either waveform has set it.
    if (entry.code >= 0 && collection.size() == 2) {
      for (size_t w = 0; w < 2; ++w) {
        const qvtest::FakeHostWaveform& waveform = collection.element(w);
        entry.deviation = waveform.samples() == static_cast<uint64_t>(n)
                              ? std::max(entry.deviation, deviation(waveform.data(), reference + w * n, n, 1.0, 0.0))
                              : 1e300;
      }
    } else {
      entry.deviation = 1e300;
    }
    report.fetches.push_back(entry);
  }
}

// Fetches record 0 of both channels as every kind of sample; all but the reads and the second
// record see the same record phase as the reference.
void step4Fetch(Road& road, EndToEndReport& report) {
  const int32_t n = report.recordLength;
  // With no samples nothing is fetched and report.reference stays empty, so fetchAsHost is not
  // reached either.
  if (n <= 0) return;
  const ViConstString both = "0,1";
  road.call("TarvixSub_ActualNumWfms", both, &report.waveforms);
  road.call("TarvixSub_RequestPrivilege", ViInt32{1});

  // Channel 0's record followed by channel 1's, n samples each.
  report.reference.assign(2 * static_cast<size_t>(n), 0.0);
  tWaveformInfo info[2] = {};
  FetchComparison scaled{"TarvixSub_Fetch"};
  // This scaled fetch fills the reference itself, so its own deviation stays 0; every later kind
  // is measured against it.
  scaled.code = road.call("TarvixSub_Fetch", both, ViReal64{kFetchTimeout}, ViInt32{n}, report.reference.data(), info);
  scaled.samples = info[0].actualSamples;
  scaled.gain = info[0].gain;
  scaled.offset = info[0].offset;
  report.fetches.push_back(scaled);
  const double* reference = report.reference.data();

  {
    // Filled with -1.0 so samples the call leaves unwritten show up in the deviation.
    std::vector<double> cached(2 * static_cast<size_t>(n), -1.0);
    tWaveformInfo cachedInfo[2] = {};
    FetchComparison entry{"TarvixSub_CachedFetch"};
    entry.code = road.call("TarvixSub_CachedFetch", both, ViInt32{n}, ViInt32{TARVIX_VAL_FETCH_REAL64},
                           static_cast<void*>(cached.data()), cachedInfo);
    entry.samples = cachedInfo[0].actualSamples;
    entry.deviation = deviation(cached.data(), reference, 2 * n, 1.0, 0.0);
    report.fetches.push_back(entry);
  }

  // sample only carries the type T; each waveform is scaled by its own gain and offset before the
  // comparison, so an int16 of 5000 with gain 1e-4 counts as 0.5 V plus offset.
  auto binary = [&](const char* name, auto sample) {
    using T = decltype(sample);
    std::vector<T> data(2 * static_cast<size_t>(n));
    tWaveformInfo binaryInfo[2] = {};
    FetchComparison entry{name};
    entry.code = road.call(name, both, ViReal64{kFetchTimeout}, ViInt32{n}, data.data(), binaryInfo);
    entry.samples = binaryInfo[0].actualSamples;
    entry.gain = binaryInfo[0].gain;
    entry.offset = binaryInfo[0].offset;
    for (int w = 0; w < 2; ++w) {
      entry.deviation = std::max(entry.deviation, deviation(data.data() + w * n, reference + w * n, n,
                                                            binaryInfo[w].gain, binaryInfo[w].offset));
      // step records the larger |gain| of the two channels, one binary step of the kind.
      entry.step = std::max(entry.step, std::abs(binaryInfo[w].gain));
    }
    report.fetches.push_back(entry);
  };
  binary("TarvixSub_FetchBinary8", int8_t{});
  binary("TarvixSub_FetchBinary16", int16_t{});
  binary("TarvixSub_FetchBinary32", int32_t{});

  {
    std::vector<double> data(static_cast<size_t>(n));
    ViInt32 points = 0;
    ViReal64 initialX = 0.0;
    ViReal64 increment = 0.0;
    FetchComparison entry{"TarvixSub_FetchWaveform"};
    entry.code = road.call("TarvixSub_FetchWaveform", static_cast<ViConstString>("0"), ViInt32{n}, data.data(),
                           &points, &initialX, &increment);
    entry.samples = points;
    entry.deviation = deviation(data.data(), reference, points, 1.0, 0.0);
    report.fetches.push_back(entry);

    // With n = 1000, 900 samples from sample 100 are compared with reference[100..999]; a point
    // count past n - 100 is capped by the min below.
    constexpr ViInt32 kOffset = 100;
    FetchComparison fromOffset{"TarvixSub_FetchWaveformFromOffset"};
    fromOffset.code = road.call("TarvixSub_FetchWaveformFromOffset", static_cast<ViConstString>("0"), kOffset,
                                ViInt32{n - kOffset}, data.data(), &points, &initialX, &increment);
    fromOffset.samples = points;
    fromOffset.deviation = deviation(data.data(), reference + kOffset, std::min(points, n - kOffset), 1.0, 0.0);
    report.fetches.push_back(fromOffset);
  }
  {
    std::vector<int16_t> data(static_cast<size_t>(n));
    ViInt32 points = 0;
    ViReal64 initialX = 0.0;
    ViReal64 increment = 0.0;
    FetchComparison entry{"TarvixSub_FetchBinary16Waveform"};
    // Channel 1 from offset 0, compared with the second half of the reference through the gain and
    // offset the call returns.
    entry.code = road.call("TarvixSub_FetchBinary16Waveform", static_cast<ViConstString>("1"), ViInt32{0}, ViInt32{n},
                           data.data(), &points, &initialX, &increment, &entry.gain, &entry.offset);
    entry.samples = points;
    entry.step = std::abs(entry.gain);
    entry.deviation = deviation(data.data(), reference + n, points, entry.gain, entry.offset);
    report.fetches.push_back(entry);
  }

  // Runs before the per-record fetches, while the record phase still matches the reference.
  fetchAsHost(road, report);

  // From here on each record draws its own trigger phase: a sample may move by up to one sample of the sine.
  const double shift = oneSampleOfSine(report);
  // Each record of channel 0 is compared with record 0's reference; record 1 carries its own
  // trigger phase, so shift is its tolerance.
  for (ViInt32 record = 0; record < kEndToEndRecords; ++record) {
    std::vector<double> data(static_cast<size_t>(n));
    ViInt32 points = 0;
    ViReal64 initialX = 0.0;
    ViReal64 increment = 0.0;
    FetchComparison entry{"TarvixSub_FetchMultiWaveform record " + std::to_string(record)};
    entry.code = road.call("TarvixSub_FetchMultiWaveform", static_cast<ViConstString>("0"), record, ViInt32{0},
                           ViInt32{n}, data.data(), &points, &initialX, &increment);
    entry.samples = points;
    entry.step = shift;
    entry.deviation = deviation(data.data(), reference, points, 1.0, 0.0);
    report.fetches.push_back(entry);
  }
  for (ViInt32 record = 0; record < kEndToEndRecords; ++record) {
    std::vector<int16_t> data(static_cast<size_t>(n));
    ViInt32 points = 0;
    ViReal64 initialX = 0.0;
    ViReal64 increment = 0.0;
    FetchComparison entry{"TarvixSub_FetchMultiBinary16Waveform record " + std::to_string(record)};
    entry.code = road.call("TarvixSub_FetchMultiBinary16Waveform", static_cast<ViConstString>("0"), record,
                           ViInt32{0}, ViInt32{n}, data.data(), &points, &initialX, &increment, &entry.gain,
                           &entry.offset);
    entry.samples = points;
    // A binary sample can also be off by one gain step, so that step is added to the tolerance.
    entry.step = shift + std::abs(entry.gain);
    entry.deviation = deviation(data.data(), reference, points, entry.gain, entry.offset);
    report.fetches.push_back(entry);
  }

  // The reads acquire again.
  {
    std::vector<double> data(2 * static_cast<size_t>(n));
    tWaveformInfo readInfo[2] = {};
    FetchComparison entry{"TarvixSub_Read"};
    // Read acquires a new record for both channels, so its phase differs from the reference by up
    // to shift as well.
    entry.code = road.call("TarvixSub_Read", both, ViReal64{kFetchTimeout}, ViInt32{n}, data.data(), readInfo);
    entry.samples = readInfo[0].actualSamples;
    entry.step = shift;
    entry.deviation = deviation(data.data(), reference, 2 * n, 1.0, 0.0);
    report.fetches.push_back(entry);

    ViInt32 points = 0;
    ViReal64 initialX = 0.0;
    ViReal64 increment = 0.0;
    FetchComparison waveform{"TarvixSub_ReadWaveform"};
    waveform.code = road.call("TarvixSub_ReadWaveform", static_cast<ViConstString>("0"), ViInt32{n}, ViInt32{-1},
                              data.data(), &points, &initialX, &increment);
    waveform.samples = points;
    waveform.step = shift;
    waveform.deviation = deviation(data.data(), reference, points, 1.0, 0.0);
    report.fetches.push_back(waveform);
  }

}

void step5Measure(Road& road, EndToEndReport& report) {
  const ViConstString channel = "0";
  // The statistics start here: a clear counts no record again that was measured before it.
  road.call("TarvixSub_ClearWaveformMeasurementStats", channel, TARVIX_VAL_FREQUENCY);
  road.call("TarvixSub_FetchMeasurement", channel, ViReal64{kFetchTimeout}, TARVIX_VAL_FREQUENCY,
            &report.frequency);
  road.call("TarvixSub_FetchMeasurement", channel, ViReal64{kFetchTimeout}, TARVIX_VAL_VOLTAGE_PEAK_TO_PEAK,
            &report.peakToPeak);

  ViInt32 size = 0;
  // The spectrum buffer is sized from this answer; a size of zero or less skips the spectrum.
  road.call("TarvixSub_ActualMeasWfmSize", TARVIX_VAL_AMPLITUDE_SPECTRUM, &size);
  if (size > 0) {
    std::vector<double> spectrum(static_cast<size_t>(size));
    tWaveformInfo info{};
    road.call("TarvixSub_FetchArrayMeasurement", channel, ViReal64{kFetchTimeout},
              TARVIX_VAL_AMPLITUDE_SPECTRUM, size, spectrum.data(), &info);
    // Clamped so a bad sample count cannot take the search past the buffer.
    const int32_t count = std::clamp(info.actualSamples, 0, size);
    // The direct-current bin is not a tone.
    const auto peak = std::max_element(spectrum.begin() + std::min(count, 1), spectrum.begin() + count);
    report.spectrumBin = info.xIncrement;
    // Bin index times bin width plus the start; peak at index 50 with 100 Hz bins and start 0
    // gives 5000 Hz.
    report.spectrumPeakFrequency = info.relativeInitialX + static_cast<double>(peak - spectrum.begin()) * info.xIncrement;
  }

  // Another record moves the device's trigger phase; a measurement that fetched again would see it.
  std::vector<double> other(static_cast<size_t>(report.recordLength > 0 ? report.recordLength : 1));
  ViInt32 points = 0;
  ViReal64 initialX = 0.0;
  ViReal64 increment = 0.0;
  road.call("TarvixSub_FetchMultiWaveform", channel, ViInt32{1}, ViInt32{0}, static_cast<ViInt32>(other.size()),
            other.data(), &points, &initialX, &increment);
  ViReal64 again = 0.0;
  road.call("TarvixSub_FetchMeasurement", channel, ViReal64{kFetchTimeout}, TARVIX_VAL_FREQUENCY, &again);
  // Exact equality: true only when the measurement did not change after the other record was
  // fetched.
  report.secondMeasurementSame = again == report.frequency;

  // From the first record: the multi-waveform fetch left the record number at the second one.
  road.call("TarvixSub_SetAttributeViInt64", static_cast<ViConstString>(""),
            ViAttr{TARVIX_ATTR_FETCH_RECORD_NUMBER}, ViInt64{0});
  road.call("TarvixSub_SetAttributeViInt64", static_cast<ViConstString>(""),
            ViAttr{TARVIX_ATTR_FETCH_NUM_RECORDS}, ViInt64{kEndToEndRecords});
  // One entry per waveform in every output; the last holds the statistics over both records, the
  // one measured above and the other.
  ViReal64 results[kEndToEndRecords] = {};
  ViReal64 mean[kEndToEndRecords] = {};
  ViReal64 stdDev[kEndToEndRecords] = {};
  ViReal64 minimum[kEndToEndRecords] = {};
  ViReal64 maximum[kEndToEndRecords] = {};
  ViInt32 count[kEndToEndRecords] = {};
  road.call("TarvixSub_FetchMeasurementStats", channel, ViReal64{kFetchTimeout}, TARVIX_VAL_FREQUENCY,
            &results[0], &mean[0], &stdDev[0], &minimum[0], &maximum[0], &count[0]);
  report.statsMean = mean[kEndToEndRecords - 1];
  report.statsCount = count[kEndToEndRecords - 1];
  // Back to one record, the value the probe for this attribute was set to, so step7Configuration
  // reads the same value as before.
  road.call("TarvixSub_SetAttributeViInt64", static_cast<ViConstString>(""),
            ViAttr{TARVIX_ATTR_FETCH_NUM_RECORDS}, ViInt64{1});
}

void step6Error(Road& road, EndToEndReport& report) {
  // Immediate source with the digital trigger type; the code is kept in the report rather than in
  // report.calls.
  report.triggerSourceCode =
      road.refused("TarvixSub_ConfigureTriggerSource", static_cast<ViConstString>("VAL_IMMEDIATE"),
                   ViInt32{TARVIX_VAL_DIGITAL_TRIGGER}, ViReal64{0.0}, ViReal64{0.0});
  report.triggerSourceElaboration = road.refusal();
  // The refused source stays desired until the trigger is configured again.
  configureTrigger(road);
}

// mkstemp replaces the X's and creates the file; its descriptor is closed and the empty file is
// left for the export to write. Returns an empty path on failure.
std::string temporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/qvdemo-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return {};
  ::close(fd);
  return path;
}

// Asks for the size first, then exports into a buffer of that size.
std::string exportToBuffer(Road& road, ViStatus& size) {
  // A zero size and null buffer ask only for the size, which comes back as a positive code.
  size = road.sizeQuery("TarvixSub_ExportAttributeConfigurationBuffer", ViInt32{0},
                        static_cast<ViChar*>(nullptr));
  if (size <= 0) return {};
  std::string document(static_cast<size_t>(size), '\0');
  road.call("TarvixSub_ExportAttributeConfigurationBuffer", size, document.data());
  // Cuts at the first NUL, so a size of 1200 holding 1199 characters and the terminator returns
  // 1199 characters.
  document.resize(document.find('\0') == std::string::npos ? document.size() : document.find('\0'));
  return document;
}

// One entry per attribute of the document, its value written as the document writes it.
std::vector<DocumentEntry> entriesOf(const std::string& document) {
  // Any malformed attribute empties the whole result, as the header's "empty when the document
  // does not parse" requires. Each value is written back compactly, so a string keeps its quotes
  // ("VAL_IMMEDIATE" stays quoted) while 0.05 stays 0.05.
  rapidjson::Document parsed;
  if (parsed.Parse(document.c_str()).HasParseError() || !parsed.IsObject()) return {};
  const rapidjson::Value& root = parsed;
  const auto attributes = root.FindMember("attributes");
  if (attributes == root.MemberEnd() || !attributes->value.IsArray()) return {};
  std::vector<DocumentEntry> entries;
  for (const rapidjson::Value& attribute : attributes->value.GetArray()) {
    if (!attribute.IsObject()) return {};
    const auto name = attribute.FindMember("name");
    const auto channel = attribute.FindMember("channel");
    const auto value = attribute.FindMember("value");
    if (name == attribute.MemberEnd() || !name->value.IsString() || channel == attribute.MemberEnd() ||
        !channel->value.IsString() || value == attribute.MemberEnd()) {
      return {};
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value->value.Accept(writer);
    entries.push_back({name->value.GetString(), channel->value.GetString(), text.GetString()});
  }
  return entries;
}

// Three round trips are checked against one snapshot: buffer import, file import, and save then
// restore. Each follows changeAll, so an attribute that fails to return shows up in the matching
// list.
void step7Configuration(Road& road, EndToEndReport& report) {
  report.document = exportToBuffer(road, report.exportSize);
  report.documentEntries = entriesOf(report.document);
  const std::vector<std::string> exported = road.readAll();

  const std::string path = temporaryFile();
  road.call("TarvixSub_ExportAttributeConfigurationFile", static_cast<ViConstString>(path.c_str()));

  road.changeAll();
  // The length passed counts the terminating NUL: document.size() + 1.
  road.call("TarvixSub_ImportAttributeConfigurationBuffer", static_cast<ViInt32>(report.document.size() + 1),
            static_cast<ViConstString>(report.document.c_str()));
  report.changedBackAfterBufferImport = road.differing(exported);

  road.changeAll();
  road.call("TarvixSub_ImportAttributeConfigurationFile", static_cast<ViConstString>(path.c_str()));
  report.changedBackAfterFileImport = road.differing(exported);
  // An empty path means mkstemp failed and the export and import were given an empty file name.
  if (!path.empty()) std::remove(path.c_str());

  road.call("TarvixSub_SaveAttributes");
  road.changeAll();
  road.call("TarvixSub_RestoreAttributes");
  report.changedBackAfterRestore = road.differing(exported);

  ViStatus size = 0;
  // A second export after the round trips; the header's withoutTimeStamp exists to compare it with
  // the first.
  report.secondDocument = exportToBuffer(road, size);
}

// Complex samples are refused by the device session's verification; the session verifies again after.
void refusedFetches(Road& road, EndToEndReport& report) {
  // At least 1, so the buffers are non-empty even when no record length was read.
  const int32_t n = std::max(report.recordLength, 1);
  const ViConstString both = "0,1";
  // Two channels of n complex pairs: 4·n doubles.
  std::vector<double> complex(4 * static_cast<size_t>(n));
  tWaveformInfo complexInfo[2] = {};
  report.complexCode = road.refused("TarvixSub_FetchComplex", both, ViReal64{kFetchTimeout}, ViInt32{n},
                                    static_cast<void*>(complex.data()), complexInfo);
  report.complexElaboration = road.refusal();
  // The same buffers go to the commit fetch; both refusals stay out of report.calls.
  report.commitFetchCode = road.refused("TarvixSub_CommitFetch", both, ViReal64{kFetchTimeout}, ViInt32{n},
                                        complex.data(), complexInfo);
  report.commitFetchElaboration = road.refusal();
}

void step8Close(Road& road, EndToEndReport& report) {
  // Taken before the close, since the direct Ivi_ reads below still need the handle.
  const ViSession vi = road.vi();
  report.closeCode = road.call("TarvixSub_IviClose");
  // Asked first: the close removes the auxiliary object's attribute, and a refused read would stay
  // the session's error.
  ViAddr object = nullptr;
  if (Ivi_AttributeIsAvailable(vi, "", kAttrImportExportObject) == 1)
    Ivi_GetAttributeViAddr(vi, "", kAttrImportExportObject, 0, &object);
  ViAddr session = nullptr;
  // Read without an availability check; a null address and a null object both count as gone.
  Ivi_GetAttributeViAddr(vi, "", kAttrSessionObject, 0, &session);
  report.auxiliaryObjectAfterClose = object != nullptr || session != nullptr;
  // An export after close must be refused; the code and text are kept in the report.
  report.exportAfterClose = road.refused("TarvixSub_ExportAttributeConfigurationBuffer", ViInt32{0},
                                         static_cast<ViChar*>(nullptr));
  report.exportAfterCloseElaboration = road.refusal();
}

}  // namespace

// The first negative code in call order; warnings and size answers are positive and skipped. The
// pointer is valid only until report.calls grows.
const PluginCall* EndToEndReport::firstError() const {
  for (const PluginCall& call : calls) {
    if (call.code < 0) return &call;
  }
  return nullptr;
}

// Drops every line holding the quoted key and ends each kept line with a newline, so it works only
// when the time stamp sits on a line of its own.
std::string withoutTimeStamp(const std::string& document) {
  std::istringstream lines(document);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"timeStamp\"") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

// Reads the hidden attribute straight through Ivi, so the read is not logged in report.calls.
void endToEndInitialized(classdriver::ClassDriver& driver, EndToEndReport& report) {
  ViAddr object = nullptr;
  Ivi_GetAttributeViAddr(driver.session(), "", kAttrImportExportObject, 0, &object);
  report.auxiliaryObjectAtInit = object != nullptr;
}

void endToEndConfigure(classdriver::ClassDriver& driver, EndToEndReport& report) {
  Road road(driver, report);
  step2Configure(road, report);
}

// step4Fetch fills the reference the other fetches need; step6Error configures the trigger again
// before step7Configuration exports the document.
void endToEndAfterAcquisition(classdriver::ClassDriver& driver, EndToEndReport& report) {
  Road road(driver, report);
  step4Fetch(road, report);
  refusedFetches(road, report);
  step5Measure(road, report);
  step6Error(road, report);
  step7Configuration(road, report);
}

// Only the plug-in's close; the driver's session handle is still read after it.
void endToEndClose(classdriver::ClassDriver& driver, EndToEndReport& report) {
  Road road(driver, report);
  step8Close(road, report);
}

}  // namespace qvdemo
