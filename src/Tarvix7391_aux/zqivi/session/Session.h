// The session part of a per-session object: the language of its error texts and the hidden
// attribute through which the object is found (Definition::kId, registered as Definition::kName).
#pragma once

#include <cstdint>
#include <memory>

#include "zqivi/IviWrapper.h"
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
    try {
      attribute_ = std::make_unique<AddrAttribute>(Definition::kId, *wrapper);
    } catch (...) {
      try {
        wrapper->deleteAttribute(id, 0);
      } catch (...) {
      }
      throw;
    }
  }
  ~Session() override = default;

  int32_t language() const { return language_; }

 protected:
  // Stores the object's address in the hidden attribute: called by the most derived class once it
  // is whole, since an export on another thread may find the address at once. Until then the
  // attribute holds null, which finds no object. A close on another thread may delete the object as
  // soon as the address is there, so the store goes through a wrapper of its own on the handle,
  // taken before: nothing of the object is read after it.
  void publish() {
    IviWrapper own(wrapper().getVi());
    SessionBase* const address = this;
    own.setAttributeViAddr(nullptr, static_cast<ViAttr>(Definition::kId), 4, address, 0);
  }

 private:
  int32_t language_;
  std::unique_ptr<AddrAttribute> attribute_;
};

}  // namespace zqivi
