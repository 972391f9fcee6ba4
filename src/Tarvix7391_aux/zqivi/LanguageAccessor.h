// The language of the error texts the auxiliary exports record on a session: the one its session
// object keeps, else the process-wide index.
#pragma once

#include <cstdint>
#include <mutex>

namespace zqivi {

class IviWrapperInterface;

class LanguageAccessorInterface {
 public:
  virtual ~LanguageAccessorInterface() {}
  virtual int32_t getLanguage(IviWrapperInterface& wrapper) = 0;
  virtual void setLanguage(int32_t language) = 0;
};

class LanguageAccessor final : public LanguageAccessorInterface {
 public:
  constexpr LanguageAccessor(int32_t attributeId, const char* attributeName, int32_t language)
      : attributeId_(attributeId), attributeName_(attributeName), language_(language) {}
  LanguageAccessor(const LanguageAccessor&) = delete;
  LanguageAccessor& operator=(const LanguageAccessor&) = delete;

  // Asks the engine for the session object without holding the mutex.
  int32_t getLanguage(IviWrapperInterface& wrapper) override;
  // Stored unchecked.
  void setLanguage(int32_t language) override;

 private:
  int32_t attributeId_;
  const char* attributeName_;
  int32_t language_;
  std::mutex mutex_;
};

// The library's one instance, over the import/export object's attribute, language 0; it exists
// before any code runs.
LanguageAccessorInterface& languageAccessor();

}  // namespace zqivi
