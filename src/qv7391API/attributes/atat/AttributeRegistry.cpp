/*
 * Keeps the session's attributes in a vector sorted by identifier and then channel name, so every
 * lookup is a binary search. Adding refuses a key already present, removing refuses one that is
 * absent, and finding raises the not-found code; all raise through one helper that records the id
 * and any channel name. The dirty flag is spread over and gathered from every entry.
 */
#include "atat/AttributeRegistry.h"

#include <algorithm>
#include <string_view>

#include "errors/Exception.h"
#include "platform/Utf8.h"

namespace atat {
namespace {

// Equal names stop early; otherwise order comes from qvsstutf8_compareNoCase, and two names it
// rates 0 are the same key even when their bytes differ.
bool sortsBefore(const AttributeLocator& a, const AttributeLocator& b) {
  if (a.id != b.id) return a.id < b.id;
  if (a.channelName == b.channelName) return false;
  return qvsstutf8_compareNoCase(a.channelName, b.channelName) < 0;
}

// The id is reinterpreted as unsigned, so -1 looks up 4294967295.
AttributeLocator makeKey(int32_t id, const char* channelName) {
  return AttributeLocator{static_cast<uint32_t>(id), channelName != nullptr ? channelName : ""};
}

AttributeLocator keyOf(const iattr::AttributeBaseInterface& attribute) {
  const char* channelName = attribute.getChannelName();
  return AttributeLocator{attribute.getId(), channelName != nullptr ? channelName : ""};
}

[[noreturn]] void raise(int32_t code, const char* constant, int32_t line, const AttributeLocator& key,
                        const char* comment) {
  qverr_raise(code, constant, "atat/attributes/AttributeRegistry", line, [&](qverr_JsonCursor& cursor) {
    cursor.addUInt32Usage("kUsageTypeAttributeIdentifier", key.id);
    if (!key.channelName.empty()) cursor.addStringUsage("kUsageTypeChannelName", key.channelName);
    if (comment != nullptr) cursor.addComment(comment);
  });
}

}  // namespace

AttributeRegistry::AttributeRegistry(int32_t notFoundCode, int32_t wrongTypeCode, int32_t internalErrorCode)
    : notFoundCode_(notFoundCode), wrongTypeCode_(wrongTypeCode), internalErrorCode_(internalErrorCode) {}

AttributeRegistry::~AttributeRegistry() = default;

// lower_bound gives the insertion point; it is a match only if key does not sort before it either.
// With ids 3 and 5 stored, key 4 lands on 5 and is not found.
std::vector<AttributeRegistry::Entry>::const_iterator AttributeRegistry::search(const AttributeLocator& key,
                                                                                bool& found) const {
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const Entry& entry, const AttributeLocator& k) { return sortsBefore(entry.key, k); });
  found = it != entries_.end() && !sortsBefore(key, it->key);
  return it;
}

void AttributeRegistry::addAttribute(iattr::AttributeBaseInterface& attribute) {
  AttributeLocator key = keyOf(attribute);
  bool found = false;
  auto it = search(key, found);
  if (found) {
    raise(internalErrorCode_, "errorInternalError", 37, key,
          "The attribute id was already added to the attribute registry.");
  }
  // Grows by half the capacity, at least one, e.g. 4 to 6 or 0 to 1; reserve invalidates
  // iterators, so the insert position is rebuilt from its index.
  if (entries_.size() == entries_.capacity()) {
    const size_t index = static_cast<size_t>(it - entries_.begin());
    const size_t capacity = entries_.capacity();
    entries_.reserve(std::max(capacity + capacity / 2, entries_.size() + 1));
    it = entries_.begin() + static_cast<std::ptrdiff_t>(index);
  }
  // Inserting at the lower_bound position keeps the vector sorted.
  entries_.insert(it, Entry{std::move(key), &attribute});
}

void AttributeRegistry::removeAttribute(iattr::AttributeBaseInterface& attribute) {
  const AttributeLocator key = keyOf(attribute);
  bool found = false;
  auto it = search(key, found);
  if (!found) {
    raise(internalErrorCode_, "errorInternalError", 51, key,
          "Trying to remove an attribute that was not registered.");
  }
  entries_.erase(it);
}

iattr::AttributeBaseInterface& AttributeRegistry::findAttribute(int32_t id, const char* channelName) {
  const AttributeLocator key = makeKey(id, channelName);
  bool found = false;
  auto it = search(key, found);
  if (!found) raise(notFoundCode_, "errorAttributeNotFound", 78, key, nullptr);
  return *it->attribute;
}

bool AttributeRegistry::hasAttribute(int32_t id, const char* channelName) const {
  bool found = false;
  search(makeKey(id, channelName), found);
  return found;
}

void AttributeRegistry::raiseWrongType(int32_t id, const char* channelName) const {
  raise(wrongTypeCode_, "errorWrongAttributeType", 114, makeKey(id, channelName), nullptr);
}

// Reaches every registered attribute; isDirty is true if any one is dirty.
void AttributeRegistry::setDirty(bool dirty) {
  for (Entry& entry : entries_) entry.attribute->setDirty(dirty);
}

bool AttributeRegistry::isDirty() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& entry) { return entry.attribute->isDirty(); });
}

// Explicit instantiations for the public value types, matching the extern declarations in the
// header.
#define QV_DEFINE_GET_PUBLIC_ATTRIBUTE(T)                                                           \
  template iattr::PublicAPIAttributeInterface<T>& AttributeRegistry::getPublicAttribute<T>(int32_t, \
                                                                                           const char*);
QV_PUBLIC_VALUE_TYPES(QV_DEFINE_GET_PUBLIC_ATTRIBUTE)
#undef QV_DEFINE_GET_PUBLIC_ATTRIBUTE

}  // namespace atat
