/*
 * Finds a session's hidden object again from its handle alone. sessionObjectExists checks in turn
 * that the handle is non-zero, that the session is live, and that attribute id is present and
 * registered under exactly name. getSessionObject reads the stored address only once that check
 * passes, and raises otherwise.
 */
#include "zqivi/session/SessionBase.h"

#include <cstring>

#include "zqivi/Raise.h"

namespace zqivi {

bool sessionObjectExists(IviWrapperInterface& wrapper, int32_t id, const char* name) {
  if (wrapper.getVi() == 0) return false;
  if (wrapper.sessionIsAvailable() != 1) return false;
  const ViAttr attribute = static_cast<ViAttr>(id);
  if (wrapper.attributeIsAvailable(nullptr, attribute) != 1) return false;
  char registered[256] = {};
  if (wrapper.getAttributeName(attribute, sizeof registered, registered, 1) < 0) return false;
  // The engine's text is not trusted to end inside the buffer.
  const size_t length = strnlen(registered, sizeof registered);
  // A name that fills all 256 bytes with no terminator answers false before strcmp could read past
  // the buffer.
  return length < sizeof registered && std::strcmp(registered, name) == 0;
}

ViAddr getSessionObject(IviWrapperInterface& wrapper, int32_t id, const char* name) {
  if (!sessionObjectExists(wrapper, id, name)) raiseNoSessionObject();
  ViAddr object = nullptr;
  wrapper.getAttributeViAddr(nullptr, static_cast<ViAttr>(id), 0, &object, 0);
  return object;
}

void raiseNoSessionObject() {
  raise(static_cast<int32_t>(0xBFFA1190), "(-1074130544L)", "zqivi/session/SessionBase", 76);
}

}  // namespace zqivi
