// The engine's exported functions: each logs its call and takes an injected result, then runs its
// body. A function without a body here answers qvivi::kErrorNoBody (or 0, or nothing).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <type_traits>

#include "Attributes.h"

namespace qvivi {

namespace {

// Gives a function with no working body its result: nothing for void, kErrorNoBody for a status,
// and a zero or null value for any other type.
template <class R>
R noBody() {
  if constexpr (std::is_same_v<R, void>) {
    return;
  } else if constexpr (std::is_same_v<R, ViStatus>) {
    return kErrorNoBody;
  } else {
    return R{};
  }
}

// Copies at most size-1 bytes and always writes the terminator, so "abcdef" with size 4 gives
// "abc". Every caller passes a size of at least 1.
void copyText(const std::string& text, ViChar* buffer, size_t size) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Text for the call log.
void formatOne(std::ostringstream& out, ViConstString text) {
  if (text == nullptr) {
    out << "null";
  } else {
    out << '"' << text << '"';
  }
}
// Seventeen significant digits let each double be read back exactly from the log, so 0.1 is logged
// as 0.10000000000000001.
void formatOne(std::ostringstream& out, ViReal64 value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  out << buffer;
}
// Pointers are logged as addresses and every other argument as a signed 64-bit integer, so
// booleans and enums show as plain numbers.
template <class T>
void formatOne(std::ostringstream& out, T value) {
  if constexpr (std::is_pointer_v<T>) {
    out << reinterpret_cast<const void*>(value);
  } else {
    out << static_cast<int64_t>(value);
  }
}

// The fold writes the arguments in order, separated by commas with no spaces, so (1, "CH1", 2.5)
// is logged as 1,"CH1",2.5.
template <class... Args>
std::string formatArgs(const Args&... args) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : ","), formatOne(out, args), first = false), ...);
  return out.str();
}

template <class T>
constexpr bool kIsSession = std::is_same_v<T, ViSession>;

// Only a first parameter of type ViSession counts. Other functions log session 0, and their
// refusals are not recorded on any session.
template <class First, class... Rest>
uint32_t firstSession(const First& first, const Rest&...) {
  if constexpr (kIsSession<First>) {
    return first;
  } else {
    return 0;
  }
}

// A refusal of a call on a session is that session's error information, as every refusal of the
// engine's own is; an error recorded before it stays.
void recordRefusal(uint32_t vi, ViStatus status) {
  // Handles start at 1, so session 0, an unknown handle or a disposed one records nothing here.
  // The thread's own error slot is never written by this path.
  Lock lock(state().mutex);
  if (findSession(vi) != nullptr) recordError(vi, status, "");
}

template <class T>
const void* flagOf(const T& value) {
  // Only a ViBoolean* argument counts. lastFlag keeps the last such argument in the list, so an
  // out-flag such as callerHasLock is what goes into the log record.
  if constexpr (std::is_same_v<T, ViBoolean*>) {
    return value;
  } else {
    return nullptr;
  }
}

template <class... Args>
const void* lastFlag(const Args&... args) {
  const void* flag = nullptr;
  ((flag = flagOf(args)), ...);
  return flag;
}

template <class R, class F, class... Args>
R call(qvivi_test::Call which, F&& body, const Args&... args) {
  State& s = state();
  const size_t index = static_cast<size_t>(which);
  int32_t injected = 0;
  bool logging = false;
  std::function<void()> after;
  {
    Lock lock(s.mutex);
    injected = s.everyResults[index];
    // A one-shot result overrides the standing one for this call only; the swap leaves its slot at
    // 0.
    if (s.nextResults[index] != 0) std::swap(injected, s.nextResults[index]);
    logging = s.logging;
    // The swap empties the slot, so the hook runs for one call only.
    std::swap(after, s.afterNext[index]);
  }
  // Runs with the state unlocked, so that it may call the engine.
  struct AfterCall {
    std::function<void()>& work;
    // The destructor runs after the result is made and logged, with the mutex free. The hook may
    // therefore call the engine, for example to change state between two calls.
    ~AfterCall() {
      if (work) work();
    }
  } afterCall{after};
  // Arguments are formatted before the body runs, so out-parameters show their pointer values, not
  // what the body writes through them.
  std::string text = logging ? formatArgs(args...) : std::string();
  int32_t logged = 0;
  auto record = [&] {
    if (!logging) return;
    Lock lock(s.mutex);
    s.log.push_back({which, firstSession(args...), lastFlag(args...), logged, std::move(text)});
  };
  if constexpr (std::is_same_v<R, void>) {
    // For void functions a negative injection skips the body; a positive one has no effect.
    if (injected >= 0) body();
    record();
  } else {
    R result{};
    if constexpr (std::is_same_v<R, ViStatus>) {
      if (injected < 0) {
        result = injected;
      } else {
        result = body();
        // Only a body's refusal is recorded on the session; an injected failure leaves the error
        // information as it was.
        if (result < 0) recordRefusal(firstSession(args...), result);
        if (injected > 0 && result >= 0) result = injected;
      }
      logged = result;
    } else {
      // Results that are neither void nor a status ignore injection: the body always runs and the
      // log records 0.
      result = body();
    }
    record();
    return result;
  }
}

// Inherent attributes of a new session, their option names and flags: the user chooses the
// session's options, reads what the driver and the engine say of themselves and the instrument but
// does not choose it, and no one writes the error information and the channel count.
struct Inherent {
  ViAttr id;
  const char* name;
  ViInt32 type;
  const char* option;
  // Used only for the kInherentFlags rows; kInherentOthers rows start from an empty Value.
  int64_t initial;
  ViInt32 flags;
};
// These six are the only options the option string can set, and each is parsed as a boolean. Their
// initial value applies when the option is absent, so range checking and caching start on.
constexpr Inherent kInherentFlags[] = {
    {kAttrRangeCheck, "IVI_ATTR_RANGE_CHECK", kTypeViBoolean, "RangeCheck", 1, 0},
    {kAttrQueryInstrStatus, "IVI_ATTR_QUERY_INSTRUMENT_STATUS", kTypeViBoolean, "QueryInstrStatus", 0, 0},
    {kAttrCache, "IVI_ATTR_CACHE", kTypeViBoolean, "Cache", 1, 0},
    {kAttrSimulate, "IVI_ATTR_SIMULATE", kTypeViBoolean, "Simulate", 0, 0},
    {kAttrRecordCoercions, "IVI_ATTR_RECORD_COERCIONS", kTypeViBoolean, "RecordCoercions", 0, 0},
    {kAttrInterchangeCheck, "IVI_ATTR_INTERCHANGE_CHECK", kTypeViBoolean, "InterchangeCheck", 0, 0},
};
// A null option means the option string cannot set the value. The prefix is filled from the
// session's creation argument and DriverSetup from the option string's rest.
constexpr Inherent kInherentOthers[] = {
    {kAttrDriverSetup, "IVI_ATTR_DRIVER_SETUP", kTypeViString, "DriverSetup", 0, kFlagNotUserWritable},
    {kAttrPrimaryError, "IVI_ATTR_PRIMARY_ERROR", kTypeViInt32, nullptr, 0, kFlagNotWritable},
    {kAttrSecondaryError, "IVI_ATTR_SECONDARY_ERROR", kTypeViInt32, nullptr, 0, kFlagNotWritable},
    {kAttrErrorElaboration, "IVI_ATTR_ERROR_ELABORATION", kTypeViString, nullptr, 0, kFlagNotWritable},
    {kAttrChannelCount, "IVI_ATTR_CHANNEL_COUNT", kTypeViInt32, nullptr, 0, kFlagNotWritable},
    {kAttrSpecificDriverPrefix, "IVI_ATTR_SPECIFIC_DRIVER_PREFIX", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrResourceDescriptor, "IVI_ATTR_IO_RESOURCE_DESCRIPTOR", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrLogicalName, "IVI_ATTR_LOGICAL_NAME", kTypeViString, nullptr, 0, kFlagNotUserWritable},
    {kAttrSupportedInstrumentModels, "IVI_ATTR_SUPPORTED_INSTRUMENT_MODELS", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrGroupCapabilities, "IVI_ATTR_GROUP_CAPABILITIES", kTypeViString, nullptr, 0, kFlagNotUserWritable},
    {kAttrFirmwareRevision, "IVI_ATTR_INSTRUMENT_FIRMWARE_REVISION", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrManufacturer, "IVI_ATTR_INSTRUMENT_MANUFACTURER", kTypeViString, nullptr, 0, kFlagNotUserWritable},
    {kAttrInstrumentModel, "IVI_ATTR_INSTRUMENT_MODEL", kTypeViString, nullptr, 0, kFlagNotUserWritable},
    {kAttrSpecificDriverVendor, "IVI_ATTR_SPECIFIC_DRIVER_VENDOR", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrSpecificDriverDescription, "IVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrClassSpecMajorVersion, "IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION", kTypeViInt32, nullptr,
     0, kFlagNotUserWritable},
    {kAttrClassSpecMinorVersion, "IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION", kTypeViInt32, nullptr,
     0, kFlagNotUserWritable},
    {kAttrSpecificDriverRevision, "IVI_ATTR_SPECIFIC_DRIVER_REVISION", kTypeViString, nullptr, 0,
     kFlagNotUserWritable},
    {kAttrEngineAddress, "IVI_ATTR_ENGINE_ADDRESS", kTypeViAddr, nullptr, 0, kFlagNotUserWritable},
    {kAttrEngineBoolean, "IVI_ATTR_ENGINE_BOOLEAN", kTypeViBoolean, nullptr, 0, kFlagNotUserWritable},
};

// Matching ignores case, so "TRUE" and "Vi_False" are accepted while "yes" is refused. On refusal
// `out` keeps its old value.
bool parseBoolean(const std::string& text, int64_t& out) {
  const std::string v = lower(text);
  if (v == "1" || v == "true" || v == "vi_true") {
    out = 1;
  } else if (v == "0" || v == "false" || v == "vi_false") {
    out = 0;
  } else {
    return false;
  }
  return true;
}

// "Name=Value" entries separated by commas; DriverSetup takes the rest of the text.
ViStatus parseOptions(const std::string& options, Session& se) {
  // Walks entries separated by commas. An entry without '=' is allowed only when blank, so
  // "Cache=0, ,Simulate=1" is accepted. Names are trimmed and compared without case.
  size_t start = 0;
  while (start < options.size()) {
    const size_t comma = options.find(',', start);
    std::string entry = options.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t equal = entry.find('=');
    if (equal == std::string::npos) {
      if (entry.find_first_not_of(" \t") != std::string::npos) return kErrorBadOption;
      start = comma == std::string::npos ? options.size() : comma + 1;
      continue;
    }
    std::string name = entry.substr(0, equal);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    // DriverSetup takes everything after its '=' to the end of the whole text, untrimmed and with
    // its commas, and ends parsing. So "Simulate=1,DriverSetup=A, B=2" sets "A, B=2".
    if (lower(name) == "driversetup") {
      se.attributes[kAttrDriverSetup].defaultValue.s = options.substr(start + equal + 1);
      return 0;
    }
    std::string value = entry.substr(equal + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);
    bool known = false;
    // The loop runs over every flag row, so an option repeated in the string takes its last value.
    for (const Inherent& flag : kInherentFlags) {
      if (lower(name) != lower(flag.option)) continue;
      // The parsed value goes straight into the inherent attribute's default. Options before a
      // refused one are already written, but the whole session is then dropped.
      if (!parseBoolean(value, se.attributes[flag.id].defaultValue.i)) return kErrorBadOption;
      known = true;
    }
    // An unknown name refuses the whole string.
    if (!known) return kErrorBadOption;
    start = comma == std::string::npos ? options.size() : comma + 1;
  }
  return 0;
}

bool sessionBoolean(ViSession vi, ViAttr id) {
  Value v;
  // Reads the session-wide value (null channel). Any failure, such as an unknown session, gives
  // false.
  return getAttribute<ViBoolean>(vi, nullptr, id, 0, v) == 0 && v.i != 0;
}

// Range-table entry queries, one set per value type.
template <class T>
ViStatus entryOut(IviRangeTablePtr table, ViInt32 index, T* dom, T* max, T* coerced, ViInt32* tableIndex,
                  ViString* cmdString, ViInt32* cmdValue) {
  // Index -1 is "no match" from the finders. Each output is optional, and integer types take the
  // stored double truncated toward zero.
  if (index < 0) return kErrorInvalidValue;
  const IviRangeTableEntry& e = table->rangeValues[index];
  if (dom != nullptr) *dom = static_cast<T>(e.discreteOrMinValue);
  if (max != nullptr) *max = static_cast<T>(e.maxValue);
  if (coerced != nullptr) *coerced = static_cast<T>(e.coercedValue);
  if (tableIndex != nullptr) *tableIndex = index;
  if (cmdString != nullptr) *cmdString = e.cmdString;
  if (cmdValue != nullptr) *cmdValue = e.cmdValue;
  return 0;
}

template <class Match>
ViInt32 findEntry(IviRangeTablePtr table, Match match) {
  // Only the counted entries are scanned, so nothing past the end marker or the capacity can
  // match; the first match wins.
  const ViInt32 n = countEntries(table);
  for (ViInt32 i = 0; i < n; ++i)
    if (match(table->rangeValues[i])) return i;
  return -1;
}

template <class T>
struct Entries {
  static ViStatus fromValue(T value, IviRangeTablePtr table, T* dom, T* max, T* coerced, ViInt32* index,
                            ViString* cmdString, ViInt32* cmdValue) {
    if (table == nullptr) return kErrorNullPointer;
    Lock lock(state().mutex);
    // Matches the same way as the attribute checks: exact value for discrete tables, inclusive
    // range otherwise.
    return entryOut(table, findEntryForValue(table, static_cast<double>(value)), dom, max, coerced, index,
                    cmdString, cmdValue);
  }
  static ViStatus fromString(ViConstString text, IviRangeTablePtr table, T* dom, T* max, T* coerced,
                             ViInt32* index, ViInt32* cmdValue) {
    if (table == nullptr || text == nullptr) return kErrorNullPointer;
    Lock lock(state().mutex);
    const ViInt32 i = findEntry(table, [&](const IviRangeTableEntry& e) {
      // Compares text exactly, with case; entries whose command string is null are skipped. The
      // command string is not an output here, since the caller supplied it.
      return e.cmdString != nullptr && std::strcmp(e.cmdString, text) == 0;
    });
    return entryOut(table, i, dom, max, coerced, index, nullptr, cmdValue);
  }
  static ViStatus fromIndex(ViInt32 index, IviRangeTablePtr table, T* dom, T* max, T* coerced,
                            ViString* cmdString, ViInt32* cmdValue) {
    if (table == nullptr) return kErrorNullPointer;
    Lock lock(state().mutex);
    // The index is bounded by the entry count, not the capacity, so slots at or after the end
    // marker are refused.
    if (index < 0 || index >= countEntries(table)) return kErrorInvalidValue;
    return entryOut(table, index, dom, max, coerced, nullptr, cmdString, cmdValue);
  }
  static ViStatus fromCmdValue(ViInt32 cmdValue, IviRangeTablePtr table, T* dom, T* max, T* coerced,
                               ViInt32* index, ViString* cmdString) {
    if (table == nullptr) return kErrorNullPointer;
    Lock lock(state().mutex);
    const ViInt32 i = findEntry(table, [&](const IviRangeTableEntry& e) { return e.cmdValue == cmdValue; });
    return entryOut(table, i, dom, max, coerced, index, cmdString, nullptr);
  }
  static ViStatus fromCoercedVal(T coercedValue, IviRangeTablePtr table, ViInt32* index) {
    if (table == nullptr) return kErrorNullPointer;
    Lock lock(state().mutex);
    const double v = static_cast<double>(coercedValue);
    const ViInt32 i = findEntry(table, [&](const IviRangeTableEntry& e) {
      // Coerced tables are searched in their coerced column, all others in their discrete or
      // minimum column, with exact double equality.
      return table->type == kRangeCoerced ? e.coercedValue == v : e.discreteOrMinValue == v;
    });
    return entryOut<T>(table, i, nullptr, nullptr, nullptr, index, nullptr, nullptr);
  }
};

template <class T>
ViStatus setEntry(IviRangeTablePtr table, ViInt32 index, T dom, T max, T coerced, ViConstString cmdString,
                  ViInt32 cmdValue) {
  // Writes only tables made by Ivi_RangeTableNew. The index may reach capacity-1, which is the
  // slot reserved for the end marker. The command string's pointer is stored, not copied, so its
  // text must outlive the table.
  if (table == nullptr) return kErrorNullPointer;
  Lock lock(state().mutex);
  const auto known = state().rangeTables.find(table);
  if (known == state().rangeTables.end()) return kErrorBadRangeTable;
  if (index < 0 || index >= known->second) return kErrorInvalidValue;
  table->rangeValues[index] = {static_cast<double>(dom), static_cast<double>(max),
                               static_cast<double>(coerced), const_cast<ViString>(cmdString), cmdValue};
  return 0;
}

template <class T>
ViStatus defaultCheck(ViSession vi, ViAttr id, T value) {
  Lock lock(state().mutex);
  ViStatus status = 0;
  Attribute* a = findAttribute(vi, id, status);
  if (a == nullptr) return status;
  // With no stored table every value passes; with one, the value must fall in some entry, whatever
  // the table's type. The channel argument is not consulted.
  if (a->rangeTable != nullptr && findEntryForValue(a->rangeTable, static_cast<double>(value)) < 0)
    return kErrorInvalidValue;
  return 0;
}

template <class T>
ViStatus defaultCoerce(ViSession vi, ViAttr id, T value, T* coerced) {
  if (coerced == nullptr) return kErrorNullPointer;
  Lock lock(state().mutex);
  ViStatus status = 0;
  Attribute* a = findAttribute(vi, id, status);
  if (a == nullptr) return status;
  *coerced = value;
  // Only coerced tables change the value; for other tables it passes through unchecked. With an
  // entry of 0..10 coerced to 10, a value of 7 gives 10; a value in no entry is refused.
  if (a->rangeTable != nullptr && a->rangeTable->type == kRangeCoerced) {
    const ViInt32 i = findEntryForValue(a->rangeTable, static_cast<double>(value));
    if (i < 0) return kErrorInvalidValue;
    *coerced = static_cast<T>(a->rangeTable->rangeValues[i].coercedValue);
  }
  return 0;
}

template <class In, class Out>
ViStatus getTyped(ViSession vi, ViConstString ch, ViAttr id, ViInt32 options, Out* value) {
  if (value == nullptr) return kErrorNullPointer;
  Value v;
  const ViStatus status = getAttribute<In>(vi, ch, id, options, v);
  // On failure the output is left alone. A warning status still delivers the value.
  if (status >= 0) *value = Traits<In>::get(v);
  return status;
}

// Channel and repeated-capability tables.
ViStatus addNames(ViSession vi, const char* capability, ViConstString list, bool replace) {
  // Capabilities are keyed in lower case. `replace` clears the table before the new names go in.
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  if (capability == nullptr) return kErrorNullPointer;
  auto& names = se->repCaps[lower(capability)];
  if (replace) names.clear();
  for (const std::string& name : splitList(list != nullptr ? list : "")) {
    // Names compare with case here. On a duplicate the call stops: names added before it stay, so
    // "a,b,a" on an empty table leaves {a,b} and returns kErrorBadChannelName.
    if (std::find(names.begin(), names.end(), name) != names.end()) return kErrorBadChannelName;
    names.push_back(name);
  }
  return 0;
}

ViStatus coerceName(ViSession vi, const char* capability, ViConstString name, ViConstString* coerced,
                    ViInt32* index) {
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  if (capability == nullptr) return kErrorNullPointer;
  const std::string wanted = name != nullptr ? name : "";
  const auto aliases = se->virtualNames.find(lower(capability));
  // Virtual names are tried first, and only when coerced text is asked for, so an index query sees
  // physical names only.
  if (aliases != se->virtualNames.end() && coerced != nullptr) {
    const auto alias = aliases->second.find(wanted);
    if (alias != aliases->second.end()) {
      *coerced = alias->second.c_str();
      return 0;
    }
  }
  std::vector<std::string>* names = findRepCap(*se, capability);
  if (names != nullptr) {
    const auto found = std::find(names->begin(), names->end(), wanted);
    if (found != names->end()) {
      // Returned pointers point into the session's tables and stay valid only while those tables
      // are unchanged. Indexes count from 1.
      if (coerced != nullptr) *coerced = found->c_str();
      if (index != nullptr) *index = static_cast<ViInt32>(found - names->begin()) + 1;
      return 0;
    }
  }
  // A name that is not found is recorded on the session with the capability and the name in the
  // elaboration.
  recordError(vi, kErrorBadChannelName, std::string(capability) + " name: " + wanted);
  return kErrorBadChannelName;
}

ViStatus nthName(ViSession vi, const char* capability, ViInt32 index, ViConstString* name, bool pastEndOk) {
  if (name == nullptr) return kErrorNullPointer;
  *name = nullptr;
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  if (capability == nullptr) return kErrorNullPointer;
  std::vector<std::string>* names = findRepCap(*se, capability);
  const ViInt32 count = names != nullptr ? static_cast<ViInt32>(names->size()) : 0;
  if (index >= 1 && index <= count) {
    *name = (*names)[index - 1].c_str();
    return 0;
  }
  // Indexes count from 1. With pastEndOk, an index past the end succeeds with a null name, which
  // the repeated-capability variant relies on. Index 0 or a negative index is always refused.
  return pastEndOk && index > count ? 0 : kErrorInvalidValue;
}

// Per-session recursive locks; a second thread waits.
ViStatus lockSession(ViSession vi, ViBoolean* callerHasLock) {
  State& s = state();
  Lock lock(s.mutex);
  // Locks are kept by handle number, with no session check. The wait releases the state mutex
  // while blocked, and a thread that already owns the lock enters again and raises the count.
  SessionLock& l = s.locks[vi];
  const auto me = std::this_thread::get_id();
  s.lockReleased.wait(lock, [&] { return l.count == 0 || l.owner == me; });
  l.owner = me;
  ++l.count;
  if (callerHasLock != nullptr) *callerHasLock = 1;
  return 0;
}

ViStatus unlockSession(ViSession vi, ViBoolean* callerHasLock) {
  State& s = state();
  Lock lock(s.mutex);
  SessionLock& l = s.locks[vi];
  const auto me = std::this_thread::get_id();
  // Only the owner's unlock lowers the count, and the lock is released when the count reaches 0.
  // An unlock by another thread, or of an unlocked session, changes nothing.
  if (l.count > 0 && l.owner == me && --l.count == 0) {
    l.owner = {};
    s.lockReleased.notify_all();
  }
  // Reports whether the caller still holds the lock afterwards: locking twice and unlocking once
  // gives 1.
  if (callerHasLock != nullptr) *callerHasLock = l.count > 0 && l.owner == me ? 1 : 0;
  return 0;
}

struct Message {
  ViStatus code;
  const char* text;
};
// Ivi_GetErrorMessage looks up exact codes; any other code gets a generated text.
constexpr Message kMessages[] = {
    {0, "Success."},
    {kErrorCannotLoadEngine, "Unable to load IVI Engine."},
    {kErrorMissingFunction, "A function of the IVI engine is missing."},
    {kErrorInvalidAttribute, "Attribute ID not recognized."},
    {kErrorAttrNotWritable, "Attribute is read-only."},
    {kErrorAttrNotReadable, "Attribute is write-only."},
    {kErrorNullPointer, "Null pointer passed for parameter or attribute."},
    {kErrorInvalidValue, "Invalid value for parameter or property."},
    {kErrorInvalidType, "Incorrect type for attribute."},
    {kErrorBadChannelName, "Channel name or repeated capability name not recognized."},
    {kErrorInvalidSession, "Invalid session handle."},
    {kErrorBadOption, "Invalid option or duplicate name."},
    {kErrorBadRangeTable, "Range table not made by this engine."},
    {kErrorNoBody, "Function not available in this engine."},
};

// Runs `f` on the attribute under the state lock; `f` returns a status or nothing.
template <class F>
ViStatus onAttribute(ViSession vi, ViAttr id, F&& f) {
  // The state mutex is held for the lookup and the whole of `f`. A void `f` counts as success.
  Lock lock(state().mutex);
  ViStatus status = 0;
  Attribute* a = findAttribute(vi, id, status);
  if (a == nullptr) return status;
  if constexpr (std::is_void_v<decltype(f(*a))>) {
    f(*a);
    return 0;
  } else {
    return f(*a);
  }
}

template <class T, class F>
ViStatus readField(ViSession vi, ViAttr id, T* out, F&& field) {
  // The output pointer is checked before the lock is taken.
  if (out == nullptr) return kErrorNullPointer;
  return onAttribute(vi, id, [&](Attribute& a) { *out = field(a); });
}

// Runs `f` on each instance a channel argument names.
template <class F>
ViStatus onInstances(ViSession vi, ViConstString ch, ViAttr id, bool many, F&& f, bool record = true) {
  // Each key names an instance, and `f` runs for each one under the state mutex. Because the mutex
  // is not recursive, `f` must not call into the engine. `record` false keeps refused names out of
  // the error information.
  return onAttribute(vi, id, [&](Attribute& a) {
    std::vector<std::string> keys;
    const ViStatus status = resolveInstances(vi, a, ch, many, keys, record);
    if (status == 0)
      for (const std::string& key : keys) f(a, instanceOf(a, key));
    return status;
  });
}

}  // namespace

namespace stub {
// Each engine function gets a stub with no working body. The qualified call qvivi::body::name
// finds a body declared in that namespace first and reaches the stub only through the
// using-directive when none is declared.
#define QVIVI_STUB(group, fallback, result, name, params, args) \
  inline result name params { return noBody<result>(); }
QVIVI_ENGINE_FUNCTIONS(QVIVI_STUB)
#undef QVIVI_STUB
}  // namespace stub

// Working bodies; every other name falls through to the stub.
namespace body {
using namespace stub;

ViStatus Ivi_DefaultCheckCallbackViInt32(ViSession vi, ViConstString, ViAttr id, ViInt32 value) {
  // The channel is not used, so every instance of an attribute gets the same check.
  return defaultCheck(vi, id, value);
}
ViStatus Ivi_DefaultCheckCallbackViInt64(ViSession vi, ViConstString, ViAttr id, ViInt64 value) {
  return defaultCheck(vi, id, value);
}
ViStatus Ivi_DefaultCheckCallbackViReal64(ViSession vi, ViConstString, ViAttr id, ViReal64 value) {
  return defaultCheck(vi, id, value);
}
ViStatus Ivi_DefaultCoerceCallbackViInt32(ViSession vi, ViConstString, ViAttr id, ViInt32 value,
                                          ViInt32* out) {
  return defaultCoerce(vi, id, value, out);
}
ViStatus Ivi_DefaultCoerceCallbackViInt64(ViSession vi, ViConstString, ViAttr id, ViInt64 value,
                                          ViInt64* out) {
  return defaultCoerce(vi, id, value, out);
}
ViStatus Ivi_DefaultCoerceCallbackViReal64(ViSession vi, ViConstString, ViAttr id, ViReal64 value,
                                           ViReal64* out) {
  return defaultCoerce(vi, id, value, out);
}
ViStatus Ivi_DefaultCoerceCallbackViBoolean(ViSession, ViConstString, ViAttr, ViBoolean value,
                                            ViBoolean* out) {
  // Makes any nonzero value 1 without a session lookup.
  if (out == nullptr) return kErrorNullPointer;
  *out = value != 0 ? 1 : 0;
  return 0;
}
// Does nothing and succeeds.
ViStatus Ivi_DefaultBufferedIOCallback(ViSession, ViSession) { return 0; }

ViStatus Ivi_SpecificDriverNew(ViConstString prefix, ViConstString optionString, ViSession* newVi) {
  // The session is built outside the lock and moved in only when its options parse. A refused
  // option string creates nothing and uses no handle.
  if (newVi == nullptr) return kErrorNullPointer;
  Session se;
  for (const Inherent& flag : kInherentFlags) {
    Value initial;
    initial.i = flag.initial;
    addInherent(se, flag.id, flag.name, flag.type, flag.flags, initial);
  }
  for (const Inherent& other : kInherentOthers)
    addInherent(se, other.id, other.name, other.type, other.flags, Value{});
  se.attributes[kAttrSpecificDriverPrefix].defaultValue.s = prefix != nullptr ? prefix : "";
  if (const ViStatus status = parseOptions(optionString != nullptr ? optionString : "", se); status != 0)
    return status;
  State& s = state();
  Lock lock(s.mutex);
  // Handles come from a counter starting at 1 that is never reset, so a disposed handle is not
  // given out again.
  const ViSession vi = s.nextSession++;
  s.sessions.emplace(vi, std::move(se));
  *newVi = vi;
  return 0;
}

ViStatus Ivi_Dispose(ViSession vi) {
  Lock lock(state().mutex);
  // Erasing the session drops its attributes, names and error information. Its entry in the
  // session-lock map stays.
  return state().sessions.erase(vi) != 0 ? 0 : kErrorInvalidSession;
}

ViStatus Ivi_ValidateSession(ViSession vi) {
  Lock lock(state().mutex);
  return findSession(vi) != nullptr ? 0 : kErrorInvalidSession;
}
// Available means only that the handle names a live session.
ViBoolean Ivi_SessionIsAvailable(ViSession vi) { return Ivi_ValidateSession(vi) == 0 ? 1 : 0; }
// These read the inherent booleans, so an unknown session answers false.
ViBoolean Ivi_Simulating(ViSession vi) { return sessionBoolean(vi, kAttrSimulate); }
ViBoolean Ivi_RangeChecking(ViSession vi) { return sessionBoolean(vi, kAttrRangeCheck); }
ViBoolean Ivi_QueryInstrStatus(ViSession vi) { return sessionBoolean(vi, kAttrQueryInstrStatus); }
ViBoolean Ivi_InterchangeCheck(ViSession vi) { return sessionBoolean(vi, kAttrInterchangeCheck); }

// Generates one typed callback setter, which passes the value type's code and the callback kind
// with the pointer stored as ViAddr.
#define QVIVI_SETTER(T, In, Kind)                                                                    \
  ViStatus Ivi_SetAttr##Kind##Callback##T(ViSession vi, ViAttr id, Kind##Attr##T##_CallbackPtr cb) { \
    return setCallback(vi, id, Traits<In>::code, kCallback##Kind, reinterpret_cast<ViAddr>(cb));     \
  }
// Typed attribute calls.
#define QVIVI_TYPED(T, In, RANGE_PARAMS, RANGE_ARGS)                                                        \
  ViStatus Ivi_AddAttribute##T(ViSession vi, ViAttr id, ViConstString name, In defaultValue, ViInt32 flags, \
                               ReadAttr##T##_CallbackPtr read,                                              \
                               WriteAttr##T##_CallbackPtr write RANGE_PARAMS) {                             \
    return addAttribute<In>(vi, nullptr, id, name, defaultValue, flags, reinterpret_cast<ViAddr>(read),     \
                            reinterpret_cast<ViAddr>(write) RANGE_ARGS);                                    \
  }                                                                                                         \
  ViStatus Ivi_AddRepeatedAttribute##T(ViSession vi, ViConstString repCap, ViAttr id, ViConstString name,   \
                                       In defaultValue, ViInt32 flags, ReadAttr##T##_CallbackPtr read,      \
                                       WriteAttr##T##_CallbackPtr write RANGE_PARAMS) {                     \
    if (repCap == nullptr) return kErrorNullPointer;                                                        \
    return addAttribute<In>(vi, repCap, id, name, defaultValue, flags, reinterpret_cast<ViAddr>(read),      \
                            reinterpret_cast<ViAddr>(write) RANGE_ARGS);                                    \
  }                                                                                                         \
  ViStatus Ivi_SetAttribute##T(ViSession vi, ViConstString ch, ViAttr id, ViInt32 options, In value) {      \
    return setAttribute<In>(vi, ch, id, options, value);                                                    \
  }                                                                                                         \
  ViStatus Ivi_CheckAttribute##T(ViSession vi, ViConstString ch, ViAttr id, ViInt32 options, In value) {    \
    return checkAttribute<In>(vi, ch, id, options, value);                                                  \
  }                                                                                                         \
  QVIVI_SETTER(T, In, Read)                                                                                 \
  QVIVI_SETTER(T, In, Write)                                                                                \
  QVIVI_SETTER(T, In, Check)                                                                                \
  QVIVI_SETTER(T, In, Coerce)                                                                               \
  QVIVI_SETTER(T, In, Compare)
#define QVIVI_NO_RANGE , nullptr, 0
#define QVIVI_COMMA ,
// Only ViReal64 takes a compare precision; the integer types pass a precision of 0. Types without
// range parameters pass a null table and 0. QVIVI_COMMA lets those commas sit inside one macro
// argument.
QVIVI_TYPED(ViInt32, ViInt32, QVIVI_COMMA IviRangeTablePtr table, QVIVI_COMMA table QVIVI_COMMA 0)
QVIVI_TYPED(ViInt64, ViInt64, QVIVI_COMMA IviRangeTablePtr table, QVIVI_COMMA table QVIVI_COMMA 0)
QVIVI_TYPED(ViReal64, ViReal64, QVIVI_COMMA IviRangeTablePtr table QVIVI_COMMA ViInt32 precision,
            QVIVI_COMMA table QVIVI_COMMA precision)
QVIVI_TYPED(ViString, ViConstString, , QVIVI_NO_RANGE)
QVIVI_TYPED(ViAddr, ViAddr, , QVIVI_NO_RANGE)
QVIVI_TYPED(ViSession, ViSession, , QVIVI_NO_RANGE)
QVIVI_TYPED(ViBoolean, ViBoolean, , QVIVI_NO_RANGE)
#undef QVIVI_TYPED
#undef QVIVI_SETTER
#undef QVIVI_NO_RANGE
#undef QVIVI_COMMA

#define QVIVI_GET(T, In)                                                                                \
  ViStatus Ivi_GetAttribute##T(ViSession vi, ViConstString ch, ViAttr id, ViInt32 options, In* value) { \
    return getTyped<In>(vi, ch, id, options, value);                                                    \
  }
QVIVI_GET(ViInt32, ViInt32)
QVIVI_GET(ViInt64, ViInt64)
QVIVI_GET(ViReal64, ViReal64)
QVIVI_GET(ViAddr, ViAddr)
QVIVI_GET(ViSession, ViSession)
QVIVI_GET(ViBoolean, ViBoolean)
#undef QVIVI_GET

// A short buffer gets what fits and the needed size; -1 means large enough.
ViStatus Ivi_GetAttributeViString(ViSession vi, ViConstString ch, ViAttr id, ViInt32 options,
                                  ViInt32 bufferSize, ViChar* value) {
  // Size 0 asks only for the needed size, and the buffer may then be null.
  if (bufferSize != 0 && value == nullptr) return kErrorNullPointer;
  Value v;
  const ViStatus status = getAttribute<ViConstString>(vi, ch, id, options, v);
  if (status < 0) return status;
  const auto needed = static_cast<ViInt32>(v.s.size() + 1);
  // A negative size copies the whole text with its terminator, unbounded.
  if (bufferSize < 0) {
    std::memcpy(value, v.s.c_str(), v.s.size() + 1);
    return status;
  }
  if (bufferSize > 0) copyText(v.s, value, static_cast<size_t>(bufferSize));
  // A short buffer gets what fits and the needed size: "ABCDE" with size 4 gives "ABC" and returns
  // 6, while size 6 returns the status.
  return bufferSize < needed ? needed : status;
}

ViStatus Ivi_SetValInStringCallback(ViSession vi, ViAttr, ViConstString value) {
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  // One sink per session; the attribute argument is ignored, and a later call overwrites the text.
  se->valueSink = value != nullptr ? value : "";
  se->valueSinkSet = true;
  return 0;
}

ViStatus Ivi_SetAttrRangeTableCallback(ViSession vi, ViAttr id, RangeTable_CallbackPtr cb) {
  // A range-table callback has no value type, so it is stored with type 0.
  return setCallback(vi, id, 0, kCallbackRangeTable, reinterpret_cast<ViAddr>(cb));
}
ViStatus Ivi_SetAttrCallback(ViSession vi, ViAttr id, ViInt32 type, ViInt32 kind, ViAddr cb) {
  return setCallback(vi, id, type, kind, cb);
}
ViStatus Ivi_GetAttrCallback(ViSession vi, ViAttr id, ViInt32 type, ViInt32 kind, ViAddr* cb) {
  return getCallback(vi, id, type, kind, cb);
}

ViStatus Ivi_DeleteAttribute(ViSession vi, ViAttr id) {
  // The attribute's existence is checked under the lock first, so the session exists here. The id
  // is then removed from the registration order and the attribute map.
  return onAttribute(vi, id, [&](Attribute&) {
    Session& se = *findSession(vi);
    se.order.erase(std::find(se.order.begin(), se.order.end(), id));
    se.attributes.erase(id);
  });
}

ViStatus Ivi_AddAttributeInvalidation(ViSession vi, ViAttr id, ViAttr other, ViBoolean all) {
  return onAttribute(vi, id, [&](Attribute& a) {
    ViStatus status = 0;
    // The other attribute must exist. Repeated calls add repeated entries.
    if (findAttribute(vi, other, status) != nullptr) a.invalidations.emplace_back(other, all != 0);
    return status;
  });
}

ViStatus Ivi_DeleteAttributeInvalidation(ViSession vi, ViAttr id, ViAttr other) {
  return onAttribute(vi, id, [&](Attribute& a) {
    // Removes every entry for `other`, duplicates included, and succeeds even when there is none.
    std::erase_if(a.invalidations, [&](const auto& entry) { return entry.first == other; });
  });
}

ViStatus Ivi_InvalidateAttribute(ViSession vi, ViConstString ch, ViAttr id) {
  // Accepts a list or all instances. Only the cache mark is cleared; stored values stay.
  return onInstances(vi, ch, id, true, [](Attribute&, Instance& inst) { inst.cached = false; });
}

ViStatus Ivi_InvalidateAllAttributes(ViSession vi) {
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  // Every instance of every attribute, with no name resolution.
  for (auto& [id, a] : se->attributes)
    for (auto& [key, inst] : a.instances) inst.cached = false;
  return 0;
}

ViStatus Ivi_ResetAttribute(ViSession vi, ViConstString ch, ViAttr id) {
  // The value returns to the default and the cache and set marks clear, but everSetByUser stays.
  return onInstances(vi, ch, id, true, [](Attribute& a, Instance& inst) {
    inst.value = a.defaultValue;
    inst.cached = false;
    inst.setByUser = false;
  });
}

// Each validation asks for one instance: one name of the attribute's own repeated capability, or
// none for a session-wide attribute.
ViStatus Ivi_ValidateAttrForChannel(ViSession vi, ViConstString ch, ViAttr id) {
  // A list such as "CH1,CH2" is refused here, since one instance is required.
  return onInstances(vi, ch, id, false, [](Attribute&, Instance&) {});
}
ViStatus Ivi_ValidateAttribute(ViSession vi, ViConstString ch, ViAttr id) {
  return Ivi_ValidateAttrForChannel(vi, ch, id);
}
ViStatus Ivi_ValidateAttrForRepCapName(ViSession vi, ViConstString name, ViAttr id) {
  return Ivi_ValidateAttrForChannel(vi, name, id);
}

// A question answered with a boolean leaves no error information: false for a name it cannot answer.
ViBoolean Ivi_AttributeWasSetByUser(ViSession vi, ViConstString ch, ViAttr id) {
  bool marked = false;
  // The status is discarded, so an unknown attribute, session or name simply gives false.
  onInstances(
      vi, ch, id, false, [&](Attribute&, Instance& inst) { marked = inst.setByUser; }, false);
  return marked ? 1 : 0;
}
ViBoolean Ivi_AttributeEverSetByUser(ViSession vi, ViConstString ch, ViAttr id) {
  bool marked = false;
  onInstances(
      vi, ch, id, false, [&](Attribute&, Instance& inst) { marked = inst.everSetByUser; }, false);
  return marked ? 1 : 0;
}
ViStatus Ivi_AttributeIsCached(ViSession vi, ViConstString ch, ViAttr id, ViBoolean* isCached) {
  if (isCached == nullptr) return kErrorNullPointer;
  // The output is written only on success.
  return onInstances(vi, ch, id, false, [&](Attribute&, Instance& inst) { *isCached = inst.cached ? 1 : 0; });
}
ViBoolean Ivi_AttributeIsAvailable(ViSession vi, ViConstString, ViAttr id) {
  // The channel is ignored; any attribute present in the session is available.
  return onAttribute(vi, id, [](Attribute&) {}) == 0 ? 1 : 0;
}

ViStatus Ivi_GetAttributeFlags(ViSession vi, ViAttr id, ViInt32* flags) {
  return readField(vi, id, flags, [](const Attribute& a) { return a.flags; });
}
ViStatus Ivi_SetAttributeFlags(ViSession vi, ViAttr id, ViInt32 flags) {
  return onAttribute(vi, id, [&](Attribute& a) { a.flags = flags; });
}
ViStatus Ivi_GetAttributeType(ViSession vi, ViAttr id, ViInt32* type) {
  return readField(vi, id, type, [](const Attribute& a) { return a.type; });
}
ViStatus Ivi_GetAttributeName(ViSession vi, ViAttr id, ViInt32 bufferSize, ViChar* name) {
  // The buffer size must be positive. A short buffer is truncated: a 14-character name with size
  // 10 gives 9 characters and returns 15, while size 15 returns 0.
  if (name == nullptr || bufferSize <= 0) return kErrorNullPointer;
  return onAttribute(vi, id, [&](Attribute& a) {
    copyText(a.name, name, static_cast<size_t>(bufferSize));
    return bufferSize <= static_cast<ViInt32>(a.name.size()) ? static_cast<ViInt32>(a.name.size() + 1) : 0;
  });
}
ViStatus Ivi_GetAttributeRepCapName(ViSession vi, ViAttr id, ViConstString* repCap) {
  // The pointer refers to the attribute's own storage; it is empty for a session-wide attribute.
  return readField(vi, id, repCap, [](const Attribute& a) { return a.repCap.c_str(); });
}
ViStatus Ivi_SetAttrComparePrecision(ViSession vi, ViAttr id, ViInt32 precision) {
  // Stored as given, with no range check.
  return onAttribute(vi, id, [&](Attribute& a) { a.comparePrecision = precision; });
}
ViStatus Ivi_GetAttrComparePrecision(ViSession vi, ViAttr id, ViInt32* precision) {
  return readField(vi, id, precision, [](const Attribute& a) { return a.comparePrecision; });
}
ViStatus Ivi_GetStoredRangeTablePtr(ViSession vi, ViAttr id, IviRangeTablePtr* table) {
  return readField(vi, id, table, [](const Attribute& a) { return a.rangeTable; });
}
ViStatus Ivi_SetStoredRangeTablePtr(ViSession vi, ViAttr id, IviRangeTablePtr table) {
  // The pointer is not checked against the engine's own tables; a table made elsewhere is later
  // scanned up to its end marker only.
  return onAttribute(vi, id, [&](Attribute& a) { a.rangeTable = table; });
}

ViStatus Ivi_GetNumAttributes(ViSession vi, ViInt32* count) {
  if (count == nullptr) return kErrorNullPointer;
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  *count = static_cast<ViInt32>(se->order.size());
  return 0;
}
// From 1, in registration order.
ViStatus Ivi_GetNthAttribute(ViSession vi, ViInt32 index, ViAttr* id) {
  if (id == nullptr) return kErrorNullPointer;
  Lock lock(state().mutex);
  Session* se = findSession(vi);
  if (se == nullptr) return kErrorInvalidSession;
  if (index < 1 || index > static_cast<ViInt32>(se->order.size())) return kErrorInvalidValue;
  *id = se->order[static_cast<size_t>(index - 1)];
  return 0;
}

// The range-table callback, when there is one, decides.
ViStatus Ivi_GetAttrRangeTable(ViSession vi, ViConstString ch, ViAttr id, IviRangeTablePtr* table) {
  if (table == nullptr) return kErrorNullPointer;
  ViAddr callback = nullptr;
  // The stored table is read under the lock. The callback then runs with the lock released and may
  // replace the pointer it is given.
  const ViStatus status = onAttribute(vi, id, [&](Attribute& a) {
    *table = a.rangeTable;
    callback = a.callbacks[kCallbackRangeTable];
  });
  if (status != 0 || callback == nullptr) return status;
  return reinterpret_cast<RangeTable_CallbackPtr>(callback)(vi, ch, id, table);
}

// Range tables made here carry room for their entries and an end marker in every unused slot.
ViStatus Ivi_RangeTableNew(ViSession vi, ViInt32 numEntries, ViInt32 type, ViBoolean hasMin, ViBoolean hasMax,
                           IviRangeTablePtr* table) {
  if (table == nullptr) return kErrorNullPointer;
  // A size of 0 gives a table holding only the end marker. The type must lie between discrete and
  // coerced, and the session is not used, so tables belong to the process.
  if (numEntries < 0 || numEntries > 65535 || type < kRangeDiscrete || type > kRangeCoerced)
    return kErrorInvalidValue;
  auto* made = new IviRangeTable{type, hasMin, hasMax, nullptr, new IviRangeTableEntry[numEntries + 1]};
  for (ViInt32 i = 0; i <= numEntries; ++i)
    made->rangeValues[i] = {0.0, 0.0, 0.0, QVIVI_RANGE_TABLE_END_STRING, 0};
  Lock lock(state().mutex);
  // Capacity is numEntries+1, so every slot, including the one after the last entry, starts as the
  // end marker.
  state().rangeTables[made] = numEntries + 1;
  *table = made;
  return 0;
}
// Command strings stay the caller's.
ViStatus Ivi_RangeTableFree(ViSession, IviRangeTablePtr table, ViBoolean) {
  // A null table succeeds. Only tables made here are freed, and the boolean argument is ignored.
  if (table == nullptr) return 0;
  Lock lock(state().mutex);
  if (state().rangeTables.erase(table) == 0) return kErrorBadRangeTable;
  delete[] table->rangeValues;
  delete table;
  return 0;
}
ViStatus Ivi_SetRangeTableEntry(IviRangeTablePtr table, ViInt32 index, ViReal64 dom, ViReal64 max,
                                ViReal64 coerced, ViConstString cmdString, ViInt32 cmdValue) {
  return setEntry(table, index, dom, max, coerced, cmdString, cmdValue);
}
ViStatus Ivi_SetRangeTableEntryViInt64(IviRangeTablePtr table, ViInt32 index, ViInt64 dom, ViInt64 max,
                                       ViInt64 coerced, ViConstString cmdString, ViInt32 cmdValue) {
  return setEntry(table, index, dom, max, coerced, cmdString, cmdValue);
}
ViStatus Ivi_SetRangeTableEnd(IviRangeTablePtr table, ViInt32 index) {
  // Ends the table early: a table for 5 entries ended at index 3 then counts 3 entries.
  return setEntry<ViReal64>(table, index, 0.0, 0.0, 0.0, QVIVI_RANGE_TABLE_END_STRING, 0);
}
ViStatus Ivi_GetRangeTableNumEntries(IviRangeTablePtr table, ViInt32* numEntries) {
  if (table == nullptr || numEntries == nullptr) return kErrorNullPointer;
  Lock lock(state().mutex);
  *numEntries = countEntries(table);
  return 0;
}
ViStatus Ivi_ValidateRangeTable(IviRangeTablePtr table) {
  if (table == nullptr) return kErrorNullPointer;
  // Checks only the table type; entries are not inspected, so tables made elsewhere pass too.
  return table->type >= kRangeDiscrete && table->type <= kRangeCoerced ? 0 : kErrorBadRangeTable;
}

// Generates the five lookups for each type. Integer values are compared as doubles and read back
// with truncation.
#define QVIVI_ENTRIES(T)                                                                                 \
  ViStatus Ivi_Get##T##EntryFromValue(T value, IviRangeTablePtr table, T* dom, T* max, T* coerced,       \
                                      ViInt32* index, ViString* cmdString, ViInt32* cmdValue) {          \
    return Entries<T>::fromValue(value, table, dom, max, coerced, index, cmdString, cmdValue);           \
  }                                                                                                      \
  ViStatus Ivi_Get##T##EntryFromString(ViConstString text, IviRangeTablePtr table, T* dom, T* max,       \
                                       T* coerced, ViInt32* index, ViInt32* cmdValue) {                  \
    return Entries<T>::fromString(text, table, dom, max, coerced, index, cmdValue);                      \
  }                                                                                                      \
  ViStatus Ivi_Get##T##EntryFromIndex(ViInt32 index, IviRangeTablePtr table, T* dom, T* max, T* coerced, \
                                      ViString* cmdString, ViInt32* cmdValue) {                          \
    return Entries<T>::fromIndex(index, table, dom, max, coerced, cmdString, cmdValue);                  \
  }                                                                                                      \
  ViStatus Ivi_Get##T##EntryFromCmdValue(ViInt32 cmdValue, IviRangeTablePtr table, T* dom, T* max,       \
                                         T* coerced, ViInt32* index, ViString* cmdString) {              \
    return Entries<T>::fromCmdValue(cmdValue, table, dom, max, coerced, index, cmdString);               \
  }                                                                                                      \
  ViStatus Ivi_Get##T##EntryFromCoercedVal(T coercedValue, IviRangeTablePtr table, ViInt32* index) {     \
    return Entries<T>::fromCoercedVal(coercedValue, table, index);                                       \
  }
QVIVI_ENTRIES(ViReal64)
QVIVI_ENTRIES(ViInt32)
QVIVI_ENTRIES(ViInt64)
#undef QVIVI_ENTRIES

ViStatus Ivi_CompareWithPrecision(ViInt32 precision, ViReal64 a, ViReal64 b, ViInt32* result) {
  // A positive precision gives a relative tolerance of 10^-precision of the larger magnitude: with
  // precision 3, 1000 and 1000.9 differ by 0.9, which is within 1.0009, so the result is 0. Zero
  // or negative precision needs exact equality. An unequal NaN gives 1.
  if (result == nullptr) return kErrorNullPointer;
  const bool same =
      precision <= 0 ? a == b
                     : std::fabs(a - b) <= std::pow(10.0, -precision) * std::fmax(std::fabs(a), std::fabs(b));
  *result = same ? 0 : (a < b ? -1 : 1);
  return 0;
}
ViStatus Ivi_CheckNumericRange(ViReal64 value, ViReal64 minimum, ViReal64 maximum, ViStatus errorCode) {
  // Both bounds are inclusive; NaN fails both comparisons and returns errorCode.
  return value >= minimum && value <= maximum ? 0 : errorCode;
}
// Only values up to 1 pass.
ViStatus Ivi_CheckBooleanRange(ViBoolean value, ViStatus errorCode) { return value <= 1 ? 0 : errorCode; }
ViStatus Ivi_CoerceBoolean(ViBoolean* value) {
  if (value == nullptr) return kErrorNullPointer;
  *value = *value != 0 ? 1 : 0;
  return 0;
}

ViStatus Ivi_GetStringFromTable(IviStringValueTable table, ViInt32 value, ViConstString* text) {
  if (table == nullptr || text == nullptr) return kErrorNullPointer;
  // The table ends at an entry with a null string, and the first matching value wins.
  for (; table->string != nullptr; ++table) {
    if (table->value == value) {
      *text = table->string;
      return 0;
    }
  }
  return kErrorInvalidValue;
}
ViStatus Ivi_GetValueFromTable(IviStringValueTable table, ViConstString text, ViInt32* value) {
  if (table == nullptr || text == nullptr || value == nullptr) return kErrorNullPointer;
  for (; table->string != nullptr; ++table) {
    // Text compares exactly, with case.
    if (std::strcmp(table->string, text) == 0) {
      *value = table->value;
      return 0;
    }
  }
  return kErrorInvalidValue;
}

// Channel and repeated-capability tables.
ViStatus Ivi_BuildChannelTable(ViSession vi, ViConstString list, ViBoolean, ViConstString) {
  // Replaces the whole channel table; the last two arguments are ignored. Ivi_AddToChannelTable
  // appends instead.
  return addNames(vi, "Channel", list, true);
}
ViStatus Ivi_AddToChannelTable(ViSession vi, ViConstString list) {
  return addNames(vi, "Channel", list, false);
}
ViStatus Ivi_CoerceChannelName(ViSession vi, ViConstString name, ViConstString* coerced) {
  return coerceName(vi, "Channel", name, coerced, nullptr);
}
ViStatus Ivi_GetChannelIndex(ViSession vi, ViConstString name, ViInt32* index) {
  if (index == nullptr) return kErrorNullPointer;
  return coerceName(vi, "Channel", name, nullptr, index);
}
ViStatus Ivi_GetNthChannelString(ViSession vi, ViInt32 index, ViConstString* name) {
  return nthName(vi, "Channel", index, name, false);
}
ViStatus Ivi_BuildRepCapTable(ViSession vi, ViConstString repCap, ViConstString list) {
  return addNames(vi, repCap, list, true);
}
ViStatus Ivi_AddToRepCapTable(ViSession vi, ViConstString repCap, ViConstString list) {
  return addNames(vi, repCap, list, false);
}
ViStatus Ivi_CoerceRepCapName(ViSession vi, ViConstString repCap, ViConstString name,
                              ViConstString* coerced) {
  return coerceName(vi, repCap, name, coerced, nullptr);
}
ViStatus Ivi_GetRepCapIndex(ViSession vi, ViConstString repCap, ViConstString name, ViInt32* index) {
  if (index == nullptr) return kErrorNullPointer;
  return coerceName(vi, repCap, name, nullptr, index);
}
ViStatus Ivi_GetNthRepCapName(ViSession vi, ViConstString repCap, ViInt32 index, ViConstString* name) {
  return nthName(vi, repCap, index, name, true);
}

// Error information: per session, per thread for session 0.
ViStatus Ivi_SetErrorInfo(ViSession vi, ViBoolean overwrite, ViStatus primary, ViStatus secondary,
                          ViConstString elaboration) {
  Lock lock(state().mutex);
  ErrorInfo* e = errorInfo(vi);
  if (e == nullptr) return kErrorInvalidSession;
  // Without overwrite, an existing error (negative primary) stays, but a warning is replaced.
  // Session 0 writes the calling thread's slot.
  if (overwrite == 0 && e->primary < 0) return 0;
  *e = ErrorInfo{primary, secondary, elaboration != nullptr ? elaboration : ""};
  return 0;
}
ViStatus Ivi_GetErrorInfo(ViSession vi, ViStatus* primary, ViStatus* secondary, ViChar* elaboration) {
  Lock lock(state().mutex);
  ErrorInfo* e = errorInfo(vi);
  if (e == nullptr) return kErrorInvalidSession;
  if (primary != nullptr) *primary = e->primary;
  if (secondary != nullptr) *secondary = e->secondary;
  // The elaboration buffer is taken to hold 256 bytes. Reading clears the record, so a second read
  // returns zeros.
  if (elaboration != nullptr) copyText(e->elaboration, elaboration, 256);
  *e = ErrorInfo{};
  return 0;
}
ViStatus Ivi_ClearErrorInfo(ViSession vi) {
  Lock lock(state().mutex);
  ErrorInfo* e = errorInfo(vi);
  if (e == nullptr) return kErrorInvalidSession;
  *e = ErrorInfo{};
  return 0;
}
ViStatus Ivi_GetErrorMessage(ViStatus code, ViChar* buffer) {
  if (buffer == nullptr) return kErrorNullPointer;
  for (const Message& m : kMessages) {
    if (m.code == code) {
      copyText(m.text, buffer, 256);
      return 0;
    }
  }
  // The code is printed as 32-bit hex, so -1 gives "Unknown status code 0xFFFFFFFF.".
  std::snprintf(buffer, 256, "Unknown status code 0x%08X.", static_cast<unsigned>(code));
  return 0;
}
ViStatus Ivi_ParamPositionError(ViInt32 position) {
  // Positions 1 to 8 map to consecutive codes from kErrorParameter1, so 3 gives
  // kErrorParameter1+2; any other position gives the invalid-value code.
  return position >= 1 && position <= 8 ? kErrorParameter1 + position - 1 : kErrorInvalidValue;
}

ViStatus Ivi_LockSession(ViSession vi, ViBoolean* callerHasLock) { return lockSession(vi, callerHasLock); }
ViStatus Ivi_UnlockSession(ViSession vi, ViBoolean* callerHasLock) {
  return unlockSession(vi, callerHasLock);
}

ViStatus Ivi_GetViReal64Type(ViReal64 value, ViInt32* type) {
  if (type == nullptr) return kErrorNullPointer;
  *type = std::isnan(value)   ? kReal64NaN
          : std::isinf(value) ? (value > 0 ? kReal64PlusInf : kReal64MinusInf)
                              : kReal64Normal;
  return 0;
}
// Returns pointers to shared statics, so a write through one changes the value for every caller.
// An unknown type gives null.
ViReal64* Ivi_GetPtrToSpecialViReal64Value(ViInt32 type) {
  static ViReal64 nan = std::numeric_limits<double>::quiet_NaN();
  static ViReal64 plusInf = std::numeric_limits<double>::infinity();
  static ViReal64 minusInf = -std::numeric_limits<double>::infinity();
  switch (type) {
    case kReal64NaN:
      return &nan;
    case kReal64PlusInf:
      return &plusInf;
    case kReal64MinusInf:
      return &minusInf;
    default:
      return nullptr;
  }
}

// Interchange checks are only logged.
void IviScope_InterchangeCheck(ViSession, ViConstString) {}

}  // namespace body

}  // namespace qvivi

// Strips the parentheses from the argument list so it can be passed to call as separate arguments.
#define QVIVI_UNPACK(...) __VA_ARGS__
// Every export routes through call with the Call enumerator of the same name, so logging and
// injection apply to each. The lambda captures the parameters by reference and forwards them to
// the body or stub.
#define QVIVI_EXPORT(group, fallback, result, name, params, args)                                       \
  QVIVI_API result name params {                                                                        \
    return qvivi::call<result>(                                                                         \
        qvivi_test::Call::name, [&]() -> result { return qvivi::body::name args; }, QVIVI_UNPACK args); \
  }
// Expands the export wrapper once for each engine function in the list.
QVIVI_ENGINE_FUNCTIONS(QVIVI_EXPORT)
