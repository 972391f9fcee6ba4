// Typed attribute operations of the engine, one instance per value type.
#pragma once

#include "Engine.h"

namespace qvivi {

// The stored form and callback shapes of each value type, keyed by the type passed in calls.
template <class In>
struct Traits;

#define QVIVI_TRAITS(In, T, Code, Field)                                  \
  template <>                                                             \
  struct Traits<In> {                                                     \
    static constexpr ViInt32 code = Code;                                 \
    using Read = ReadAttr##T##_CallbackPtr;                               \
    using Write = WriteAttr##T##_CallbackPtr;                             \
    using Check = CheckAttr##T##_CallbackPtr;                             \
    using Coerce = CoerceAttr##T##_CallbackPtr;                           \
    using Compare = CompareAttr##T##_CallbackPtr;                         \
    static In get(const Value& v) { return (In)(v.Field); }               \
    static void put(Value& v, In x) { v.Field = (decltype(v.Field))(x); } \
  };
QVIVI_TRAITS(ViInt32, ViInt32, kTypeViInt32, i)
QVIVI_TRAITS(ViInt64, ViInt64, kTypeViInt64, i)
QVIVI_TRAITS(ViReal64, ViReal64, kTypeViReal64, d)
QVIVI_TRAITS(ViAddr, ViAddr, kTypeViAddr, p)
QVIVI_TRAITS(ViSession, ViSession, kTypeViSession, i)
QVIVI_TRAITS(ViBoolean, ViBoolean, kTypeViBoolean, i)
#undef QVIVI_TRAITS

template <>
struct Traits<ViConstString> {
  static constexpr ViInt32 code = kTypeViString;
  using Read = ReadAttrViString_CallbackPtr;
  using Write = WriteAttrViString_CallbackPtr;
  using Check = CheckAttrViString_CallbackPtr;
  using Coerce = CoerceAttrViString_CallbackPtr;
  using Compare = CompareAttrViString_CallbackPtr;
  static ViConstString get(const Value& v) { return v.s.c_str(); }
  static void put(Value& v, ViConstString x) { v.s = x != nullptr ? x : ""; }
};

template <class In>
ViStatus addAttribute(ViSession vi, ViConstString repCap, ViAttr id, ViConstString name, In defaultValue,
                      ViInt32 flags, ViAddr read, ViAddr write, IviRangeTablePtr rangeTable,
                      ViInt32 comparePrecision);
template <class In>
ViStatus setAttribute(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, In value);
template <class In>
ViStatus checkAttribute(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, In value);
// The value in `out` (for ViString in out.s).
template <class In>
ViStatus getAttribute(ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, Value& out);

ViStatus setCallback(ViSession vi, ViAttr id, ViInt32 type, ViInt32 kind, ViAddr callback);
ViStatus getCallback(ViSession vi, ViAttr id, ViInt32 type, ViInt32 kind, ViAddr* callback);

// Under the state lock: the attribute, or null with the status in `status`.
Attribute* findAttribute(ViSession vi, ViAttr id, ViStatus& status);
// Under the state lock: the instance names a channel argument names. `many` takes a list, "" and
// "IVI_ALL_CHANNELS" for every instance; otherwise the argument names one instance. A text of
// blanks and commas names none and is refused. The one value of a session-wide attribute, or of one
// whose capability has no instance, is named by null or "" (or "IVI_ALL_CHANNELS" with `many`)
// only. A refused name is recorded when `record` says so.
ViStatus resolveInstances(ViSession vi, const Attribute& a, ViConstString channel, bool many,
                          std::vector<std::string>& keys, bool record = true);
Instance& instanceOf(Attribute& a, const std::string& key);

}  // namespace qvivi
