/*
 * Binds one attribute of the IVI session on one channel to the typed attribute interface, built
 * here for seven value types. The constructor checks that the session has the attribute and that
 * the channel fits it, and raises an error otherwise, so every facade that exists has passed both
 * checks. Reads of the value go through the helper's desired value. Whether the user set it goes
 * through the helper only for attributes that have a setting write. Writes pick the engine's typed
 * setter by overload on T and mark the value as the user's set.
 */
#include "impexp/importexport/AttributeFacade.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "errors/Exception.h"
#include "tarvixcommon/SettingWrites.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "impexp/importexport/AttributeFacade";

// The engine's typed writes, as a user's set.
constexpr ViInt32 kUserSet = 1;
// One overload per instantiated type; setValue reaches the right typed setter through ordinary
// overload resolution on its T.
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, ViInt32 value) {
  w.setAttributeViInt32(ch, id, kUserSet, value, 0);
}
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, ViInt64 value) {
  w.setAttributeViInt64(ch, id, kUserSet, value, 0);
}
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, ViReal64 value) {
  w.setAttributeViReal64(ch, id, kUserSet, value, 0);
}
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, const std::string& value) {
  w.setAttributeViString(ch, id, kUserSet, value.c_str(), 0);
}
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, ViAddr value) {
  w.setAttributeViAddr(ch, id, kUserSet, value, 0);
}
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, ViSession value) {
  w.setAttributeViSession(ch, id, kUserSet, value, 0);
}
void write(zqivi::IviWrapperInterface& w, const char* ch, ViAttr id, ViBoolean value) {
  w.setAttributeViBoolean(ch, id, kUserSet, value, 0);
}

}  // namespace

template <class T>
AttributeFacade<T>::AttributeFacade(zqivi::IviWrapperInterface& wrapper, GetAttributeHelperInterface& helper,
                                    AttributeKey key)
    : wrapper_(wrapper), helper_(helper), key_(std::move(key)) {
  const ViAttr id = static_cast<ViAttr>(key_.id);
  // A zero answer means the session lacks the attribute; this is checked before the channel, so an
  // unknown id never reaches the channel validation.
  if (wrapper_.attributeIsAvailable(nullptr, id) == 0) {
    zqivi::raise(static_cast<int32_t>(0xBFFA000C), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0C)", kFile, 58,
                 [&](qverr_JsonCursor& cursor) { cursor.addUInt32Usage("kUsageTypeAttributeId", id); });
  }
  // A warning here means the channel does not fit the attribute.
  if (wrapper_.validateAttrForRepCapName(key_.channel.c_str(), id, 0) != 0) {
    zqivi::raise(static_cast<int32_t>(0xBFFA0046), "(((-2147483647L-1) + 0x3FFA0000L) + 0x46)", kFile, 64,
                 [&](qverr_JsonCursor& cursor) {
                   cursor.addUInt32Usage("kUsageTypeAttributeId", id);
                   cursor.addStringUsage("kUsageTypeChannelName", key_.channel);
                 });
  }
}

template <class T>
std::string AttributeFacade<T>::getName() const {
  // Zero-filled so that an engine that writes nothing gives an empty name; strnlen stops at 255,
  // so the result never exceeds 255 characters even without a terminating NUL.
  char name[256] = {};
  wrapper_.getAttributeName(static_cast<ViAttr>(key_.id), sizeof name, name, 0);
  return std::string(name, strnlen(name, sizeof name - 1));
}

template <class T>
int32_t AttributeFacade<T>::getType() const {
  // Stays kTypeUnknown when the engine leaves it unwritten.
  ViInt32 type = kTypeUnknown;
  wrapper_.getAttributeType(static_cast<ViAttr>(key_.id), &type, 0);
  return type;
}

template <class T>
bool AttributeFacade<T>::wasSetByUser() const {
  // Only the plug-in knows whether such an attribute still stands for the attributes its write set.
  if (tarvixcommon::findSettingWrite(key_.id) != nullptr)
    return helper_.compositeWasSetByUser(wrapper_, key_.channel.c_str(), key_.id);
  // Only an answer of exactly 1 counts as set; any other value, warnings included, reads as not
  // set.
  return wrapper_.attributeWasSetByUser(key_.channel.c_str(), static_cast<ViAttr>(key_.id)) == 1;
}

template <class T>
T AttributeFacade<T>::getValue() const {
  T value{};
  helper_.getDesiredValue(wrapper_, key_.channel.c_str(), key_.id, value);
  return value;
}

template <class T>
void AttributeFacade<T>::setValue(const T& value) {
  write(wrapper_, key_.channel.c_str(), static_cast<ViAttr>(key_.id), value);
}

// The only types built; the header declares them extern, so other files link to these instead of
// instantiating their own.
template class AttributeFacade<ViInt32>;
template class AttributeFacade<ViInt64>;
template class AttributeFacade<ViReal64>;
template class AttributeFacade<std::string>;
template class AttributeFacade<ViAddr>;
template class AttributeFacade<ViSession>;
template class AttributeFacade<ViBoolean>;

}  // namespace impexp
