#include "plugin/ConfigurationSnapshot.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "ivibinding/DriverAttributes.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeString.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/ExportFrame.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "tarvixcommon/SessionStrings.h"

namespace tarvixcommon {

namespace {

// Not supported, not readable, not writable, or kept from the user.
constexpr ViInt32 kSkippedFlags = 0x1F;
constexpr ViInt32 kReadDesired = 1;
constexpr ViStatus kFirstWarning = 0x3FFA0000;
constexpr ViInt32 kTextSize = 256;
// A text that keeps growing between a size answer and the next read is read this often at most.
constexpr int kTextReads = 4;
constexpr int32_t kMessageConfigurationLost = 3229;

template <class T>
struct Typed;
template <>
struct Typed<ViInt32> {
  using Object = iAPIAttributeGeneric<ViInt32>;
  static constexpr ViInt32 code = qvivi::kTypeViInt32;
  static constexpr auto handlerRead = readViInt32Callback;
  static constexpr auto engineRead = &Ivi_GetAttributeViInt32;
};
template <>
struct Typed<ViInt64> {
  using Object = iAPIAttributeGeneric<ViInt64>;
  static constexpr ViInt32 code = qvivi::kTypeViInt64;
  static constexpr auto handlerRead = readViInt64Callback;
  static constexpr auto engineRead = &Ivi_GetAttributeViInt64;
};
template <>
struct Typed<ViReal64> {
  using Object = iAPIAttributeGeneric<ViReal64>;
  static constexpr ViInt32 code = qvivi::kTypeViReal64;
  static constexpr auto handlerRead = readViReal64Callback;
  static constexpr auto engineRead = &Ivi_GetAttributeViReal64;
};
template <>
struct Typed<ViBoolean> {
  using Object = iAPIAttributeGeneric<ViBoolean>;
  static constexpr ViInt32 code = qvivi::kTypeViBoolean;
  static constexpr auto handlerRead = readViBooleanCallback;
  static constexpr auto engineRead = &Ivi_GetAttributeViBoolean;
};
template <>
struct Typed<std::string> {
  using Object = tAPIAttributeString;
  static constexpr ViInt32 code = qvivi::kTypeViString;
  static constexpr auto handlerRead = readViStringCallback;
};

// The desired value through the attribute handler, or the engine's value.
template <class T>
ViStatus readValue(ViSession vi, ViConstString name, ViAttr id, bool served, T& value) {
  if (served) return getChannelAttributeWithOptions<T>(vi, name, id, kReadDesired, &value);
  return Typed<T>::engineRead(vi, name, id, 0, &value);
}

template <>
ViStatus readValue<std::string>(ViSession vi, ViConstString name, ViAttr id, bool served,
                                std::string& value) {
  if (!served) {
    qvhtl::String text;
    const ViStatus status = getAttributeString(vi, name, id, text);
    if (status >= 0) value.assign(text.view());
    return status;
  }
  std::string buffer(kTextSize, '\0');
  ViStatus status = 0;
  for (int read = 0; read < kTextReads; ++read) {
    const ViInt32 size = static_cast<ViInt32>(buffer.size());
    status = getChannelAttributeWithOptions(vi, name, id, kReadDesired, size, buffer.data());
    if (status < 0) return status;
    // A longer text answers the size it needs.
    if (status <= size || status >= kFirstWarning) break;
    buffer.assign(static_cast<size_t>(status), '\0');
  }
  value.assign(buffer.c_str());
  return status > 0 && status < kFirstWarning ? 0 : status;
}

template <class T>
ViStatus writeValue(iAPIAttribute& object, ViConstString name, const T& value, ViInt32 optionFlags) {
  return static_cast<typename Typed<T>::Object&>(object).setValue(name, value, optionFlags);
}

template <>
ViStatus writeValue<std::string>(iAPIAttribute& object, ViConstString name, const std::string& value,
                                 ViInt32 optionFlags) {
  return static_cast<tAPIAttributeString&>(object).setValue(name, value.c_str(), optionFlags);
}

// The value last asked of a composite (always a double).
template <class T>
ViStatus requestedValue(iAPIAttribute& object, T& value) {
  if constexpr (std::is_same_v<T, ViReal64>) {
    value = static_cast<tCompositeAttribute&>(object).requested();
  }
  return 0;
}

ViStatus outOfMemory(ViSession vi) {
  recordStatus(vi, kErrorOutOfMemory);
  return kErrorOutOfMemory;
}

// The session's error information, its text whole, read through the engine's attributes; false
// when it cannot be read so.
bool readErrorInformation(ViSession vi, ViStatus& primary, ViStatus& secondary, std::string& elaboration) {
  qvhtl::String text;
  if (Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &primary) < 0 ||
      Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrSecondaryError, 0, &secondary) < 0 ||
      getAttributeString(vi, nullptr, qvivi::kAttrErrorElaboration, text) < 0) {
    return false;
  }
  try {
    elaboration.assign(text.view());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Reads the error information whole and clears it, as Ivi_GetErrorInfo does; where it cannot be
// read whole, as much of it as Ivi_GetErrorInfo hands over.
void takeErrorInformation(ViSession vi, ViStatus& primary, ViStatus& secondary, std::string& elaboration) {
  if (readErrorInformation(vi, primary, secondary, elaboration)) {
    Ivi_ClearErrorInfo(vi);
    return;
  }
  ViChar text[kTextSize] = {};
  primary = 0;
  secondary = 0;
  Ivi_GetErrorInfo(vi, &primary, &secondary, text);
  elaboration.clear();
  try {
    elaboration.assign(text);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

tKeptErrorInformation::tKeptErrorInformation(ViSession vi) : vi_(vi) {
  takeErrorInformation(vi_, primary_, secondary_, elaboration_);
}

tKeptErrorInformation::~tKeptErrorInformation() {
  if (primary_ == 0) return;
  ViStatus primary = 0;
  ViStatus secondary = 0;
  std::string elaboration;
  takeErrorInformation(vi_, primary, secondary, elaboration);
  Ivi_SetErrorInfo(vi_, 1, primary_, secondary_, elaboration_.c_str());
  if (primary != 0) Ivi_SetErrorInfo(vi_, 0, primary, secondary, elaboration.c_str());
}

ViStatus recordLostConfiguration(const qvmxlScopeElaborations::ErrorMark& since, ViStatus failure) {
  if (failure >= 0 || since.heldError()) return failure;
  const ViSession vi = since.session();
  ViStatus primary = 0;
  ViStatus secondary = 0;
  std::string earlier;
  takeErrorInformation(vi, primary, secondary, earlier);
  if (primary >= 0) {
    // An error replaces a warning.
    primary = failure;
    secondary = 0;
    earlier.clear();
  } else if (primary != failure && secondary == 0) {
    secondary = failure;
  }
  qvhtl::String sentence;
  const char* lost = qvmxlScopeElaborations::getElaboration(vi, kMessageConfigurationLost, sentence) == 0 &&
                             sentence.data() != nullptr
                         ? sentence.data()
                         : "";
  // First, so that a limit on the text cuts the earlier one, not this.
  std::string elaboration;
  try {
    elaboration = std::string(lost) + (lost[0] != '\0' && !earlier.empty() ? "\n" : "") + earlier;
  } catch (const std::bad_alloc&) {
    elaboration.clear();
  }
  Ivi_SetErrorInfo(vi, 1, primary, secondary, elaboration.c_str());
  return failure;
}

template <class T>
ViStatus tConfigurationSnapshot::captureObject(ViSession vi, iAPIAttribute& object, bool composite) {
  if (dynamic_cast<typename Typed<T>::Object*>(&object) == nullptr) return 0;
  const ViAttr id = object.getId();
  StatusChain chain;
  ViAddr read = nullptr;
  ViAddr write = nullptr;
  if (!chain.add(Ivi_GetAttrCallback(vi, id, Typed<T>::code, qvivi::kCallbackRead, &read)) ||
      !chain.add(Ivi_GetAttrCallback(vi, id, Typed<T>::code, qvivi::kCallbackWrite, &write))) {
    return chain.result();
  }
  const bool served = read == reinterpret_cast<ViAddr>(Typed<T>::handlerRead);
  // A value that read callbacks of its own compute is no setting, but for a composite's, which keeps
  // the value asked of it.
  const bool computed = read != nullptr && !served;
  if (computed && !composite) return chain.result();
  ViConstString repCap = nullptr;
  if (!chain.add(Ivi_GetAttributeRepCapName(vi, id, &repCap))) return chain.result();
  const bool repeated = repCap != nullptr && repCap[0] != '\0';
  auto take = [&](ViConstString name) {
    // The device may not have every attribute the driver registers for it.
    if (served && !handlerHasAttribute(vi, name, id, Typed<T>::code)) return ViStatus{0};
    const bool setByUser = Ivi_AttributeWasSetByUser(vi, name, id) != 0;
    // One the user did not set is left to its parts, which come back on their own.
    if (computed && !setByUser) return ViStatus{0};
    T value{};
    const ViStatus status =
        composite ? requestedValue(object, value) : readValue(vi, name, id, served, value);
    if (status < 0) return status;
    // A composite's write sets its parts as the user's, so one the user had not set goes back only
    // when it reads differently.
    const bool mirrored = read == nullptr && write != nullptr && !composite;
    entries_.push_back(Entry{&object, repeated ? name : "", repeated, served, mirrored, composite, setByUser,
                             Value(std::move(value))});
    return status;
  };
  if (!repeated) {
    chain.add(take(nullptr));
    return chain.result();
  }
  for (ViInt32 index = 1;; ++index) {
    ViConstString name = nullptr;
    if (!chain.add(Ivi_GetNthRepCapName(vi, repCap, index, &name)) || name == nullptr) break;
    if (!chain.add(take(name))) break;
  }
  return chain.result();
}

ViStatus tConfigurationSnapshot::captureObjects(ViSession vi, APIAttributeMap& attributes,
                                                const std::vector<ViAttr>* only) {
  entries_.clear();
  ViStatus result = 0;
  try {
    result = attributes.forEach([&](iAPIAttribute& object) -> ViStatus {
      if (only != nullptr && std::find(only->begin(), only->end(), object.getId()) == only->end()) return 0;
      const bool composite = dynamic_cast<tCompositeAttribute*>(&object) != nullptr;
      StatusChain chain;
      ViInt32 flags = 0;
      ViInt32 type = 0;
      if (!chain.add(Ivi_GetAttributeFlags(vi, object.getId(), &flags)) || (flags & kSkippedFlags) != 0 ||
          !chain.add(Ivi_GetAttributeType(vi, object.getId(), &type))) {
        return chain.result();
      }
      switch (type) {
        case Typed<ViInt32>::code:
          chain.add(captureObject<ViInt32>(vi, object, composite));
          break;
        case Typed<ViInt64>::code:
          chain.add(captureObject<ViInt64>(vi, object, composite));
          break;
        case Typed<ViReal64>::code:
          chain.add(captureObject<ViReal64>(vi, object, composite));
          break;
        case Typed<ViBoolean>::code:
          chain.add(captureObject<ViBoolean>(vi, object, composite));
          break;
        case Typed<std::string>::code:
          chain.add(captureObject<std::string>(vi, object, composite));
          break;
        default:  // sessions and addresses are the driver's
          break;
      }
      return chain.result();
    });
  } catch (const std::bad_alloc&) {
    result = outOfMemory(vi);
  }
  if (result < 0) entries_.clear();
  return result;
}

ViStatus tConfigurationSnapshot::capture(ViSession vi, APIAttributeMap& attributes) {
  ids_.clear();
  const ViStatus settled = settleComposites(vi, attributes);
  if (settled < 0) {
    entries_.clear();
    return settled;
  }
  const ViStatus captured = captureObjects(vi, attributes, nullptr);
  return captured != 0 ? captured : settled;
}

ViStatus tConfigurationSnapshot::capture(ViSession vi, APIAttributeMap& attributes,
                                         const std::vector<ViAttr>& ids) {
  try {
    ids_ = ids;
  } catch (const std::bad_alloc&) {
    entries_.clear();
    return outOfMemory(vi);
  }
  return captureObjects(vi, attributes, &ids_);
}

bool tConfigurationSnapshot::sameAs(const tConfigurationSnapshot& other) const {
  return std::equal(entries_.begin(), entries_.end(), other.entries_.begin(), other.entries_.end(),
                    [](const Entry& a, const Entry& b) {
                      return a.object == b.object && a.instance == b.instance && a.setByUser == b.setByUser &&
                             a.value == b.value;
                    });
}

ViStatus tConfigurationSnapshot::restoreEntry(ViSession vi, const Entry& entry) {
  const ViConstString name = entry.repeated ? entry.instance.c_str() : nullptr;
  return std::visit(
      [&](const auto& saved) -> ViStatus {
        using T = std::decay_t<decltype(saved)>;
        StatusChain chain;
        if constexpr (std::is_same_v<T, ViReal64>) {
          if (entry.composite) {
            // Its parts are back already: its write leaves them as they are.
            auto& composite = static_cast<tCompositeAttribute&>(*entry.object);
            if (entry.setByUser) {
              chain.add(composite.writeAs(tCompositeAttribute::Write::Stand, saved, qvivi::kOptionUser));
            } else if (!(composite.requested() == saved)) {
              chain.add(composite.writeAs(tCompositeAttribute::Write::Alone, saved, qvivi::kOptionDriver));
            }
            return chain.result();
          }
        }
        bool write = entry.setByUser || entry.mirrored;
        if (!write) {
          T now{};
          if (!chain.add(readValue(vi, name, entry.object->getId(), entry.served, now)))
            return chain.result();
          // Exact: a NaN is written again.
          write = !(now == saved);
        }
        if (write) {
          const ViInt32 option = entry.setByUser ? qvivi::kOptionUser : qvivi::kOptionDriver;
          chain.add(writeValue(*entry.object, name, saved, option));
        }
        return chain.result();
      },
      entry.value);
}

ViStatus tConfigurationSnapshot::restore(ViSession vi) {
  tKeptErrorInformation kept(vi);
  StatusChain chain;
  try {
    for (const bool composites : {false, true}) {
      for (const Entry& entry : entries_) {
        if (entry.composite == composites && !chain.add(restoreEntry(vi, entry))) return chain.result();
      }
    }
  } catch (const std::bad_alloc&) {
    chain.add(outOfMemory(vi));
  }
  return chain.result();
}

ViStatus tConfigurationSnapshot::putBack(ViSession vi) {
  StatusChain chain;
  for (const Entry& entry : entries_) {
    const ViConstString name = entry.repeated ? entry.instance.c_str() : nullptr;
    const ViInt32 option = entry.setByUser ? qvivi::kOptionUser : qvivi::kOptionDriver;
    if (!chain.add(Ivi_ResetAttribute(vi, name, entry.object->getId())) ||
        !chain.add(
            std::visit([&](const auto& saved) { return writeValue(*entry.object, name, saved, option); },
                       entry.value))) {
      break;
    }
  }
  return chain.result();
}

ViStatus standFor(ViSession vi, APIAttributeMap& attributes, tCompositeAttribute& composite, ViReal64 value,
                  const std::vector<ViAttr>& ids) {
  try {
    auto stamp = std::make_unique<tConfigurationSnapshot>();
    const ViStatus captured = stamp->capture(vi, attributes, ids);
    if (captured < 0) return captured;
    composite.wrote(value, std::move(stamp));
    return captured;
  } catch (const std::bad_alloc&) {
    return outOfMemory(vi);
  }
}

ViStatus writeComposite(ViSession vi, APIAttributeMap& attributes, tCompositeAttribute& composite,
                        ViReal64 value, const std::vector<ViAttr>& parts, const std::vector<ViAttr>& stamped,
                        const std::function<ViStatus()>& writeParts) {
  switch (composite.nextWrite()) {
    case tCompositeAttribute::Write::Alone:
      composite.wrote(value, nullptr);
      return 0;
    case tCompositeAttribute::Write::Stand:
      return standFor(vi, attributes, composite, value, stamped);
    case tCompositeAttribute::Write::Parts:
      break;
  }
  StatusChain chain;
  tConfigurationSnapshot before;
  if (!chain.add(before.capture(vi, attributes, parts))) return chain.result();
  if (chain.add(writeParts()) && chain.add(standFor(vi, attributes, composite, value, stamped)))
    return chain.result();
  // Refused before anything was written (the record a start before the trigger reads),
  // or after a part went through.
  tConfigurationSnapshot now;
  if (now.capture(vi, attributes, parts) < 0 || !now.sameAs(before)) before.putBack(vi);
  return chain.result();
}

ViStatus settleComposite(ViSession vi, APIAttributeMap& attributes, tCompositeAttribute& composite) {
  const ViAttr id = composite.getId();
  if (Ivi_AttributeWasSetByUser(vi, nullptr, id) == 0) {
    // Marked by no write of the user's, so it stands for nothing.
    if (composite.stamp() != nullptr) composite.wrote(composite.requested(), nullptr);
    return 0;
  }
  if (composite.stamp() != nullptr) {
    tConfigurationSnapshot now;
    const ViStatus read = now.capture(vi, attributes, composite.stamp()->ids());
    if (read < 0 || now.sameAs(*composite.stamp())) return read;
  }
  // The engine's reset takes the user's mark; its value, which a read may still answer, goes back
  // without the write touching the parts.
  StatusChain chain;
  chain.add(Ivi_ResetAttribute(vi, nullptr, id)) &&
      chain.add(
          composite.writeAs(tCompositeAttribute::Write::Alone, composite.requested(), qvivi::kOptionDriver));
  return chain.result();
}

ViStatus settleComposites(ViSession vi, APIAttributeMap& attributes) {
  return attributes.forEach([&](iAPIAttribute& object) -> ViStatus {
    auto* composite = dynamic_cast<tCompositeAttribute*>(&object);
    return composite != nullptr ? settleComposite(vi, attributes, *composite) : 0;
  });
}

ViStatus settleComposite(ViSession vi, ViAttr id) {
  // A session the plug-in did not set up (a bare engine session) has nothing to settle, and asking
  // for its anchor would leave a refused read behind.
  if (Ivi_AttributeIsAvailable(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR) == 0) return 0;
  SessionCall call(vi);
  ViAddr anchor = nullptr;
  const ViStatus read = call.readAnchor(TARVIX_ATTR_CPP_CLASS_PTR, anchor);
  auto* session = dynamic_cast<cTarvixBasicImpl*>(static_cast<cTarvixBase*>(anchor));
  tCompositeAttribute* composite = nullptr;
  if (read < 0 || session == nullptr || session->attributes().find(id, &composite) != 0)
    return read < 0 ? read : 0;
  // Through the object, whose copy of the plug-in knows its callbacks: a caller that reached this
  // export in another copy (the auxiliary library loads the plug-in by name) may not be that one.
  return composite->settle(session->attributes());
}

}  // namespace tarvixcommon
