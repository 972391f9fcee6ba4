/*
 * Keeps one operation's document entries in insertion order and answers typed reads and writes by
 * key. add makes an entry only for a type code that has a value type. find scans linearly and
 * returns the first entry whose id and channel both match, so a second entry with the same key is
 * never reached. Every keyed access except contains goes through entry, which raises when the key
 * is absent. Reads and writes cast the entry to the view of the requested value type.
 */
#include "impexp/importexport/JSONAttributeContainer.h"

#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvslid/utilities/IviErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "impexp/importexport/JSONAttributeContainer";

}  // namespace

JSONAttributeEntry* JSONAttributeContainer::find(const AttributeKey& key) const {
  for (const auto& attribute : attributes_) {
    const AttributeKey& candidate = attribute->key();
    if (candidate.id == key.id && candidate.channel == key.channel) return attribute.get();
  }
  return nullptr;
}

JSONAttributeEntry& JSONAttributeContainer::entry(const AttributeKey& key) const {
  JSONAttributeEntry* found = find(key);
  if (found == nullptr) {
    zqivi::raise(static_cast<int32_t>(0xBFFA000C), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0C)", kFile, 73,
                 [](qverr_JsonCursor& cursor) {
                   cursor.addComment("Attribute not found in the attribute container!");
                 });
  }
  return *found;
}

int32_t JSONAttributeContainer::getType(const AttributeKey& key) const { return entry(key).getType(); }

std::string JSONAttributeContainer::getName(const AttributeKey& key) const { return entry(key).getName(); }

bool JSONAttributeContainer::contains(const AttributeKey& key) const { return find(key) != nullptr; }

// Positions run from 0 to size minus one in the order add stored them; with three entries, for
// example, position 3 raises out of range.
AttributeKey JSONAttributeContainer::getKey(size_t position) const {
  if (position >= attributes_.size()) {
    zqivi::raise(qvmxl::kErrorOutOfRange, "qvmxl::kErrorOutOfRange", kFile, 53, [](qverr_JsonCursor& cursor) {
      cursor.addComment("Index out of range for attributeVector.");
    });
  }
  return attributes_[position]->key();
}

void JSONAttributeContainer::add(const AttributeKey& key, int32_t type, const std::string& name) {
  // A code without a value type, such as 14, adds nothing and reports nothing, so later lookups of
  // that key raise not found.
  visitValueType(type, [&]<class T>(T*) {
    // Made before the vector grows; a failed growth leaves the vector as it was.
    auto attribute = std::make_unique<JSONAttribute<T>>(key, type, name);
    attributes_.push_back(std::move(attribute));
  });
}

template <class T>
void JSONAttributeContainer::read(const AttributeKey& key, T& value) const {
  // If the requested type differs from the one the entry was added with, the reference cast throws
  // std::bad_cast.
  const auto& attribute = dynamic_cast<const JSONAttribute<T>&>(entry(key));
  // An entry whose document value was never taken has nothing to give.
  if (!attribute.value()) {
    zqivi::raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault", kFile, 97,
                 [](qverr_JsonCursor& cursor) {
                   cursor.addComment("Attribute in the attribute container has no value!");
                 });
  }
  value = *attribute.value();
}

template <class T>
void JSONAttributeContainer::write(const AttributeKey& key, const T& value) {
  // The same cast applies here; a later set replaces the held value, and the entry then counts as
  // having one for read.
  dynamic_cast<JSONAttribute<T>&>(entry(key)).setValue(value);
}

// Each overload fixes T for read or write, so the C++ type of the argument selects the entry view
// it must match.
void JSONAttributeContainer::getValue(const AttributeKey& key, std::string& value) const { read(key, value); }
void JSONAttributeContainer::getValue(const AttributeKey& key, ViSession& value) const { read(key, value); }
void JSONAttributeContainer::getValue(const AttributeKey& key, ViReal64& value) const { read(key, value); }
void JSONAttributeContainer::getValue(const AttributeKey& key, ViInt64& value) const { read(key, value); }
void JSONAttributeContainer::getValue(const AttributeKey& key, ViInt32& value) const { read(key, value); }
void JSONAttributeContainer::getValue(const AttributeKey& key, ViBoolean& value) const { read(key, value); }
void JSONAttributeContainer::getValue(const AttributeKey& key, ViAddr& value) const { read(key, value); }
void JSONAttributeContainer::setValue(const AttributeKey& key, const std::string& value) {
  write(key, value);
}
void JSONAttributeContainer::setValue(const AttributeKey& key, ViSession value) { write(key, value); }
void JSONAttributeContainer::setValue(const AttributeKey& key, ViReal64 value) { write(key, value); }
void JSONAttributeContainer::setValue(const AttributeKey& key, ViInt64 value) { write(key, value); }
void JSONAttributeContainer::setValue(const AttributeKey& key, ViInt32 value) { write(key, value); }
void JSONAttributeContainer::setValue(const AttributeKey& key, ViBoolean value) { write(key, value); }
void JSONAttributeContainer::setValue(const AttributeKey& key, ViAddr value) { write(key, value); }

}  // namespace impexp
