// The dynamic description on arbitrary error descriptions: it ends with a text (valid JSON from
// the encoder) or with a failure code in the status, never both and never neither.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors/Status.h"
#include "xlator/LuaTranslator.h"
#include "xlator/Translator.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void* allocText(void*, size_t size, void*, qverr::Status*) { return std::malloc(size); }

qvxlator_Translator* translator() {
  static qvxlator_Translator* instance = [] {
    qverr::Status status;
    qvxlator_Translator* created =
        qvxlatorlua_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status);
    require(created != nullptr);
    qverr_freeStatus(&status);
    std::atexit([] { instance->destroy(instance); });
    return created;
  }();
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the language (beyond 5 included), the rest is the description.
  if (size < 1) return 0;
  const std::string json(reinterpret_cast<const char*>(data) + 1, size - 1);
  qverr::Status status;
  qvxlator_Translator* t = translator();
  char* text = t->getDynamicDesc(t, json.c_str(), data[0] % 8, "json1", allocText, nullptr, &status);
  require((text != nullptr) == (status.code == 0));
  require(text == nullptr || (text[0] == '{' && std::string(text).find("\"debug\"") != std::string::npos));
  std::free(text);
  qverr_freeStatus(&status);
  return 0;
}
