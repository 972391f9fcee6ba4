/*
 * Keeps each session's attributes: their registration, lookup, checking, setting and getting, and
 * the callbacks attached to them. Every public entry point takes the global state mutex, finds the
 * session and attribute, and resolves a channel string into instance keys through
 * resolveInstances. Set and get pass values through optional check, coerce, compare, write and
 * read callbacks, releasing the mutex around each call and looking the session and attribute up
 * again afterwards. A successful set stores the coerced value in its instance, marks it cached
 * when caching allows, and clears the cache on the instances of attributes listed in its
 * invalidations.
 */
#include "Attributes.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace qvivi {

namespace {

// Reads a session-wide boolean such as the cache or range-check switch; a missing attribute counts
// as false, and the default applies until the empty-named instance exists.
bool sessionFlag(Session& se, ViAttr id) {
  const auto found = se.attributes.find(id);
  if (found == se.attributes.end()) return false;
  const auto inst = found->second.instances.find("");
  return inst != found->second.instances.end() ? inst->second.value.i != 0
                                               : found->second.defaultValue.i != 0;
}

// Turns a value into a double for range-table lookups; non-arithmetic types give 0.0, but callers
// use it only where kRanged holds.
template <class In>
double number(In value) {
  if constexpr (std::is_arithmetic_v<In>) {
    return static_cast<double>(value);
  } else {
    return 0.0;
  }
}

template <class In>
constexpr bool kRanged =
    std::is_same_v<In, ViInt32> || std::is_same_v<In, ViInt64> || std::is_same_v<In, ViReal64>;

// Relative comparison: with precision 3, 1000 and 1000.5 differ by 0.5, within 10^-3 * 1000.5 =
// 1.0005, so they count as equal; a precision of zero or less needs exact equality.
bool equalWithPrecision(double a, double b, ViInt32 precision) {
  if (precision <= 0) return a == b;
  return std::fabs(a - b) <= std::pow(10.0, -precision) * std::fmax(std::fabs(a), std::fabs(b));
}

// The mirrored inherent attributes read state that lives elsewhere.
bool readMirror(ViSession vi, Session& se, ViAttr id, Value& out) {
  // Answers these ids from the session's error record and channel table instead of an instance
  // value; a missing channel table reports 0 channels.
  const ErrorInfo& e = se.error;
  switch (id) {
    case kAttrPrimaryError:
      out.i = e.primary;
      return true;
    case kAttrSecondaryError:
      out.i = e.secondary;
      return true;
    case kAttrErrorElaboration:
      out.s = e.elaboration;
      return true;
    case kAttrChannelCount: {
      const auto* channels = findRepCap(se, "Channel");
      out.i = channels != nullptr ? static_cast<int64_t>(channels->size()) : 0;
      return true;
    }
    default:
      return false;
  }
}

// Gives findAttribute's status when the session or attribute is missing, and kErrorInvalidType
// when In does not match the registered type.
template <class In>
ViStatus typedAttribute(ViSession vi, ViAttr id, Attribute*& a) {
  ViStatus status = 0;
  a = findAttribute(vi, id, status);
  if (a == nullptr) return status;
  if (a->type != Traits<In>::code) return kErrorInvalidType;
  return 0;
}

// The attribute and the instances a set or check names, when the caller may write them.
template <class In>
ViStatus writableInstances(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, Attribute*& a,
                           std::vector<std::string>& keys) {
  // kFlagNotWritable blocks every caller, while kFlagNotUserWritable blocks only calls carrying
  // kOptionUser; resolution allows lists and IVI_ALL_CHANNELS.
  if (const ViStatus status = typedAttribute<In>(vi, id, a); status != 0) return status;
  if ((a->flags & kFlagNotWritable) != 0 ||
      ((a->flags & kFlagNotUserWritable) != 0 && (options & kOptionUser) != 0))
    return kErrorAttrNotWritable;
  return resolveInstances(vi, *a, channel, true, keys);
}

}  // namespace

// Takes no lock itself; each caller in this file holds the state mutex when calling it.
Attribute* findAttribute(ViSession vi, ViAttr id, ViStatus& status) {
  Session* se = findSession(vi);
  if (se == nullptr) {
    status = kErrorInvalidSession;
    return nullptr;
  }
  const auto found = se->attributes.find(id);
  if (found == se->attributes.end()) {
    status = kErrorInvalidAttribute;
    return nullptr;
  }
  return &found->second;
}

// The first use of a key creates its instance holding the attribute's default; later uses return
// the same instance unchanged.
Instance& instanceOf(Attribute& a, const std::string& key) {
  auto [it, added] = a.instances.try_emplace(key);
  if (added) it->second.value = a.defaultValue;
  return it->second;
}

// Fills keys with the instance names a channel string selects; many allows lists and
// IVI_ALL_CHANNELS, and record adds the error elaboration on refusal.
ViStatus resolveInstances(ViSession vi, const Attribute& a, ViConstString channel, bool many,
                          std::vector<std::string>& keys, bool record) {
  keys.clear();
  const std::string text = channel != nullptr ? channel : "";
  auto refuse = [&](const std::string& name) {
    if (record) recordError(vi, kErrorBadChannelName, "Channel name: " + name);
    return kErrorBadChannelName;
  };
  const bool everyInstance = many && text == "IVI_ALL_CHANNELS";
  Session* se = findSession(vi);
  const auto* names = a.repCap.empty() ? nullptr : findRepCap(*se, a.repCap);
  if (names == nullptr || names->empty()) {
    // The one value of a session-wide attribute, or of one whose capability has no instance, has
    // no name but the empty one.
    if (!text.empty() && !everyInstance) return refuse(text);
    keys.emplace_back();
    return 0;
  }
  // An empty string names every instance only when many is set; with many false, as in a get, a
  // repeated attribute needs one explicit name.
  if (text.empty() || everyInstance) {
    if (!many) return refuse(text);
    keys = *names;
    return 0;
  }
  // With many set, "CH1,CH2" gives keys CH1 and CH2; without it any list of two or more is
  // refused, and every name must be in the capability's table.
  const auto wanted = splitList(text);
  // A text that names no instance (blanks, commas) is no way to reach every one.
  if (wanted.size() != 1 && (!many || wanted.empty())) return refuse(text);
  for (const std::string& name : wanted) {
    if (std::find(names->begin(), names->end(), name) == names->end()) return refuse(name);
    keys.push_back(name);
  }
  return 0;
}

// Registers a typed attribute once per id; a duplicate id gives kErrorBadOption and an unknown
// capability kErrorBadChannelName, before anything is stored.
template <class In>
ViStatus addAttribute(ViSession vi, ViConstString repCap, ViAttr id, ViConstString name, In defaultValue,
                      ViInt32 flags, ViAddr read, ViAddr write, IviRangeTablePtr rangeTable,
                      ViInt32 comparePrecision) {
  State& s = state();
  Lock lock(s.mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  if (name == nullptr) return kErrorNullPointer;
  if (se->attributes.count(id) != 0) return kErrorBadOption;
  std::string cap = repCap != nullptr ? repCap : "";
  // Multi-channel attributes are repeated over the channel table.
  if (cap.empty() && (flags & 0x400) != 0) cap = "Channel";
  if (!cap.empty() && findRepCap(*se, cap) == nullptr) return kErrorBadChannelName;
  Attribute& a = se->attributes[id];
  a.id = id;
  a.name = name;
  a.type = Traits<In>::code;
  a.flags = flags;
  Traits<In>::put(a.defaultValue, defaultValue);
  a.callbacks[kCallbackRead] = read;
  a.callbacks[kCallbackWrite] = write;
  a.rangeTable = rangeTable;
  a.comparePrecision = comparePrecision;
  a.repCap = cap;
  // order keeps the ids in the order they were added.
  se->order.push_back(id);
  return 0;
}

template <class In>
ViStatus checkValue(Lock& lock, ViSession vi, const std::string& channel, ViAttr id, In value, ViAddr check,
                    IviRangeTablePtr table) {
  // A check callback, when present, replaces the range-table test; the mutex is released so code
  // in the callback can take it.
  if (check != nullptr) {
    lock.unlock();
    const ViStatus status =
        reinterpret_cast<typename Traits<In>::Check>(check)(vi, channel.c_str(), id, value);
    lock.lock();
    return status;
  }
  // Only ViInt32, ViInt64 and ViReal64 values are tested against a range table; a value with no
  // matching entry is kErrorInvalidValue.
  if constexpr (kRanged<In>) {
    if (table != nullptr && findEntryForValue(table, number(value)) < 0) return kErrorInvalidValue;
  }
  return 0;
}

// Tests a value against every selected instance without storing it; the first negative status
// stops the loop, and positive warnings are dropped.
template <class In>
ViStatus checkAttribute(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, In value) {
  State& s = state();
  Lock lock(s.mutex);
  Attribute* a = nullptr;
  std::vector<std::string> keys;
  if (const ViStatus status = writableInstances<In>(vi, channel, id, options, a, keys); status != 0)
    return status;
  const ViAddr check = a->callbacks[kCallbackCheck];
  const IviRangeTablePtr table = a->rangeTable;
  for (const std::string& key : keys) {
    if (const ViStatus status = checkValue<In>(lock, vi, key, id, value, check, table); status < 0)
      return status;
  }
  return 0;
}

template <class In>
ViStatus setAttribute(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, In value) {
  State& s = state();
  Lock lock(s.mutex);
  Attribute* a = nullptr;
  std::vector<std::string> keys;
  if (const ViStatus status = writableInstances<In>(vi, channel, id, options, a, keys); status != 0)
    return status;
  // writableInstances has just found the session, so this lookup succeeds.
  Session& se = *findSession(vi);
  const bool cacheOn = sessionFlag(se, kAttrCache);
  const bool rangeOn = sessionFlag(se, kAttrRangeCheck);
  const bool cacheable = cacheOn && (a->flags & kFlagNeverCache) == 0;
  const auto callbacks = a->callbacks;
  const IviRangeTablePtr table = a->rangeTable;
  const ViInt32 precision = a->comparePrecision;
  ViStatus warning = 0;
  for (const std::string& key : keys) {
    // Range checking happens only while the session's range-check switch is on.
    if (rangeOn) {
      const ViStatus status = checkValue<In>(lock, vi, key, id, value, callbacks[kCallbackCheck], table);
      if (status < 0) return status;
    }
    Value coerced;
    Traits<In>::put(coerced, value);
    // A coerce callback takes precedence; otherwise a coerced range table replaces the value with
    // the matching entry's coercedValue, and a value with no entry passes unchanged.
    if (callbacks[kCallbackCoerce] != nullptr) {
      In out = value;
      lock.unlock();
      const ViStatus status = reinterpret_cast<typename Traits<In>::Coerce>(callbacks[kCallbackCoerce])(
          vi, key.c_str(), id, value, &out);
      lock.lock();
      if (status < 0) return status;
      Traits<In>::put(coerced, out);
    } else if constexpr (kRanged<In>) {
      if (table != nullptr && table->type == kRangeCoerced) {
        const ViInt32 index = findEntryForValue(table, number(value));
        if (index >= 0) Traits<In>::put(coerced, static_cast<In>(table->rangeValues[index].coercedValue));
      }
    }
    // The attribute may have gone while a callback ran.
    if (typedAttribute<In>(vi, id, a) != 0) return kErrorInvalidAttribute;
    Instance& inst = instanceOf(*a, key);
    bool same = false;
    // The comparison with the cached value only runs when caching applies and the instance holds a
    // cached value; a failing compare callback counts as different.
    if (cacheable && inst.cached) {
      if (callbacks[kCallbackCompare] != nullptr) {
        const Value cached = inst.value;
        ViInt32 result = 1;
        lock.unlock();
        const ViStatus status = reinterpret_cast<typename Traits<In>::Compare>(callbacks[kCallbackCompare])(
            vi, key.c_str(), id, Traits<In>::get(coerced), Traits<In>::get(cached), &result);
        lock.lock();
        same = status >= 0 && result == 0;
      } else if constexpr (std::is_same_v<In, ViReal64>) {
        same = equalWithPrecision(inst.value.d, coerced.d, precision);
      } else if constexpr (std::is_same_v<In, ViConstString>) {
        same = inst.value.s == coerced.s;
      } else {
        same = Traits<In>::get(inst.value) == Traits<In>::get(coerced);
      }
    }
    // The write callback is skipped when the new value equals the cached one, so repeated sets of
    // the same value reach the device once.
    if (!same && callbacks[kCallbackWrite] != nullptr) {
      lock.unlock();
      const ViStatus status = reinterpret_cast<typename Traits<In>::Write>(callbacks[kCallbackWrite])(
          vi, 0, key.c_str(), id, Traits<In>::get(coerced));
      lock.lock();
      if (status < 0) return status;
      // Keeps the first positive status from any instance's write and returns it after all
      // instances are stored.
      if (status > 0 && warning == 0) warning = status;
    }
    // The lookup is repeated because the write callback ran unlocked and the earlier pointer and
    // reference may no longer be valid.
    if (typedAttribute<In>(vi, id, a) != 0) return kErrorInvalidAttribute;
    Instance& stored = instanceOf(*a, key);
    stored.value = coerced;
    stored.cached = cacheable;
    // Every set is the user's unless the driver says it is its own.
    if ((options & kOptionDriver) == 0) {
      stored.setByUser = true;
      stored.everSetByUser = true;
    }
    // Looked up again because callbacks ran while the mutex was free.
    Session& now = *findSession(vi);
    // Each entry names an attribute whose cache this set clears: every instance when all is set or
    // that attribute is session-wide, otherwise only the instance with the same key, so setting
    // CH1 clears only CH1 of a repeated attribute.
    for (const auto& [other, all] : a->invalidations) {
      const auto found = now.attributes.find(other);
      if (found == now.attributes.end()) continue;
      for (auto& [otherKey, otherInst] : found->second.instances)
        if (all || otherKey == key || found->second.repCap.empty()) otherInst.cached = false;
    }
  }
  return warning;
}

// Reads one instance; resolution with many false guarantees exactly one key, and the mirrored ids
// skip caching and callbacks entirely.
template <class In>
ViStatus getAttribute(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, Value& out) {
  State& s = state();
  Lock lock(s.mutex);
  Attribute* a = nullptr;
  if (const ViStatus status = typedAttribute<In>(vi, id, a); status != 0) return status;
  if ((a->flags & kFlagNotUserReadable) != 0 && (options & kOptionUser) != 0) return kErrorAttrNotReadable;
  std::vector<std::string> keys;
  if (const ViStatus status = resolveInstances(vi, *a, channel, false, keys); status != 0) return status;
  Session* se = findSession(vi);
  if (readMirror(vi, *se, id, out)) return 0;
  const std::string& key = keys.front();
  const bool cacheable = sessionFlag(*se, kAttrCache) && (a->flags & kFlagNeverCache) == 0;
  Instance& inst = instanceOf(*a, key);
  const ViAddr read = a->callbacks[kCallbackRead];
  // A cached value, or any attribute without a read callback, returns the stored value, which is
  // the default if nothing was ever set.
  if ((cacheable && inst.cached) || read == nullptr) {
    out = inst.value;
    return 0;
  }
  Value value = inst.value;
  ViStatus status = 0;
  if constexpr (std::is_same_v<In, ViConstString>) {
    // The string read callback receives the cached text; a new value is taken only if valueSinkSet
    // becomes true during the call, otherwise the cached string is kept.
    se->valueSinkSet = false;
    const std::string cacheValue = value.s;
    lock.unlock();
    status = reinterpret_cast<ReadAttrViString_CallbackPtr>(read)(vi, 0, key.c_str(), id, cacheValue.c_str());
    lock.lock();
    se = findSession(vi);
    if (se == nullptr) return kErrorInvalidSession;
    if (se->valueSinkSet) value.s = se->valueSink;
  } else {
    In got = Traits<In>::get(value);
    lock.unlock();
    status = reinterpret_cast<typename Traits<In>::Read>(read)(vi, 0, key.c_str(), id, &got);
    lock.lock();
    Traits<In>::put(value, got);
  }
  // A failed read leaves the stored instance untouched; success stores the value and marks it
  // cached only when caching applies.
  if (status < 0) return status;
  if (typedAttribute<In>(vi, id, a) != 0) return kErrorInvalidAttribute;
  Instance& stored = instanceOf(*a, key);
  stored.value = value;
  stored.cached = cacheable;
  out = value;
  return status;
}

// Replaces one callback slot; kind must lie between kCallbackRead and kCallbackRangeTable, and a
// type of 0 matches any attribute type.
ViStatus setCallback(ViSession vi, ViAttr id, ViInt32 type, ViInt32 kind, ViAddr callback) {
  State& s = state();
  Lock lock(s.mutex);
  ViStatus status = 0;
  Attribute* a = findAttribute(vi, id, status);
  if (a == nullptr) return status;
  if (kind < kCallbackRead || kind > kCallbackRangeTable) return kErrorInvalidValue;
  if (type != 0 && type != a->type) return kErrorInvalidType;
  a->callbacks[kind] = callback;
  return 0;
}

// Same checks as setCallback; the output pointer is checked before any lock or lookup.
ViStatus getCallback(ViSession vi, ViAttr id, ViInt32 type, ViInt32 kind, ViAddr* callback) {
  if (callback == nullptr) return kErrorNullPointer;
  State& s = state();
  Lock lock(s.mutex);
  ViStatus status = 0;
  Attribute* a = findAttribute(vi, id, status);
  if (a == nullptr) return status;
  if (kind < kCallbackRead || kind > kCallbackRangeTable) return kErrorInvalidValue;
  if (type != 0 && type != a->type) return kErrorInvalidType;
  *callback = a->callbacks[kind];
  return 0;
}

// Emits the four typed entry points for each attribute type below, so other files can call them
// without seeing the template bodies.
#define QVIVI_INSTANTIATE(In)                                                                              \
  template ViStatus addAttribute<In>(ViSession, ViConstString, ViAttr, ViConstString, In, ViInt32, ViAddr, \
                                     ViAddr, IviRangeTablePtr, ViInt32);                                   \
  template ViStatus setAttribute<In>(ViSession, ViConstString, ViAttr, ViInt32, In);                       \
  template ViStatus checkAttribute<In>(ViSession, ViConstString, ViAttr, ViInt32, In);                     \
  template ViStatus getAttribute<In>(ViSession, ViConstString, ViAttr, ViInt32, Value&);
// Seven value types are supported; any other In fails to link.
QVIVI_INSTANTIATE(ViInt32)
QVIVI_INSTANTIATE(ViInt64)
QVIVI_INSTANTIATE(ViReal64)
QVIVI_INSTANTIATE(ViConstString)
QVIVI_INSTANTIATE(ViAddr)
QVIVI_INSTANTIATE(ViSession)
QVIVI_INSTANTIATE(ViBoolean)
#undef QVIVI_INSTANTIATE

}  // namespace qvivi
