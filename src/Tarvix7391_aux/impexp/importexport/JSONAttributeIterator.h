// Walks a JSON attribute container by position; dereferencing gives a new view of the entry from the
// factory. The size is read again at every step, so entries appended during a walk are visited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "impexp/importexport/AttributeFacadeFactoryInterface.h"
#include "impexp/importexport/JSONAttributeContainerInterface.h"

namespace impexp {

class JSONAttributeIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::shared_ptr<IviAttributeBaseInterface>;
  using difference_type = std::ptrdiff_t;
  using pointer = const value_type*;
  using reference = value_type;

  static constexpr size_t kEnd = static_cast<size_t>(-1);

  // A position at or past the container's size is the end.
  JSONAttributeIterator(const JSONAttributeContainerInterface& container,
                        AttributeFacadeFactoryInterface& factory, size_t position);
  virtual ~JSONAttributeIterator() = default;
  JSONAttributeIterator(const JSONAttributeIterator&) = default;
  JSONAttributeIterator& operator=(const JSONAttributeIterator&) = default;

  static JSONAttributeIterator begin(const JSONAttributeContainerInterface& container,
                                     AttributeFacadeFactoryInterface& factory) {
    return JSONAttributeIterator(container, factory, 0);
  }
  static JSONAttributeIterator end(const JSONAttributeContainerInterface& container,
                                   AttributeFacadeFactoryInterface& factory) {
    return JSONAttributeIterator(container, factory, kEnd);
  }

  // Both throw 0xBFFA916E at the end.
  JSONAttributeIterator& operator++();
  JSONAttributeIterator operator++(int);
  value_type operator*() const;

  friend bool operator==(const JSONAttributeIterator&, const JSONAttributeIterator&) = default;

 private:
  void failAtEnd() const;

  const JSONAttributeContainerInterface* container_;
  AttributeFacadeFactoryInterface* factory_;
  size_t position_;
  // Id 0 and no channel at the end.
  AttributeKey key_;
};

}  // namespace impexp
