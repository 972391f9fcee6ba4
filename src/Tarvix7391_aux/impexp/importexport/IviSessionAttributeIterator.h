// Walks the session's exportable (attribute, channel) pairs in the engine's table order: a
// session-wide attribute once with an empty channel, a channel-based one once per instance of its
// repeated capability (once with an empty channel when the capability has none). Dereferencing gives
// the session's typed view of the current pair.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "impexp/importexport/AttributeFacadeFactoryInterface.h"
#include "impexp/importexport/IviSessionAttributeEnumerator.h"

namespace impexp {

class IviSessionAttributeIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::shared_ptr<IviAttributeBaseInterface>;
  using difference_type = std::ptrdiff_t;
  using pointer = const value_type*;
  using reference = value_type;

  static IviSessionAttributeIterator begin(zqivi::IviWrapperInterface& wrapper,
                                           AttributeFacadeFactoryInterface& factory);
  static IviSessionAttributeIterator end(zqivi::IviWrapperInterface& wrapper,
                                         AttributeFacadeFactoryInterface& factory);

  value_type operator*() const { return facade_; }
  IviSessionAttributeIterator& operator++();
  IviSessionAttributeIterator operator++(int) {
    IviSessionAttributeIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const IviSessionAttributeIterator&, const IviSessionAttributeIterator&) = default;

 private:
  IviSessionAttributeIterator(zqivi::IviWrapperInterface& wrapper, AttributeFacadeFactoryInterface& factory,
                              IviSessionAttributeEnumerator enumerator)
      : wrapper_(&wrapper), factory_(&factory), enumerator_(enumerator) {}

  void loadAttribute();
  void nextAttribute();

  zqivi::IviWrapperInterface* wrapper_;
  AttributeFacadeFactoryInterface* factory_;
  IviSessionAttributeEnumerator enumerator_;
  // Empty for a session-wide attribute.
  std::string repCapName_;
  // 1-based within the repeated capability; 0 for a session-wide attribute.
  int32_t instance_ = 0;
  std::shared_ptr<IviAttributeBaseInterface> facade_;
};

}  // namespace impexp
