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
  const char* separator = "";
  ((text += separator + shown(arguments), separator = ", "), ...);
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

    // The restore brings back every saved entry; what the later call added stays.
    row.later.run(vi_);
    const std::string changed = exported();
    const ViStatus restored = TarvixSub_RestoreAttributes(vi_);
    const std::map<std::string, std::string> saved = valuesIn(document), back = valuesIn(exported());
    if (row.restore != Restore::Either)
      EXPECT_EQ(restored == 0, row.restore == Restore::Succeeds) << elaboration();
    if (restored == 0) {
      for (const auto& [key, value] : saved) {
        const auto found = back.find(key);
        EXPECT_TRUE(found != back.end() && found->second == value) << key << " = " << value << "\n"
                                                                   << exported();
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
      // What a restore still refuses.
      {"a start before the trigger restored over a source the device does not have",
       {CALL(TarvixSub_ConfigureAcquisitionRecord, 1e-5, ViInt32{1000}, -2e-6)},
       kExternalEdge,
       Restore::Refused},
  };
  for (const Row& row : rows) roundTrip(row);
}

TEST_F(ConfigurationRoundTripTest, RandomSequences) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) roundTrip(drawn(seed));
}

}  // namespace
