// The API attribute objects' session-wide walks over 300 attributes of mixed kinds on a session
// with two channels: the reset walk's step (`resetIfNeeded`) and a save plus restore of the user's
// values, each beside the same engine calls made directly in a plain loop. Before each walk every
// other attribute is set by the user on channel 1 (outside the timing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "QvIviTestControl.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeString.h"

namespace {

using namespace tarvixcommon;

// 300 attributes with consecutive ids starting at kFirst.
constexpr int kCount = 300;
constexpr ViAttr kFirst = 1150000;
constexpr ViInt32 kUser = 1;
// Flag values handed to the engine's get and set calls: kUser for the user's writes and saves,
// kDriver for the baseline's default rewrite.
constexpr ViInt32 kDriver = 4;
constexpr const char* kChannels[] = {"0", "1"};

enum class Kind { I32, I64, R64, Bool, Str };

// The attribute's description as the constructor derived it, kept in the same order as `objects`
// so index i in both names the same attribute.
struct Entry {
  ViAttr id;
  Kind kind;
  bool perChannel;
  bool hasDefault;
};

// The engine session and the objects, with what the baseline needs to make the same calls.
struct Session {
  Session() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_BuildChannelTable(vi, "0,1", 0, nullptr);
    for (int i = 0; i < kCount; ++i) {
      // The kind cycles with i % 5, an attribute is per-channel unless i % 3 is 0, and has a
      // default when i % 4 is 0: i = 12 gives a session-wide R64 with a default.
      Entry e{kFirst + static_cast<ViAttr>(i), static_cast<Kind>(i % 5), i % 3 != 0, i % 4 == 0};
      // Naming the "Channel" capability makes the attribute per-channel; null registers it
      // session-wide.
      const char* cap = e.perChannel ? "Channel" : nullptr;
      const std::string name = "A" + std::to_string(i);
      switch (e.kind) {
        case Kind::I32: {
          auto* o = new tAPIAttributeI32(vi, e.id, cap);
          e.hasDefault ? o->registerWithDefault(name.c_str(), 3, nullptr, nullptr, nullptr)
                       : o->registerWithCallbacks(name.c_str(), nullptr, nullptr, nullptr, nullptr);
          objects.emplace_back(o);
          break;
        }
        case Kind::I64: {
          auto* o = new tAPIAttributeI64(vi, e.id, cap);
          e.hasDefault ? o->registerWithDefault(name.c_str(), 3, nullptr, nullptr, nullptr)
                       : o->registerWithCallbacks(name.c_str(), nullptr, nullptr, nullptr, nullptr);
          objects.emplace_back(o);
          break;
        }
        case Kind::R64: {
          auto* o = new tAPIAttributeR64(vi, e.id, cap);
          e.hasDefault ? o->registerWithDefault(name.c_str(), 3, nullptr, nullptr, nullptr, 0)
                       : o->registerWithCallbacks(name.c_str(), nullptr, nullptr, nullptr, nullptr, 0);
          objects.emplace_back(o);
          break;
        }
        case Kind::Bool: {
          auto* o = new tAPIAttributeBool(vi, e.id, cap);
          e.hasDefault ? o->registerWithDefault(name.c_str(), 1, nullptr, nullptr)
                       : o->registerWithCallbacks(name.c_str(), nullptr, nullptr, nullptr);
          objects.emplace_back(o);
          break;
        }
        case Kind::Str: {
          auto* o = new tAPIAttributeString(vi, e.id, cap);
          e.hasDefault ? o->registerWithDefault(name.c_str(), "three", nullptr, nullptr)
                       : o->registerWithCallbacks(name.c_str(), nullptr, nullptr, nullptr);
          objects.emplace_back(o);
          break;
        }
      }
      entries.push_back(e);
    }
  }
  ~Session() { Ivi_Dispose(vi); }

  // Every other attribute set by the user on channel 1 (or session-wide).
  void setHalfByUser() {
    // Even indices only, 150 attributes; per-channel ones are written on channel "1", session-wide
    // ones with a null channel.
    for (size_t i = 0; i < entries.size(); i += 2)
      write(entries[i], entries[i].perChannel ? "1" : nullptr, kUser, false);
  }
  // A write of a fixed value, or with `readFirst` of the value read, as a save and restore make it.
  void write(const Entry& e, ViConstString channel, ViInt32 flags, bool readFirst) {
    switch (e.kind) {
      case Kind::I32: {
        ViInt32 v = 7;
        if (readFirst) Ivi_GetAttributeViInt32(vi, channel, e.id, flags, &v);
        Ivi_SetAttributeViInt32(vi, channel, e.id, flags, v);
        break;
      }
      case Kind::I64: {
        ViInt64 v = 7;
        if (readFirst) Ivi_GetAttributeViInt64(vi, channel, e.id, flags, &v);
        Ivi_SetAttributeViInt64(vi, channel, e.id, flags, v);
        break;
      }
      case Kind::R64: {
        ViReal64 v = 7;
        if (readFirst) Ivi_GetAttributeViReal64(vi, channel, e.id, flags, &v);
        Ivi_SetAttributeViReal64(vi, channel, e.id, flags, v);
        break;
      }
      case Kind::Bool: {
        ViBoolean v = 0;
        if (readFirst) Ivi_GetAttributeViBoolean(vi, channel, e.id, flags, &v);
        Ivi_SetAttributeViBoolean(vi, channel, e.id, flags, v);
        break;
      }
      case Kind::Str: {
        ViChar v[256] = "seven";
        if (readFirst) Ivi_GetAttributeViString(vi, channel, e.id, flags, sizeof v, v);
        Ivi_SetAttributeViString(vi, channel, e.id, flags, v);
        break;
      }
    }
  }
  // A session-wide attribute is asked once; a per-channel one walks the capability's names from
  // index 1 until the lookup fails or yields null, returning true at the first instance the user
  // set.
  bool anySetByUser(const Entry& e) {
    if (!e.perChannel) return Ivi_AttributeWasSetByUser(vi, nullptr, e.id) != 0;
    for (ViInt32 index = 1;; ++index) {
      ViConstString name = nullptr;
      if (Ivi_GetNthRepCapName(vi, "Channel", index, &name) < 0 || name == nullptr) return false;
      if (Ivi_AttributeWasSetByUser(vi, name, e.id) != 0) return true;
    }
  }

  ViSession vi = 0;
  std::vector<std::unique_ptr<iAPIAttributeTypeless>> objects;
  std::vector<Entry> entries;
};

// Timing pauses while half the attributes are set by the user, so only the reset walk is measured.
void BM_ResetIfNeededWalk(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    s.setHalfByUser();
    state.ResumeTiming();
    for (auto& object : s.objects) benchmark::DoNotOptimize(object->resetIfNeeded());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResetIfNeededWalk)->Unit(benchmark::kMicrosecond);

void BM_ResetIfNeededWalkBaseline(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    s.setHalfByUser();
    state.ResumeTiming();
    // Mirrors the walk: attributes with no default and no user-set instance are skipped; the rest
    // are reset on each instance and, when they have a default, written again with the driver
    // flag.
    for (const Entry& e : s.entries) {
      ViInt32 flags = 0;
      Ivi_GetAttributeFlags(s.vi, e.id, &flags);
      if (!e.hasDefault && !s.anySetByUser(e)) continue;
      for (const char* channel : kChannels) {
        const char* instance = e.perChannel ? channel : nullptr;
        Ivi_GetAttributeFlags(s.vi, e.id, &flags);
        Ivi_ResetAttribute(s.vi, instance, e.id);
        if (e.hasDefault) s.write(e, instance, kDriver, false);
        // A session-wide attribute has one instance, so only the first pass of the channel loop
        // runs for it.
        if (!e.perChannel) break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResetIfNeededWalkBaseline)->Unit(benchmark::kMicrosecond);

void BM_SaveAndRestore(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    s.setHalfByUser();
    state.ResumeTiming();
    // Every attribute is saved before any is restored, in two separate loops.
    for (auto& object : s.objects) benchmark::DoNotOptimize(object->saveUserValues(kUser));
    for (auto& object : s.objects) benchmark::DoNotOptimize(object->restoreUserValues(kUser, 1));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SaveAndRestore)->Unit(benchmark::kMicrosecond);

// Reads every instance of the attributes the user set, then writes the values back.
void BM_SaveAndRestoreBaseline(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    state.PauseTiming();
    s.setHalfByUser();
    state.ResumeTiming();
    for (const Entry& e : s.entries) {
      // Only attributes the user set are saved and restored; per-channel ones are read and written
      // back on both channels.
      if (!s.anySetByUser(e)) continue;
      s.write(e, e.perChannel ? "0" : nullptr, kUser, true);
      if (e.perChannel) s.write(e, "1", kUser, true);
    }
    // A final set-by-user query per attribute is part of the timed work of each iteration.
    for (const Entry& e : s.entries) benchmark::DoNotOptimize(s.anySetByUser(e));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SaveAndRestoreBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
