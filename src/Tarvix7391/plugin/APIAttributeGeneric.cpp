/*
 * Defines the typed attribute members and binds each value type to the engine's matching get, set
 * and add through the Engine trait. Save and restore walk the saved list with getValue and
 * setValue per instance; registration adds the attribute, repeated when a repeated capability is
 * set, and for real attributes then installs the check callback. The explicit instantiations at
 * the end supply the definitions the header declares extern.
 */
#include "plugin/APIAttributeGeneric.h"

#include <type_traits>

#include "plugin/HeldValues.h"

namespace tarvixcommon {

namespace {

// The engine's typed functions; kinds without a range table or compare precision drop them.
template <class T>
struct Engine;

// Integer kinds: the engine's add takes a range table but no compare precision, so the precision
// is dropped.
#define TARVIX_ENGINE_RANGED(T)                                                                          \
  template <>                                                                                            \
  struct Engine<T> {                                                                                     \
    static constexpr auto get = &Ivi_GetAttribute##T;                                                    \
    static constexpr auto set = &Ivi_SetAttribute##T;                                                    \
    static ViStatus add(ViSession vi, ViConstString repCap, ViAttr id, ViConstString name, T value,      \
                        ViInt32 flags, ReadAttr##T##_CallbackPtr read, WriteAttr##T##_CallbackPtr write, \
                        IviRangeTablePtr table, ViInt32) {                                               \
      return repCap != nullptr                                                                           \
                 ? Ivi_AddRepeatedAttribute##T(vi, repCap, id, name, value, flags, read, write, table)   \
                 : Ivi_AddAttribute##T(vi, id, name, value, flags, read, write, table);                  \
    }                                                                                                    \
  };
// Boolean, session and address kinds: the engine's add takes neither range table nor compare
// precision.
#define TARVIX_ENGINE_UNRANGED(T)                                                                        \
  template <>                                                                                            \
  struct Engine<T> {                                                                                     \
    static constexpr auto get = &Ivi_GetAttribute##T;                                                    \
    static constexpr auto set = &Ivi_SetAttribute##T;                                                    \
    static ViStatus add(ViSession vi, ViConstString repCap, ViAttr id, ViConstString name, T value,      \
                        ViInt32 flags, ReadAttr##T##_CallbackPtr read, WriteAttr##T##_CallbackPtr write, \
                        IviRangeTablePtr, ViInt32) {                                                     \
      return repCap != nullptr                                                                           \
                 ? Ivi_AddRepeatedAttribute##T(vi, repCap, id, name, value, flags, read, write)          \
                 : Ivi_AddAttribute##T(vi, id, name, value, flags, read, write);                         \
    }                                                                                                    \
  };
TARVIX_ENGINE_RANGED(ViInt32)
TARVIX_ENGINE_RANGED(ViInt64)
TARVIX_ENGINE_UNRANGED(ViBoolean)
TARVIX_ENGINE_UNRANGED(ViSession)
TARVIX_ENGINE_UNRANGED(ViAddr)
#undef TARVIX_ENGINE_RANGED
#undef TARVIX_ENGINE_UNRANGED

template <>
struct Engine<ViReal64> {
  static constexpr auto get = &Ivi_GetAttributeViReal64;
  static constexpr auto set = &Ivi_SetAttributeViReal64;
  // The real kind alone hands both the range table and the compare precision to the engine.
  static ViStatus add(ViSession vi, ViConstString repCap, ViAttr id, ViConstString name, ViReal64 value,
                      ViInt32 flags, ReadAttrViReal64_CallbackPtr read, WriteAttrViReal64_CallbackPtr write,
                      IviRangeTablePtr table, ViInt32 precision) {
    return repCap != nullptr
               ? Ivi_AddRepeatedAttributeViReal64(vi, repCap, id, name, value, flags, read, write, table,
                                                  precision)
               : Ivi_AddAttributeViReal64(vi, id, name, value, flags, read, write, table, precision);
  }
};

}  // namespace

template <class T>
ViStatus iAPIAttributeGeneric<T>::saveInstanceValues(ViInt32 optionFlags) {
  // saved_ goes to saveEach with a getter that reads each instance into its own entry with
  // optionFlags.
  return saveEach(saved_,
                  [&](ViConstString instance, T& value) { return getValue(instance, &value, optionFlags); });
}

template <class T>
ViStatus iAPIAttributeGeneric<T>::restoreInstanceValues(ViInt32 optionFlags) {
  // The mirror of the save: each saved value goes back to its instance through the virtual
  // setValue the kind supplies.
  return restoreEach(saved_,
                     [&](ViConstString instance, T value) { return setValue(instance, value, optionFlags); });
}

template <class T>
ViStatus iAPIAttributeGeneric<T>::setDefaultValue(T value) {
  // Only stored here; writeDefault later writes it through setValue.
  default_ = value;
  hasDefault_ = 1;
  return 0;
}

template <class T>
ViStatus iAPIAttributeGeneric<T>::setValueOnAllInstances(T value, ViInt32 optionFlags) {
  // forEachInstance supplies each instance name; the same value and flags go to every one.
  return forEachInstance([&](ViConstString instance) { return setValue(instance, value, optionFlags); });
}

template <class T>
ViStatus tAPIAttributeEngine<T>::getValue(ViConstString channelName, T* value, ViInt32 optionFlags) {
  // The engine takes the option flags before the value, unlike this method's order.
  return Engine<T>::get(this->vi_, channelName, this->id_, optionFlags, value);
}

template <class T>
ViStatus tAPIAttributeEngine<T>::setValue(ViConstString channelName, T value, ViInt32 optionFlags) {
  return Engine<T>::set(this->vi_, channelName, this->id_, optionFlags, value);
}

template <class T>
ViStatus tAPIAttributeEngine<T>::addToEngine(ViConstString name, T defaultValue, Read read, Write write,
                                             IviRangeTablePtr rangeTable, ViInt32 comparePrecision) {
  // Flags come from the virtual registrationFlags, so a kind such as the address attribute adds
  // bits at registration.
  return Engine<T>::add(this->vi_, this->repCap_, this->id_, name, defaultValue, this->registrationFlags(),
                        read, write, rangeTable, comparePrecision);
}

template <class T>
ViStatus tAPIAttributeEngine<T>::addWritable(ViConstString name, T defaultValue, Read read, Write write,
                                             IviRangeTablePtr rangeTable, ViInt32 comparePrecision) {
  const ViStatus added = addToEngine(name, defaultValue, read, write, rangeTable, comparePrecision);
  // if constexpr keeps the ViReal64-only check call from being compiled for the other types.
  if constexpr (std::is_same_v<T, ViReal64>) {
    // Negative statuses are errors: a failed add skips the check, a failed check replaces the
    // add's status, and a warning from the add is kept.
    if (added >= 0) {
      const ViStatus checked = Ivi_SetAttrCheckCallbackViReal64(this->vi_, this->id_, checkHeldReal);
      if (checked < 0) return checked;
    }
  }
  return added;
}

// The header declares these extern, so the member definitions for each of the six types come from
// here; another type would not link.
template class iAPIAttributeGeneric<ViInt32>;
template class iAPIAttributeGeneric<ViInt64>;
template class iAPIAttributeGeneric<ViReal64>;
template class iAPIAttributeGeneric<ViBoolean>;
template class iAPIAttributeGeneric<ViSession>;
template class iAPIAttributeGeneric<ViAddr>;
template class tAPIAttributeEngine<ViInt32>;
template class tAPIAttributeEngine<ViInt64>;
template class tAPIAttributeEngine<ViReal64>;
template class tAPIAttributeEngine<ViBoolean>;
template class tAPIAttributeEngine<ViSession>;
template class tAPIAttributeEngine<ViAddr>;

}  // namespace tarvixcommon
