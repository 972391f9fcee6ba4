// The session part of a per-session object: the language of its error texts and the hidden
// attribute through which the object is found (Definition::kId, registered as Definition::kName).
#pragma once

#include <cstdint>
#include <memory>

#include "zqivi/session/Attribute.h"
#include "zqivi/session/SessionBase.h"

namespace zqivi {

template <class Definition>
class Session : public SessionBase {
 public:
  // Takes the wrapper, also when this throws. An index outside 0 to 5 is kept as 0.
  Session(IviWrapperInterface* wrapper, int32_t language)
      : SessionBase(wrapper), language_(language >= 0 && language <= 5 ? language : 0) {
    const ViAttr id = static_cast<ViAttr>(Definition::kId);
    wrapper->addAttributeViAddr(id, Definition::kName, nullptr, 0x18, nullptr, nullptr, 0);
    std::unique_ptr<AddrAttribute> attribute;
    try {
      attribute = std::make_unique<AddrAttribute>(Definition::kId, *wrapper);
    } catch (...) {
      try {
        wrapper->deleteAttribute(id, 0);
      } catch (...) {
      }
      throw;
    }
    // On failure the attribute's owner deletes it again. Nothing reads the address before the
    // object is complete.
    wrapper->setAttributeViAddr(nullptr, id, 4, static_cast<SessionBase*>(this), 0);
    attribute_ = std::move(attribute);
  }
  ~Session() override = default;

  int32_t language() const { return language_; }

 private:
  int32_t language_;
  std::unique_ptr<AddrAttribute> attribute_;
};

}  // namespace zqivi
