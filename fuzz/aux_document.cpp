// Configuration documents from any bytes: the parser and, for a document that passes it, the
// validator against a session whose attribute types come from a table. Only the documented refusals
// may come out; anything else aborts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors/Exception.h"
#include "impexp/importexport/DefaultChannelCapabilityInfo.h"
#include "impexp/importexport/ImportConfigurationValidator.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONParser.h"
#include "zqivi/Raise.h"

namespace {

// Every value type and two codes without a view, by the id's remainder; ids ending in 9 are not
// importable, ids of 2^31 and more unknown to the session.
class TableTypes final : public impexp::AttributeTypeGetterInterface {
 public:
  int32_t getType(uint32_t id) override {
    if (id >= 0x80000000u) zqivi::raise(static_cast<int32_t>(0xBFFA000C), "error", "zqivi/IviWrapper", 1300);
    static constexpr int32_t kTypes[] = {1, 2, 4, 5, 10, 11, 13, 14, 3};
    return kTypes[id % 9];
  }
  bool mayImport(uint32_t id) override { return id % 10 != 9; }
  bool isDriversOwn(uint32_t id) override { return id % 20 == 19; }
};

bool documented(int32_t code) {
  switch (static_cast<uint32_t>(code)) {
    case 0xBFFA87B6:  // not one JSON value, or nested too deep
    case 0xBFFA87B7:  // schema, or a value the session's type cannot take
    case 0xBFFA87B3:  // format too new
    case 0xBFFA87B4:  // model number
    case 0xBFFA87B0:  // session channels
    case 0xBFFA87B2:  // generator version
    case 0xBFFA000D:  // attribute an import may not set
    case 0xBFFA000C:  // attribute the session does not know
    case 0xBFFA0054:  // channel-list grammar
    case 0xBFFA0020:
    case 0xBFFA003E:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    impexp::JSONParser parser;
    const impexp::ParsedDocument document = parser.parse(text.c_str());
    TableTypes types;
    const impexp::SessionDescription description{"", "", 7391};
    impexp::ImportConfigurationValidator validator(description, types,
                                                   impexp::DefaultChannelCapabilityInfo::instance());
    impexp::AttributeVector attributes;
    impexp::JSONAttributeContainer container(attributes);
    validator.validate(*document, container);
    // Every entry of an accepted document carries its value, unless its type has no document form; no
    // number is infinite, which no attribute takes and no export writes.
    for (size_t i = 0; i < container.size(); ++i) {
      const impexp::AttributeKey key = container.getKey(i);
      const int32_t type = container.getType(key);
      if (type == 4) {
        ViReal64 number = 0;
        container.getValue(key, number);
        if (!std::isfinite(number)) std::abort();
      } else if (type == 5) {
        std::string value;
        container.getValue(key, value);
      }
    }
  } catch (const qverr::Exception& e) {
    if (!documented(e.code())) std::abort();
  } catch (...) {
    std::abort();
  }
  return 0;
}
