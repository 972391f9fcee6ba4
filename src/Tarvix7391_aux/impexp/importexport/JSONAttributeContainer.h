// The container over an attribute vector that its owner keeps beside it for one operation.
#pragma once

#include "impexp/importexport/JSONAttribute.h"
#include "impexp/importexport/JSONAttributeContainerInterface.h"

namespace impexp {

class JSONAttributeContainer final : public JSONAttributeContainerInterface {
 public:
  explicit JSONAttributeContainer(AttributeVector& attributes) : attributes_(attributes) {}
  JSONAttributeContainer(const JSONAttributeContainer&) = delete;
  JSONAttributeContainer& operator=(const JSONAttributeContainer&) = delete;

  // Keyed operations other than contains throw 0xBFFA000C for an absent key; getValue and setValue
  // throw std::bad_cast for an entry of another value type, and getValue 0xBFFA9178 for an entry
  // without a value.
  int32_t getType(const AttributeKey& key) const override;
  std::string getName(const AttributeKey& key) const override;
  bool contains(const AttributeKey& key) const override;
  size_t size() const override { return attributes_.size(); }
  // Throws 0xBFFA916E at or past the end.
  AttributeKey getKey(size_t position) const override;
  // Appends without looking for the key; a code without a value type adds nothing.
  void add(const AttributeKey& key, int32_t type, const std::string& name) override;
  void getValue(const AttributeKey& key, std::string& value) const override;
  void getValue(const AttributeKey& key, ViSession& value) const override;
  void getValue(const AttributeKey& key, ViReal64& value) const override;
  void getValue(const AttributeKey& key, ViInt64& value) const override;
  void getValue(const AttributeKey& key, ViInt32& value) const override;
  void getValue(const AttributeKey& key, ViBoolean& value) const override;
  void getValue(const AttributeKey& key, ViAddr& value) const override;
  void setValue(const AttributeKey& key, const std::string& value) override;
  void setValue(const AttributeKey& key, ViSession value) override;
  void setValue(const AttributeKey& key, ViReal64 value) override;
  void setValue(const AttributeKey& key, ViInt64 value) override;
  void setValue(const AttributeKey& key, ViInt32 value) override;
  void setValue(const AttributeKey& key, ViBoolean value) override;
  void setValue(const AttributeKey& key, ViAddr value) override;

 private:
  JSONAttributeEntry* find(const AttributeKey& key) const;
  JSONAttributeEntry& entry(const AttributeKey& key) const;
  template <class T>
  void read(const AttributeKey& key, T& value) const;
  template <class T>
  void write(const AttributeKey& key, const T& value);

  AttributeVector& attributes_;
};

}  // namespace impexp
