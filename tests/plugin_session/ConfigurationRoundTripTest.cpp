// A configuration comes back from its document: sequences of configure operations and direct sets,
// drawn from fixed seeds or once seen to fail, each exported and saved, changed by a later call and
// restored, and imported into a fresh session.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ConfigurationSession.h"

namespace {

using namespace configurationtest;

struct Call {
  std::string text;
  std::function<ViStatus(ViSession)> run;
};

std::string shown(ViReal64 value) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}
std::string shown(ViConstString value) { return std::string("\"") + value + "\""; }
template <class T>
std::string shown(T value) {
  return std::to_string(value);
}

// A call of `operation` with the arguments after the session, shown as they are passed.
template <class... Arguments>
Call call(const char* name, ViStatus (*operation)(ViSession, Arguments...), Arguments... arguments) {
  std::string text = name;
  text += "(";
  size_t shownSoFar = 0;
  ((text += (shownSoFar++ == 0 ? "" : ", ") + shown(arguments)), ...);
  text += ")";
  return {text, [=](ViSession vi) { return operation(vi, arguments...); }};
}
#define CALL(operation, ...) call(#operation, &operation, __VA_ARGS__)

Call setReal(const char* channel, ViAttr id, ViReal64 value) {
  return call("TarvixSub_SetAttributeViReal64", &TarvixSub_SetAttributeViReal64, channel, id, value);
}
Call setInt64(ViAttr id, ViInt64 value) {
  return call("TarvixSub_SetAttributeViInt64", &TarvixSub_SetAttributeViInt64, "", id, value);
}
Call setFlag(ViAttr id, ViBoolean value) {
  return call("TarvixSub_SetAttributeViBoolean", &TarvixSub_SetAttributeViBoolean, "", id, value);
}
Call resetAttribute(const char* channel, ViAttr id) {
  return call("TarvixSub_ResetAttribute", &TarvixSub_ResetAttribute, channel, id);
}

// The draws of a seed, the same on every platform: the engine's sequence is fixed, and the values
// are made from it here rather than by the library's distributions.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}

  size_t below(size_t count) { return static_cast<size_t>(engine_() % count); }
  bool coin() { return below(2) == 1; }
  ViInt32 integer(ViInt32 low, ViInt32 high) {
    return low + static_cast<ViInt32>(below(static_cast<size_t>(high - low) + 1));
  }
  // Uniform from low to high: every digit, or as a user types it.
  ViReal64 real(ViReal64 low, ViReal64 high) {
    const ViReal64 value = low + (high - low) * (static_cast<ViReal64>(engine_()) / 4294967296.0);
    if (coin()) return value;
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.4g", value);
    return std::strtod(text, nullptr);
  }
  // Before the trigger, after it, or at it with either sign.
  ViReal64 startTime() {
    switch (below(4)) {
      case 0:
        return 0.0;
      case 1:
        return -0.0;
      case 2:
        return real(0.0, 1e-5);
      default:
        return real(-1e-3, 0.0);
    }
  }
  template <class T>
  T of(std::initializer_list<T> values) {
    return values.begin()[below(values.size())];
  }

 private:
  std::mt19937 engine_;
};

// What a user may call, with values from the documented ranges; the device need not take every
// combination.
Call anyCall(Draw& d) {
  const auto channel = [&] { return d.of<ViConstString>({"0", "1"}); };
  const auto source = [&] {
    return d.of<ViConstString>({"0", "1", "VAL_EXTERNAL", "VAL_PFI_0", "VAL_PFI_1", "VAL_SW_TRIG_FUNC"});
  };
  const auto slope = [&] { return d.of<ViInt32>({TARVIX_VAL_NEGATIVE, TARVIX_VAL_POSITIVE}); };
  const auto coupling = [&] {
    return d.of<ViInt32>({TARVIX_VAL_AC, TARVIX_VAL_DC, TARVIX_VAL_HF_REJECT, TARVIX_VAL_LF_REJECT});
  };
  const auto rate = [&] { return d.real(1e3, 1e9); };
  const auto points = [&] { return d.integer(2, 100000); };
  const auto position = [&] { return d.real(0.0, 100.0); };
  const auto timePerRecord = [&] { return d.real(1e-6, 1e-2); };
  const auto records = [&] { return d.integer(1, 10); };
  const auto level = [&] { return d.real(-1.0, 1.0); };
  const auto holdoff = [&] { return d.real(0.0, 1e-5); };
  const auto percent = [&] { return d.real(0.0, 100.0); };
  // Arguments are drawn in the order of the list, before the call is made.
  const size_t kind = d.below(22);
  switch (kind) {
    case 0: {
      const ViConstString list = d.of<ViConstString>({"0", "1", "0,1", "0-1"});
      const ViReal64 range = d.real(0.05, 10.0), offset = d.real(-1.0, 1.0);
      const ViInt32 vertical = d.of<ViInt32>({TARVIX_VAL_AC, TARVIX_VAL_DC});
      const ViReal64 probe = d.of<ViReal64>({1.0, 10.0, 100.0});
      return CALL(TarvixSub_ConfigureVertical, list, range, offset, vertical, probe, ViBoolean(d.coin()));
    }
    case 1: {
      const ViConstString on = channel();
      const ViReal64 impedance = d.of<ViReal64>({50.0, 1e6});
      return CALL(TarvixSub_ConfigureChanCharacteristics, on, impedance, d.real(1e6, 1e9));
    }
    case 2:
    case 3:
    case 4: {
      const ViReal64 r = rate();
      const ViInt32 p = points();
      const ViReal64 at = position();
      const ViInt32 n = records();
      if (kind == 2) return CALL(TarvixSub_ConfigureHorizontalTiming, r, p, at, n, ViBoolean(d.coin()));
      if (kind == 3) return CALL(TarvixSub_ConfigureMultiHorizontalRate, r, p, at, n);
      return CALL(TarvixSub_ConfigureHorizontalRate, r, p, at);
    }
    case 5: {
      const ViReal64 t = timePerRecord();
      const ViInt32 p = points();
      const ViReal64 at = position();
      return CALL(TarvixSub_ConfigureMultiHorizontal, t, p, at, records());
    }
    case 6: {
      const ViReal64 t = timePerRecord();
      const ViInt32 p = points();
      return CALL(TarvixSub_ConfigureAcquisitionRecord, t, p, d.startTime());
    }
    case 7: {
      const ViConstString s = source();
      const ViReal64 l = level();
      const ViInt32 sl = slope(), c = coupling();
      const ViReal64 h = holdoff();
      return CALL(TarvixSub_ConfigureTriggerEdge, s, l, sl, c, h, holdoff());
    }
    case 8: {
      const ViConstString s = source();
      const ViReal64 l = level(), hysteresis = d.real(0.0, 0.2);
      const ViInt32 sl = slope(), c = coupling();
      const ViReal64 h = holdoff();
      return CALL(TarvixSub_ConfigureTriggerHysteresis, s, l, hysteresis, sl, c, h, holdoff());
    }
    case 9: {
      const ViConstString s = source();
      const ViReal64 low = d.real(-1.0, 0.0), high = d.real(0.0, 1.0);
      const ViInt32 mode = d.of<ViInt32>({TARVIX_VAL_ENTERING_WINDOW, TARVIX_VAL_LEAVING_WINDOW});
      const ViInt32 c = coupling();
      const ViReal64 h = holdoff();
      return CALL(TarvixSub_ConfigureTriggerWindow, s, low, high, mode, c, h, holdoff());
    }
    case 10: {
      const ViConstString s = d.of<ViConstString>({"VAL_PFI_0", "VAL_PFI_1"});
      const ViInt32 sl = slope();
      const ViReal64 h = holdoff();
      return CALL(TarvixSub_ConfigureTriggerDigital, s, sl, h, holdoff());
    }
    case 11: {
      const ViReal64 h = holdoff();
      return CALL(TarvixSub_ConfigureTriggerSoftware, h, holdoff());
    }
    case 12:
      return CALL(TarvixSub_ConfigureNumberOfRecords, "", ViInt32{1}, ViInt64{d.integer(1, 100)});
    case 13: {
      const ViReal64 low = d.real(0.0, 30.0), mid = d.real(30.0, 70.0);
      return CALL(TarvixSub_ConfigureRefLevels, low, mid, d.real(70.0, 100.0));
    }
    case 14: {
      const ViInt32 signal = d.integer(1, 4);
      return CALL(TarvixSub_ConfigureTriggerOutput, signal, d.of<ViConstString>({"VAL_PFI_0", "VAL_PFI_1"}));
    }
    case 15:
      return setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, d.startTime());
    case 16: {
      switch (d.below(5)) {
        case 0:
          return setReal("", TARVIX_ATTR_MIN_SAMPLE_RATE, rate());
        case 1:
          return setReal("", TARVIX_ATTR_HORZ_TIME_PER_RECORD, timePerRecord());
        case 2:
          return setReal("", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, position());
        case 3:
          return setReal("", TARVIX_ATTR_TRIGGER_DELAY_TIME, holdoff());
        default:
          return setReal("", TARVIX_ATTR_TRIGGER_LEVEL, level());
      }
    }
    case 17:
      return setInt64(TARVIX_ATTR_HORZ_MIN_NUM_PTS, points());
    case 18:
      return setFlag(TARVIX_ATTR_USE_SPEC_INITIAL_X, ViBoolean(d.coin()));
    case 19: {
      const ViAttr id =
          d.of<ViAttr>({TARVIX_ATTR_MEAS_LOW_REF, TARVIX_ATTR_MEAS_MID_REF, TARVIX_ATTR_MEAS_HIGH_REF});
      return setReal("", id, percent());
    }
    case 20: {
      const ViAttr id =
          d.of<ViAttr>({TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL,
                        TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL});
      const ViConstString on = channel();
      return setReal(on, id, percent());
    }
    default: {
      const ViConstString on = channel();
      return d.coin() ? setReal(on, TARVIX_ATTR_VERTICAL_RANGE, d.real(0.05, 10.0))
                      : setReal(on, TARVIX_ATTR_VERTICAL_OFFSET, d.real(-1.0, 1.0));
    }
  }
}

enum class Restore { Succeeds, Refused, Either };

struct Row {
  std::string what;
  std::vector<Call> calls;
  // Made between the save and the restore.
  Call later;
  Restore restore = Restore::Succeeds;
};

Row drawn(uint32_t seed) {
  Draw d(seed);
  Row row{"seed " + std::to_string(seed), {}, {}, Restore::Either};
  for (ViInt32 count = d.integer(3, 20); count > 0; --count) row.calls.push_back(anyCall(d));
  row.later = anyCall(d);
  return row;
}

// Each attribute of a document with its value as the document writes it.
std::map<std::string, std::string> valuesIn(const std::string& document) {
  rapidjson::Document parsed;
  parsed.Parse<rapidjson::kParseFullPrecisionFlag>(document.c_str());
  std::map<std::string, std::string> values;
  if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("attributes")) return values;
  for (const rapidjson::Value& attribute : parsed["attributes"].GetArray()) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    attribute["value"].Accept(writer);
    values[std::to_string(attribute["id"].GetInt()) + "/" + attribute["channel"].GetString()] =
        text.GetString();
  }
  return values;
}

// Where the device's record begins, in seconds from the trigger: channel 0's first record fetched
// after an initiate, which commits; NaN when the device refuses the configuration. `dx` receives one
// sample. The channel enable and the fetch position it sets go into later documents.
double fetchedStart(ViSession vi, ViReal64& dx) {
  ViReal64 sample = 0.0, x = 0.0;
  ViInt32 actual = 0;
  if (TarvixSub_SetAttributeViBoolean(vi, "0", TARVIX_ATTR_CHANNEL_ENABLED, 1) < 0 ||
      TarvixSub_InitiateAcquisition(vi) < 0 ||
      TarvixSub_FetchMultiWaveform(vi, "0", 0, 0, 1, &sample, &actual, &x, &dx) < 0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return x;
}

// Two records that begin within one sample of each other (the simulated trigger falls anywhere in a
// sample), or that the device refuses alike.
void expectSameStart(double start, double dx, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(start)) << what << " " << start;
  } else {
    EXPECT_NEAR(start, expected, dx * (1.0 + 1e-9)) << what;
  }
}

const Call kHorizontalRate = CALL(TarvixSub_ConfigureHorizontalRate, 2e6, ViInt32{2000}, 10.0);
const Call kRefLevels = CALL(TarvixSub_ConfigureRefLevels, 20.0, 50.0, 80.0);
const Call kExternalEdge =
    CALL(TarvixSub_ConfigureTriggerEdge, "VAL_EXTERNAL", -0.187, ViInt32{1}, ViInt32{1}, 0.0, 0.0);
constexpr ViReal64 kStart = -2.0647601685462351e-07;

class ConfigurationRoundTripTest : public ConfigurationSession {
 protected:
  void roundTrip(const Row& row) {
    open();
    std::string trace = row.what + ":\n";
    for (const Call& c : row.calls) {
      char status[16] = {};
      std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(c.run(vi_)));
      trace += "  " + c.text + " -> " + status + "\n";
    }
    trace += "  later: " + row.later.text;
    SCOPED_TRACE(trace);

    // Whatever the calls left, the device need not resolve it.
    const std::string document = exported();
    ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0) << elaboration();
    const std::vector<Entry> entries = entriesOf(document);
    const std::vector<std::string> values = valuesOf(entries, true);
    // A refused import puts back what the session held.
    EXPECT_EQ(import("{"), static_cast<ViStatus>(0xBFFA87B6));
    EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
    // The document says where the record begins: the start time read from its parts, and the value
    // written to it while it stands for them, within one sample of the fetched record.
    ViReal64 dx = 0.0;
    const double start = fetchedStart(vi_, dx);
    if (!std::isnan(start)) {
      const Entry startTime{TARVIX_ATTR_ACQUISITION_START_TIME, ""};
      ViReal64 read = 0.0, kept = 0.0;
      EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", startTime.id, &read), 0);
      EXPECT_NEAR(start, read, dx * (1.0 + 1e-9));
      EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViReal64(vi_, "", startTime.id, 1, &kept), 0);
      EXPECT_NEAR(kept, read, dx * (1.0 + 1e-9));
    }

    // The restore brings back every saved entry; what the later call added stays.
    const std::map<std::string, std::string> beforeLater = valuesIn(exported());
    row.later.run(vi_);
    const std::string changed = exported();
    const ViStatus restored = TarvixSub_RestoreAttributes(vi_);
    const std::map<std::string, std::string> saved = valuesIn(document), back = valuesIn(exported());
    if (row.restore != Restore::Either) {
      EXPECT_EQ(restored == 0, row.restore == Restore::Succeeds) << elaboration();
    }
    if (restored == 0) {
      for (const auto& [key, value] : saved) {
        const auto found = back.find(key);
        EXPECT_TRUE(found != back.end() && found->second == value) << key << " = " << value << "\n"
                                                                   << exported();
      }
      // The record begins where it did when the saved entries undid everything the later call set.
      bool undone = true;
      for (const auto& [key, value] : valuesIn(changed)) {
        const auto was = beforeLater.find(key);
        if ((was == beforeLater.end() || was->second != value) && saved.count(key) == 0) undone = false;
      }
      if (undone) {
        const double restoredStart = fetchedStart(vi_, dx);
        expectSameStart(restoredStart, dx, start, "restored");
      }
    } else {
      // Only a start before the trigger over a configuration the device cannot resolve: its time per
      // record needs the configuration resolved. The session keeps what it had.
      const auto start = saved.find(std::to_string(TARVIX_ATTR_ACQUISITION_START_TIME) + "/");
      EXPECT_TRUE(start != saved.end() && std::strtod(start->second.c_str(), nullptr) < 0.0) << elaboration();
      ViReal64 rate = 0.0;
      EXPECT_LT(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
      EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(changed));
    }

    // A fresh session reads every value as the exporting one did, the device's too, and exports the
    // same document.
    open();
    ASSERT_EQ(import(document), 0) << elaboration();
    EXPECT_EQ(valuesOf(entries, true), values);
    EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
    const double importedStart = fetchedStart(vi_, dx);
    expectSameStart(importedStart, dx, start, "imported");
  }
};

TEST_F(ConfigurationRoundTripTest, SequencesOnceSeenToFail) {
  const Row rows[] = {
      {"a start time with a source the device does not have",
       {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, 0.0),
        CALL(TarvixSub_ConfigureTriggerEdge, "VAL_EXTERNAL", -0.187, ViInt32{1}, ViInt32{1}, 0.0, 0.0)},
       kHorizontalRate},
      {"a start time with a 50 ohm input at the default range",
       {CALL(TarvixSub_ConfigureAcquisitionRecord, 1e-5, ViInt32{1000}, -2e-6),
        CALL(TarvixSub_ConfigureChanCharacteristics, "0", 50.0, 20e6)},
       kRefLevels,
       Restore::Refused},
      {"a start time with a bandwidth of 4e8 Hz at 1 Mohm",
       {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, 1e-6),
        CALL(TarvixSub_ConfigureChanCharacteristics, "0", 1e6, 4e8)},
       kRefLevels},
      {"a start time alone", {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, kStart)}, kHorizontalRate},
      {"a start time after the record",
       {setReal("", TARVIX_ATTR_MIN_SAMPLE_RATE, 3213000.0), setInt64(TARVIX_ATTR_HORZ_MIN_NUM_PTS, 3213),
        setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, kStart)},
       kHorizontalRate},
      {"an acquisition record",
       {CALL(TarvixSub_ConfigureAcquisitionRecord, 0.001, ViInt32{3213}, kStart)},
       kHorizontalRate},
      {"a channel's own level after the session-wide one",
       {setReal("", TARVIX_ATTR_MEAS_LOW_REF, 16.217),
        setReal("0", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 21.867)},
       kRefLevels},
      {"a start time before the settings it makes",
       {CALL(TarvixSub_ConfigureAcquisitionRecord, 1e-5, ViInt32{9673}, -0.0),
        CALL(TarvixSub_ConfigureHorizontalRate, 1e9, ViInt32{21473}, 26.315),
        CALL(TarvixSub_ConfigureTriggerDigital, "VAL_PFI_0", ViInt32{1}, 0.0, 3e-6)},
       kHorizontalRate},
      {"a start time at the trigger with many records",
       {CALL(TarvixSub_ConfigureVertical, "0-1", 0.25, -0.086, ViInt32{1}, 100.0, ViBoolean{1}),
        setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, -0.0),
        CALL(TarvixSub_ConfigureMultiHorizontalRate, 1e6, ViInt32{30696}, 74.52, ViInt32{7})},
       kHorizontalRate},
      // A part changed after the write that set it, by a reset, a direct set or a configure
      // operation, or what the start time's write read changed: the composite no longer stands for
      // its parts, whose own entries carry the configuration.
      {"a start time whose reference position is reset",
       {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, -3e-6),
        resetAttribute("", TARVIX_ATTR_HORZ_RECORD_REF_POSITION)},
       call("TarvixSub_ConfigureTriggerImmediate", &TarvixSub_ConfigureTriggerImmediate)},
      {"a channel's own level reset under a session-wide level",
       {setReal("", TARVIX_ATTR_MEAS_LOW_REF, 20.0), setReal("1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 30.0),
        resetAttribute("1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL)},
       kRefLevels},
      {"a start time a configure operation sets again",
       {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, -1e-6),
        CALL(TarvixSub_ConfigureHorizontalRate, 1e8, ViInt32{1000}, 50.0)},
       kRefLevels},
      {"a start time whose time per record changes",
       {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, -1e-6),
        setReal("", TARVIX_ATTR_MIN_SAMPLE_RATE, 1e8)},
       kRefLevels},
      // Records the device makes longer than the points asked for.
      {"an acquisition record the device lengthens",
       {CALL(TarvixSub_ConfigureAcquisitionRecord, 7.7e-6, ViInt32{1000}, -3e-6)},
       kRefLevels},
      {"a horizontal timing the device lengthens",
       {CALL(TarvixSub_ConfigureHorizontalTiming, 1.3e8, ViInt32{1000}, 50.0, ViInt32{1}, ViBoolean{1})},
       kRefLevels},
      // What a restore still refuses.
      {"a start before the trigger restored over a source the device does not have",
       {CALL(TarvixSub_ConfigureAcquisitionRecord, 1e-5, ViInt32{1000}, -2e-6)},
       kExternalEdge,
       Restore::Refused},
  };
  for (const Row& row : rows) roundTrip(row);
}

// A self-calibration, which opens a new device session, carries the configuration over as it was: a
// start time and a session-wide level that stand for their parts stay in the document, and where a
// part was reset after them, the parts carry it.
TEST_F(ConfigurationRoundTripTest, ASelfCalibrationKeepsTheDocument) {
  const std::vector<Call> sequences[] = {
      {CALL(TarvixSub_ConfigureAcquisitionRecord, 1e-5, ViInt32{1000}, -2e-6),
       setReal("", TARVIX_ATTR_MEAS_HIGH_REF, 75.0)},
      {setReal("", TARVIX_ATTR_ACQUISITION_START_TIME, -3e-6),
       resetAttribute("", TARVIX_ATTR_HORZ_RECORD_REF_POSITION)},
      {setReal("", TARVIX_ATTR_MEAS_LOW_REF, 20.0), setReal("1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 30.0),
       resetAttribute("1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL)},
  };
  for (const auto& calls : sequences) {
    SCOPED_TRACE(calls.front().text);
    open();
    for (const Call& c : calls) ASSERT_EQ(c.run(vi_), 0) << c.text;
    const std::string document = exported();
    EXPECT_EQ(TarvixSub_CalSelfCalibrate(vi_, "", 0), 0) << elaboration();
    EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
  }
}

// A document an earlier build wrote from a trigger delay, a minimum sample rate, the points and a
// start before the trigger holds no reference position: its start time is turned into one through
// the time per record of the document's horizontal timing, as that build did, and the record begins
// where the start time says.
TEST_F(ConfigurationRoundTripTest, AnEarlierDocumentWithoutTheReferencePosition) {
  const std::string document =
      R"({"formatVersion": 1, "oldestCompatibleFormatVersion": 1, "timeStamp": "2025-11-02T10:11:12",)"
      R"( "session": {"channels": "", "optionString": "Simulate=1,RangeCheck=1,Cache=1"},)"
      R"( "generatedBy": {"name": "Tarvix7391_aux.dll", "version": "4.5.5f0"},)"
      R"( "devices": [{"modelNumber": 29585}], "attributes": [)"
      R"({"id": 1250009, "name": "TARVIX_ATTR_HORZ_MIN_NUM_PTS", "channel": "", "type": 2, "value": 1000},)"
      R"({"id": 1150009, "name": "TARVIX_ATTR_MIN_SAMPLE_RATE", "channel": "", "type": 4, "value": 1e8},)"
      R"({"id": 1250015, "name": "TARVIX_ATTR_TRIGGER_DELAY_TIME", "channel": "", "type": 4, "value": 0},)"
      R"({"id": 1250109, "name": "TARVIX_ATTR_ACQUISITION_START_TIME", "channel": "", "type": 4,)"
      R"( "value": -2e-6}]})";
  open();
  ASSERT_EQ(import(document), 0) << elaboration();
  ViReal64 position = 0.0;
  ASSERT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, &position), 0);
  EXPECT_NEAR(position, 20.0, 1e-9);
  ViReal64 dx = 0.0;
  const double start = fetchedStart(vi_, dx);
  EXPECT_NEAR(start, -2e-6, dx);
}

TEST_F(ConfigurationRoundTripTest, RandomSequences) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) roundTrip(drawn(seed));
}

}  // namespace
