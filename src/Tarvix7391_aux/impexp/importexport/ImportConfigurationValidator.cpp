#include "impexp/importexport/ImportConfigurationValidator.h"

#include <rapidjson/document.h>

#include <cstring>
#include <limits>

#include "errors/Exception.h"
#include "errors/ShownText.h"
#include "errors/Status.h"
#include "impexp/importexport/IviAttributeInterface.h"
#include "impexp/importexport/IviSessionAttributeEnumerator.h"
#include "impexp/importexport/RefusedEntry.h"
#include "qvslid/grammar/ChannelParser.h"
#include "zqivi/IviWrapperInterface.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "ImportConfigurationValidator";

// A value the schema lets through but that cannot be read as the session needs it: reported in the
// schema check's own terms.
[[noreturn]] void refuse(const std::string& schemaLocation, const char* keyword,
                         const std::string& documentLocation) {
  zqivi::raise(static_cast<int32_t>(0xBFFA87B7), "errors::invalidSchema", kFile, 171,
               [&](qverr_JsonCursor& cursor) {
                 cursor.addStringUsage("impexp_kUsageTypeSchemaRuleViolation", schemaLocation);
                 cursor.addStringUsage("impexp_kUsageTypeSchemaViolationType", keyword);
                 cursor.addStringUsage("impexp_kUsageTypeSchemaErrorPath", documentLocation);
               });
}

// Where a value sits, in the schema and the document; the texts are made only for a refusal.
struct Location {
  const char* array;  // null for a member of the root
  size_t index;
  const char* member;

  std::string schema() const {
    return array != nullptr ? std::string("#/properties/") + array + "/items/properties/" + member
                            : std::string("#/properties/") + member;
  }
  std::string document() const {
    return array != nullptr ? std::string("#/") + array + "/" + std::to_string(index) + "/" + member
                            : std::string("#/") + member;
  }
};

[[noreturn]] void refuse(const Location& at, const char* keyword) {
  refuse(at.schema(), keyword, at.document());
}

// A text the engine's C interface and the parsers read as far as its first NUL, which would then be
// another text than the document's: refused, never read short.
bool holdsNul(const rapidjson::Value& text) {
  return std::strlen(text.GetString()) != text.GetStringLength();
}

const char* wholeText(const rapidjson::Value& text, const char* schemaLocation,
                      const char* documentLocation) {
  if (holdsNul(text)) refuse(schemaLocation, "type", documentLocation);
  return text.GetString();
}

// An entry refused for what the document gives it, named by its attribute, channel and value.
[[noreturn]] void refuseEntry(int32_t code, const char* constant, int32_t line, uint32_t id,
                              const std::string& channel, const std::string* value) {
  zqivi::raise(code, constant, kFile, line, [&](qverr_JsonCursor& cursor) {
    describeRefusedEntry(cursor, static_cast<int32_t>(id), channel, value);
  });
}

// An integer written without fraction or exponent, within T's range.
template <class T>
T readInteger(const rapidjson::Value& value, const Location& at) {
  if (!value.IsNumber() || value.IsDouble()) refuse(at, "type");
  if (value.IsInt64()) {
    const int64_t number = value.GetInt64();
    if (number < static_cast<int64_t>(std::numeric_limits<T>::min())) refuse(at, "minimum");
    if (static_cast<uint64_t>(std::numeric_limits<T>::max()) < static_cast<uint64_t>(number) && number > 0)
      refuse(at, "maximum");
    return static_cast<T>(number);
  }
  // Only an unsigned number above the signed 64-bit range is left.
  if (static_cast<uint64_t>(std::numeric_limits<T>::max()) < value.GetUint64()) refuse(at, "maximum");
  return static_cast<T>(value.GetUint64());
}

// A document's value as a refusal names it: a number as the document reads it, a text as it stands
// (the description shows its control characters); false for one that is neither nor a boolean.
bool documentValueText(const rapidjson::Value& value, std::string& text) {
  if (value.IsBool()) {
    text = value.GetBool() ? "true" : "false";
  } else if (value.IsString()) {
    text.assign(value.GetString(), value.GetStringLength());
  } else if (value.IsInt64()) {
    text = std::to_string(value.GetInt64());
  } else if (value.IsUint64()) {
    text = std::to_string(value.GetUint64());
  } else if (value.IsNumber()) {
    text = valueText(value.GetDouble());
  } else {
    return false;
  }
  return true;
}

void storeValue(JSONAttributeContainerInterface& container, const AttributeKey& key, int32_t type,
                const rapidjson::Value& value, const Location& at) {
  // The engine would take the text up to its NUL: a value the document does not give.
  if (type == kTypeViString && value.IsString() && holdsNul(value)) {
    std::string shown;
    documentValueText(value, shown);
    refuseEntry(static_cast<int32_t>(0xBFFA0010), "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)", 121,
                static_cast<uint32_t>(key.id), key.channel, &shown);
  }
  switch (type) {
    case kTypeViInt32:
      container.setValue(key, readInteger<ViInt32>(value, at));
      break;
    case kTypeViInt64:
      container.setValue(key, readInteger<ViInt64>(value, at));
      break;
    case kTypeViReal64:
      if (!value.IsNumber()) refuse(at, "type");
      container.setValue(key, value.GetDouble());
      break;
    case kTypeViString:
      if (!value.IsString()) refuse(at, "type");
      container.setValue(key, std::string(value.GetString(), value.GetStringLength()));
      break;
    case kTypeViSession:
      container.setValue(key, readInteger<ViSession>(value, at));
      break;
    case kTypeViBoolean:
      // Only the literals: a number or a text that looks true is not taken for one.
      if (!value.IsBool()) refuse(at, "type");
      container.setValue(key, static_cast<ViBoolean>(value.GetBool() ? 1 : 0));
      break;
    default:
      break;
  }
}

}  // namespace

int32_t IviSessionAttributeTypeGetter::getType(uint32_t id) {
  ViInt32 type = kTypeUnknown;
  wrapper_.getAttributeType(static_cast<ViAttr>(id), &type, 0);
  return type;
}

bool IviSessionAttributeTypeGetter::mayImport(uint32_t id) {
  // An attribute the session lacks has no flags to read.
  const auto attribute = static_cast<ViAttr>(id);
  return wrapper_.attributeIsAvailable(nullptr, attribute) == 1 &&
         IviSessionAttributeEnumerator::qualifies(wrapper_, attribute);
}

bool IviSessionAttributeTypeGetter::isDriversOwn(uint32_t id) {
  // Readable by the user (0x02, 0x08 clear) and writable (0x04 clear), but not by the user (0x10).
  const auto attribute = static_cast<ViAttr>(id);
  ViInt32 flags = 0;
  return wrapper_.attributeIsAvailable(nullptr, attribute) == 1 &&
         wrapper_.getAttributeFlags(attribute, &flags, 0) >= 0 && (flags & 0x1E) == 0x10;
}

bool parseVersionString(const char* text, uint32_t* packed) {
  if (text == nullptr) return false;
  const char* p = text;
  // No leading zeros; at most `limit`.
  auto number = [&p](uint32_t limit, uint32_t& out) {
    if (*p < '0' || *p > '9') return false;
    if (*p == '0') {
      ++p;
      out = 0;
      return *p < '0' || *p > '9';
    }
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<uint64_t>(*p - '0');
      if (value > limit) return false;
      ++p;
    }
    out = static_cast<uint32_t>(value);
    return true;
  };
  uint32_t major = 0, minor = 0, fix = 0, phase = 0, build = 0;
  if (!number(255, major) || *p++ != '.' || !number(15, minor) || *p++ != '.' || !number(15, fix))
    return false;
  switch (*p++) {
    case 'd':
      phase = 0;
      break;
    case 'a':
      phase = 1;
      break;
    case 'b':
      phase = 2;
      break;
    case 'f':
      phase = 3;
      break;
    default:
      return false;
  }
  if (!number(16383, build)) return false;
  if (packed != nullptr) *packed = major << 24 | minor << 20 | fix << 16 | phase << 14 | build;
  return true;
}

ChannelMap ImportConfigurationValidator::mapChannels(const char* documentChannels) const {
  ChannelMap map;
  const char* sessionChannels = description_.channels.c_str();
  if (sessionChannels[0] == '\0' && documentChannels[0] == '\0') return map;
  qvslid::ChannelParser session(&channels_);
  qvslid::ChannelParser document(&channels_);
  qverr::OwnedStatus owned;
  session.parse(sessionChannels, owned.status);
  qverr_throwIfStatusError(owned.status);
  document.parse(documentChannels, owned.status);
  qverr_throwIfStatusError(owned.status);
  if (session.indices().size() != document.indices().size()) {
    zqivi::raise(static_cast<int32_t>(0xBFFA87B0), "errors::incompatibleSessionChannels", kFile, 110,
                 [&](qverr_JsonCursor& cursor) {
                   cursor.addStringUsage("impexp_kUsageTypeAttributeConfigurationSessionChannels",
                                         sessionChannels);
                   cursor.addStringUsage("impexp_kUsageTypeExpectedSessionChannels", documentChannels);
                 });
  }
  for (auto d = document.begin(), s = session.begin(); d != document.end() && s != session.end(); ++d, ++s)
    map[*d] = *s;
  return map;
}

void ImportConfigurationValidator::validate(const rapidjson::Document& document,
                                            JSONAttributeContainerInterface& container) {
  const int32_t oldest = readInteger<int32_t>(document["oldestCompatibleFormatVersion"],
                                              Location{nullptr, 0, "oldestCompatibleFormatVersion"});
  if (oldest > 1) {
    zqivi::raise(static_cast<int32_t>(0xBFFA87B3), "errors::libraryOutOfDate", kFile, 82,
                 [&](qverr_JsonCursor& cursor) {
                   cursor.addInt32Usage("impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion", 1);
                   cursor.addInt32Usage("impexp_kUsageTypeAttributeConfigurationExpectedVersion", oldest);
                 });
  }

  const rapidjson::Value& devices = document["devices"];
  for (rapidjson::SizeType i = 0; i < devices.Size(); ++i) {
    const int32_t model =
        readInteger<int32_t>(devices[i]["modelNumber"], Location{"devices", i, "modelNumber"});
    if (model != description_.modelNumber) {
      zqivi::raise(static_cast<int32_t>(0xBFFA87B4), "errors::incompatibleModelNumber", kFile, 206,
                   [&](qverr_JsonCursor& cursor) {
                     cursor.addInt32Usage("impexp_kUsageTypeAttributeConfigurationModelNumber", model);
                     cursor.addInt32Usage("impexp_kUsageTypeExpectedModelNumber", description_.modelNumber);
                   });
    }
  }

  const ChannelMap channelMap = mapChannels(wholeText(
      document["session"]["channels"], "#/properties/session/properties/channels", "#/session/channels"));

  const char* version = wholeText(document["generatedBy"]["version"],
                                  "#/properties/generatedBy/properties/version", "#/generatedBy/version");
  if (!parseVersionString(version)) {
    zqivi::raise(static_cast<int32_t>(0xBFFA87B2), "errors::invalidVersionFormat", kFile, 147,
                 [&](qverr_JsonCursor& cursor) {
                   cursor.addStringUsage("impexp_kUsageTypeAttributeConfigurationVersion", version);
                 });
  }

  const rapidjson::Value& attributes = document["attributes"];
  for (rapidjson::SizeType i = 0; i < attributes.Size(); ++i) {
    const rapidjson::Value& entry = attributes[i];
    const auto id = readInteger<uint32_t>(entry["id"], Location{"attributes", i, "id"});
    std::string name;
    if (const auto found = entry.FindMember("name"); found != entry.MemberEnd()) {
      if (!found->value.IsString()) refuse(Location{"attributes", i, "name"}, "type");
      name.assign(found->value.GetString(), found->value.GetStringLength());
    }
    const rapidjson::Value& named = entry["channel"];
    std::string channel(named.GetString(), named.GetStringLength());
    if (const auto mapped = channelMap.find(channel); mapped != channelMap.end()) channel = mapped->second;

    int32_t type = kTypeUnknown;
    try {
      type = types_.getType(id);
    } catch (qverr::ExceptionBase& refusal) {
      // The engine refuses an attribute it does not know without a word: the entry is named.
      std::string value;
      const auto found = entry.FindMember("value");
      const bool valued = found != entry.MemberEnd() && documentValueText(found->value, value);
      nameRefusedEntry(refusal.status(), static_cast<int32_t>(id), channel, valued ? &value : nullptr);
      throw;
    }
    if (!types_.mayImport(id)) {
      if (types_.isDriversOwn(id)) continue;
      // Hidden anchors and read-only attributes are no more the document's to set than to write.
      zqivi::raise(static_cast<int32_t>(0xBFFA000D), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0D)", kFile, 190,
                   [&](qverr_JsonCursor& cursor) { cursor.addUInt32Usage("kUsageTypeAttributeId", id); });
    }
    // No channel's name holds a control character, nor a NUL, at which the engine would read another
    // name: refused before the engine shows it.
    if (qverr::holdsControlCharacter(channel)) {
      std::string value;
      const bool valued = documentValueText(entry["value"], value);
      refuseEntry(static_cast<int32_t>(0xBFFA0020), "(((-2147483647L-1) + 0x3FFA0000L) + 0x20)", 262, id,
                  channel, valued ? &value : nullptr);
    }
    const AttributeKey key{static_cast<int32_t>(id), std::move(channel)};
    container.add(key, type, name);
    storeValue(container, key, type, entry["value"], Location{"attributes", i, "value"});
  }
}

}  // namespace impexp
