// One entry of a JSON attribute container: key, IVI type code, name and, once set, a value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "impexp/importexport/IviAttributeInterface.h"

namespace impexp {

// What every entry holds besides its value; lookups compare keys here without copying them.
class JSONAttributeEntry : public IviAttributeBaseInterface {
 public:
  JSONAttributeEntry(AttributeKey key, int32_t type, std::string name)
      : key_(std::move(key)), type_(type), name_(std::move(name)) {}
  JSONAttributeEntry(const JSONAttributeEntry&) = delete;
  JSONAttributeEntry& operator=(const JSONAttributeEntry&) = delete;

  AttributeKey getKey() const override { return key_; }
  std::string getName() const override { return name_; }
  int32_t getType() const override { return type_; }
  bool wasSetByUser() const override { return true; }
  const AttributeKey& key() const { return key_; }

 private:
  AttributeKey key_;
  int32_t type_;
  std::string name_;
};

template <class T>
class JSONAttribute final : public JSONAttributeEntry {
 public:
  using JSONAttributeEntry::JSONAttributeEntry;

  // Absent until the first set.
  const std::optional<T>& value() const { return value_; }
  void setValue(const T& value) { value_ = value; }

 private:
  std::optional<T> value_;
};

// The entries of one operation's container, owned; destroying the vector deletes every entry.
using AttributeVector = std::vector<std::unique_ptr<JSONAttributeEntry>>;

}  // namespace impexp
