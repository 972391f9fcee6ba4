// The attributes a configuration document carries, held in memory in insertion order and addressed by
// key. Keyed operations see the first entry of a key; size and getKey see every entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "impexp/importexport/AttributeKey.h"
#include "ivibinding/IviEngine.h"

namespace impexp {

// The contract the rest of the import and export path works through: the facade factory checks for
// a key, adds it and reads its name and code; each facade reads and writes one key's value through
// the typed overloads; and the iterator walks the container with size and getKey.
class JSONAttributeContainerInterface {
 public:
  virtual ~JSONAttributeContainerInterface() {}
  virtual int32_t getType(const AttributeKey& key) const = 0;
  virtual std::string getName(const AttributeKey& key) const = 0;
  virtual bool contains(const AttributeKey& key) const = 0;
  virtual size_t size() const = 0;
  // Positions count from 0 in insertion order; the iterator calls this only after checking that
  // the position is below a freshly read size.
  virtual AttributeKey getKey(size_t position) const = 0;
  // The factory calls this only after contains returned false, so the add goes through it once per
  // key.
  virtual void add(const AttributeKey& key, int32_t type, const std::string& name) = 0;
  // A facade of type T picks its overload by the type of the variable it passes, so T must be one
  // of these seven types.
  virtual void getValue(const AttributeKey& key, std::string& value) const = 0;
  virtual void getValue(const AttributeKey& key, ViSession& value) const = 0;
  virtual void getValue(const AttributeKey& key, ViReal64& value) const = 0;
  virtual void getValue(const AttributeKey& key, ViInt64& value) const = 0;
  virtual void getValue(const AttributeKey& key, ViInt32& value) const = 0;
  virtual void getValue(const AttributeKey& key, ViBoolean& value) const = 0;
  virtual void getValue(const AttributeKey& key, ViAddr& value) const = 0;
  virtual void setValue(const AttributeKey& key, const std::string& value) = 0;
  virtual void setValue(const AttributeKey& key, ViSession value) = 0;
  virtual void setValue(const AttributeKey& key, ViReal64 value) = 0;
  virtual void setValue(const AttributeKey& key, ViInt64 value) = 0;
  virtual void setValue(const AttributeKey& key, ViInt32 value) = 0;
  virtual void setValue(const AttributeKey& key, ViBoolean value) = 0;
  virtual void setValue(const AttributeKey& key, ViAddr value) = 0;
};

}  // namespace impexp
