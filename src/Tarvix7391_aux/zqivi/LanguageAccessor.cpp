/*
 * Gives a session's error-text language. It is the language kept by the session's import/export
 * object when that object exists. Otherwise it is the process-wide value, read and written under
 * the mutex.
 */
#include "zqivi/LanguageAccessor.h"

#include "impexp/SessionAttributeDefinition.h"
#include "zqivi/session/Session.h"

namespace zqivi {

namespace {

using Definition = impexp_auxTemplate::SessionAttributeDefinition;

constinit LanguageAccessor theAccessor(Definition::kId, Definition::kName, 0);

}  // namespace

int32_t LanguageAccessor::getLanguage(IviWrapperInterface& wrapper) {
  if (sessionObjectExists(wrapper, attributeId_, attributeName_)) {
    auto* object = static_cast<SessionBase*>(getSessionObject(wrapper, attributeId_, attributeName_));
    // An object of any other type falls back to the process-wide value.
    if (const auto* session = dynamic_cast<const Session<Definition>*>(object); session != nullptr)
      return session->language();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return language_;
}

void LanguageAccessor::setLanguage(int32_t language) {
  std::lock_guard<std::mutex> lock(mutex_);
  language_ = language;
}

LanguageAccessorInterface& languageAccessor() { return theAccessor; }

}  // namespace zqivi
