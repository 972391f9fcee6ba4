/*
 * Implements stepping and dereferencing for the positional walk. Position kEnd marks the end
 * state, and key_ caches the key at the current position, refreshed on each step; any step or
 * dereference at the end raises before the container is touched.
 */
#include "impexp/importexport/JSONAttributeIterator.h"

#include "qvslid/utilities/IviErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

JSONAttributeIterator::JSONAttributeIterator(const JSONAttributeContainerInterface& container,
                                             AttributeFacadeFactoryInterface& factory, size_t position)
    : container_(&container), factory_(&factory), position_(position) {
  if (position_ < container_->size()) {
    key_ = container_->getKey(position_);
  } else {
    position_ = kEnd;
  }
}

void JSONAttributeIterator::failAtEnd() const {
  if (position_ == kEnd)
    zqivi::raise(qvmxl::kErrorOutOfRange, "qvmxl::kErrorOutOfRange",
                 "impexp/importexport/JSONAttributeIterator", 149);
}

JSONAttributeIterator& JSONAttributeIterator::operator++() {
  failAtEnd();
  ++position_;
  if (position_ < container_->size()) {
    key_ = container_->getKey(position_);
  } else {
    position_ = kEnd;
    // Reset so that the defaulted ==, which compares every member, matches an iterator made by
    // end().
    key_ = AttributeKey{};
  }
  return *this;
}

JSONAttributeIterator JSONAttributeIterator::operator++(int) {
  failAtEnd();
  JSONAttributeIterator before = *this;
  ++*this;
  return before;
}

JSONAttributeIterator::value_type JSONAttributeIterator::operator*() const {
  failAtEnd();
  return factory_->createFromKey(key_);
}

}  // namespace impexp
