/*
 * Walks the session's qualifying attributes and, for a channel-based one, each instance of its
 * repeated capability, keeping the current typed view in facade_. The enumerator picks the
 * attribute. loadAttribute reads the attribute's capability name and first instance. operator++
 * steps the instance and moves to nextAttribute once the engine gives no further name.
 */
#include "impexp/importexport/IviSessionAttributeIterator.h"

#include <utility>

#include "zqivi/IviWrapperInterface.h"

namespace impexp {

IviSessionAttributeIterator IviSessionAttributeIterator::begin(zqivi::IviWrapperInterface& wrapper,
                                                               AttributeFacadeFactoryInterface& factory) {
  IviSessionAttributeIterator iterator(wrapper, factory, IviSessionAttributeEnumerator::begin(wrapper));
  // An empty table leaves the view null and every other member at its default, which is exactly
  // what end() holds.
  if (!iterator.enumerator_.atEnd()) iterator.loadAttribute();
  return iterator;
}

IviSessionAttributeIterator IviSessionAttributeIterator::end(zqivi::IviWrapperInterface& wrapper,
                                                             AttributeFacadeFactoryInterface& factory) {
  return IviSessionAttributeIterator(wrapper, factory, IviSessionAttributeEnumerator::end(wrapper));
}

void IviSessionAttributeIterator::loadAttribute() {
  const ViAttr id = static_cast<ViAttr>(enumerator_.id());
  ViConstString repCap = nullptr;
  wrapper_->getAttributeRepCapName(id, &repCap, 0);
  repCapName_ = repCap != nullptr ? repCap : "";
  std::string channel;
  if (repCapName_.empty()) {
    instance_ = 0;
  } else {
    instance_ = 1;
    ViConstString first = nullptr;
    wrapper_->getNthRepCapName(repCapName_.c_str(), instance_, &first, 0);
    if (first != nullptr) channel = first;
  }
  facade_ = factory_->createFromKey(AttributeKey{enumerator_.id(), std::move(channel)});
}

void IviSessionAttributeIterator::nextAttribute() {
  enumerator_.advance();
  if (enumerator_.atEnd()) {
    facade_.reset();
    // Cleared so that the defaulted equality, which compares every member, matches end().
    repCapName_.clear();
    instance_ = 0;
    return;
  }
  loadAttribute();
}

IviSessionAttributeIterator& IviSessionAttributeIterator::operator++() {
  if (repCapName_.empty()) {
    nextAttribute();
    return *this;
  }
  ++instance_;
  ViConstString name = nullptr;
  wrapper_->getNthRepCapName(repCapName_.c_str(), instance_, &name, 0);
  // With two instances, for example, names come back at 1 and 2 and none at 3, so the third step
  // moves on to the next attribute.
  if (name == nullptr) {
    nextAttribute();
    return *this;
  }
  facade_ = factory_->createFromKey(AttributeKey{enumerator_.id(), name});
  return *this;
}

}  // namespace impexp
