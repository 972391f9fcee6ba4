// The API attribute objects of the numeric, boolean, session and address attributes: one typed
// default and list of saved values, the engine's typed get and set, and registration with the
// engine under the attribute's public name.
#pragma once

#include <vector>

#include "plugin/APIAttributeTypeless.h"

namespace tarvixcommon {

// Holds one typed default and a list of saved values; getValue and setValue are left to
// subclasses, and the save, restore, reset and all-instances walks are built on them.
template <class T>
class iAPIAttributeGeneric : public iAPIAttributeTypeless {
 public:
  using iAPIAttributeTypeless::iAPIAttributeTypeless;

  ViStatus saveInstanceValues(ViInt32 optionFlags) override;
  ViStatus restoreInstanceValues(ViInt32 optionFlags) override;
  // 1 when nothing is saved, 0 otherwise, in the engine's boolean form.
  ViBoolean hasNoSavedValues() override { return saved_.empty() ? 1 : 0; }
  // The value a reset writes back from now on.
  virtual ViStatus setDefaultValue(T value);
  virtual ViStatus getValue(ViConstString channelName, T* value, ViInt32 optionFlags) = 0;
  // Writes one instance; tAPIAttributeComposite::writeAs passes a null channel name.
  virtual ViStatus setValue(ViConstString channelName, T value, ViInt32 optionFlags) = 0;
  // Overridable; the base writes the value to each instance in turn.
  virtual ViStatus setValueOnAllInstances(T value, ViInt32 optionFlags);

 protected:
  // A reset writes default_ through the virtual setValue, the same road a user write of that value
  // takes.
  ViStatus writeDefault(ViConstString channelName, ViInt32 optionFlags) override {
    return setValue(channelName, default_, optionFlags);
  }
  void clearSavedList() override { saved_.clear(); }

  // Value-initialised: zero, false or null until setDefaultValue runs.
  T default_{};
  // Filled by saveInstanceValues and read back by restoreInstanceValues; clearSavedList empties
  // it, which hasNoSavedValues then reports.
  std::vector<T> saved_;
};

// The engine's callback shapes of a value type.
template <class T>
struct tEngineAttribute;
// Maps each value type to the engine's read and write callback pointer types, so the classes below
// name them once.
#define TARVIX_ENGINE_ATTRIBUTE(T)            \
  template <>                                 \
  struct tEngineAttribute<T> {                \
    using Read = ReadAttr##T##_CallbackPtr;   \
    using Write = WriteAttr##T##_CallbackPtr; \
  };
TARVIX_ENGINE_ATTRIBUTE(ViInt32)
TARVIX_ENGINE_ATTRIBUTE(ViInt64)
TARVIX_ENGINE_ATTRIBUTE(ViReal64)
TARVIX_ENGINE_ATTRIBUTE(ViBoolean)
TARVIX_ENGINE_ATTRIBUTE(ViSession)
TARVIX_ENGINE_ATTRIBUTE(ViAddr)
#undef TARVIX_ENGINE_ATTRIBUTE

// getValue and setValue through the engine, and the registration steps the kinds share.
template <class T>
class tAPIAttributeEngine : public iAPIAttributeGeneric<T> {
 public:
  using Read = typename tEngineAttribute<T>::Read;
  using Write = typename tEngineAttribute<T>::Write;
  using iAPIAttributeGeneric<T>::iAPIAttributeGeneric;

  ViStatus getValue(ViConstString channelName, T* value, ViInt32 optionFlags) override;
  ViStatus setValue(ViConstString channelName, T value, ViInt32 optionFlags) override;

 protected:
  // The engine's add, repeated when the object has a repeated capability. Kinds without a range
  // table or compare precision ignore them.
  ViStatus addToEngine(ViConstString name, T defaultValue, Read read, Write write,
                       IviRangeTablePtr rangeTable, ViInt32 comparePrecision);
  // The add of an attribute the user writes, whose engine check then refuses a value no setting can
  // hold as its set does.
  ViStatus addWritable(ViConstString name, T defaultValue, Read read, Write write,
                       IviRangeTablePtr rangeTable, ViInt32 comparePrecision);
  // Registers with engine default T{} and the reset callback; default_ is left unchanged.
  ViStatus registerCallbacks(ViConstString name, Read read, Write write, tAttributeResetCallback reset,
                             IviRangeTablePtr rangeTable = nullptr, ViInt32 comparePrecision = 0) {
    this->setResetCallback(reset);
    return addWritable(name, T{}, read, write, rangeTable, comparePrecision);
  }
  // setDefaultValue runs first and is virtual, so the engine's starting value, default_ and any
  // override's record of it, such as the composite's requested value, agree from registration on.
  ViStatus registerDefault(ViConstString name, T value, Read read, Write write,
                           IviRangeTablePtr rangeTable = nullptr, ViInt32 comparePrecision = 0) {
    this->setDefaultValue(value);
    return addWritable(name, value, read, write, rangeTable, comparePrecision);
  }
  // No write callback, and addToEngine directly, so no check callback is installed; the engine's
  // default is T{}.
  ViStatus registerRead(ViConstString name, Read read, IviRangeTablePtr rangeTable = nullptr,
                        ViInt32 comparePrecision = 0) {
    return addToEngine(name, T{}, read, nullptr, rangeTable, comparePrecision);
  }
};

// The kinds registered with a range table.
template <class T>
class tAPIAttributeRanged : public tAPIAttributeEngine<T> {
 public:
  using Read = typename tAPIAttributeEngine<T>::Read;
  using Write = typename tAPIAttributeEngine<T>::Write;
  using tAPIAttributeEngine<T>::tAPIAttributeEngine;
  // Ranged kinds forward the range table; the compare precision stays 0.
  virtual ViStatus registerWithCallbacks(ViConstString name, Read read, Write write,
                                         tAttributeResetCallback reset, IviRangeTablePtr rangeTable) {
    return this->registerCallbacks(name, read, write, reset, rangeTable);
  }
  // The value serves as both the engine's starting value and the reset default.
  virtual ViStatus registerWithDefault(ViConstString name, T value, Read read, Write write,
                                       IviRangeTablePtr rangeTable) {
    return this->registerDefault(name, value, read, write, rangeTable);
  }
  virtual ViStatus registerReadOnly(ViConstString name, Read read, IviRangeTablePtr rangeTable) {
    return this->registerRead(name, read, rangeTable);
  }
};

class tAPIAttributeI32 : public tAPIAttributeRanged<ViInt32> {
 public:
  using tAPIAttributeRanged::tAPIAttributeRanged;
};

class tAPIAttributeI64 : public tAPIAttributeRanged<ViInt64> {
 public:
  using tAPIAttributeRanged::tAPIAttributeRanged;
};

// Derives from the engine layer directly rather than the ranged one, so its register methods also
// take a compare precision, which only the real engine add uses.
class tAPIAttributeR64 : public tAPIAttributeEngine<ViReal64> {
 public:
  using tAPIAttributeEngine::tAPIAttributeEngine;
  virtual ViStatus registerWithCallbacks(ViConstString name, Read read, Write write,
                                         tAttributeResetCallback reset, IviRangeTablePtr rangeTable,
                                         ViInt32 comparePrecision) {
    return registerCallbacks(name, read, write, reset, rangeTable, comparePrecision);
  }
  virtual ViStatus registerWithDefault(ViConstString name, ViReal64 value, Read read, Write write,
                                       IviRangeTablePtr rangeTable, ViInt32 comparePrecision) {
    return registerDefault(name, value, read, write, rangeTable, comparePrecision);
  }
  virtual ViStatus registerReadOnly(ViConstString name, Read read, IviRangeTablePtr rangeTable,
                                    ViInt32 comparePrecision) {
    return registerRead(name, read, rangeTable, comparePrecision);
  }
};

// The kinds registered without a range table.
template <class T>
class tAPIAttributeUnranged : public tAPIAttributeEngine<T> {
 public:
  using Read = typename tAPIAttributeEngine<T>::Read;
  using Write = typename tAPIAttributeEngine<T>::Write;
  using tAPIAttributeEngine<T>::tAPIAttributeEngine;
  // Unranged kinds register with no range table and precision 0, both of which their engine add
  // drops.
  virtual ViStatus registerWithCallbacks(ViConstString name, Read read, Write write,
                                         tAttributeResetCallback reset) {
    return this->registerCallbacks(name, read, write, reset);
  }
  virtual ViStatus registerWithDefault(ViConstString name, T value, Read read, Write write) {
    return this->registerDefault(name, value, read, write);
  }
  virtual ViStatus registerReadOnly(ViConstString name, Read read) { return this->registerRead(name, read); }
};

class tAPIAttributeBool : public tAPIAttributeUnranged<ViBoolean> {
 public:
  using tAPIAttributeUnranged::tAPIAttributeUnranged;
};

class tAPIAttributeSession : public tAPIAttributeUnranged<ViSession> {
 public:
  using tAPIAttributeUnranged::tAPIAttributeUnranged;
};

// Pointers the driver keeps: neither read nor written by the user.
class tAPIAttributeAddr : public tAPIAttributeUnranged<ViAddr> {
 public:
  using tAPIAttributeUnranged::tAPIAttributeUnranged;
  // Adds bits 0x18 to every registration of this kind on top of the base flags.
  ViInt32 registrationFlags() override { return tAPIAttributeUnranged::registrationFlags() | 0x18; }
};

extern template class iAPIAttributeGeneric<ViInt32>;
extern template class iAPIAttributeGeneric<ViInt64>;
extern template class iAPIAttributeGeneric<ViReal64>;
extern template class iAPIAttributeGeneric<ViBoolean>;
extern template class iAPIAttributeGeneric<ViSession>;
extern template class iAPIAttributeGeneric<ViAddr>;
extern template class tAPIAttributeEngine<ViInt32>;
extern template class tAPIAttributeEngine<ViInt64>;
extern template class tAPIAttributeEngine<ViReal64>;
extern template class tAPIAttributeEngine<ViBoolean>;
extern template class tAPIAttributeEngine<ViSession>;
extern template class tAPIAttributeEngine<ViAddr>;

}  // namespace tarvixcommon
