// In-place JSON error descriptions: writers, usage elements and a validating reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qverr {
struct Status;
}
namespace midt {
template <class T>
class AttributeErrorInfoAccessor;
}
namespace qvsdo {
struct ChannelListUsage;
}

using qverr_GrowFn = char* (*)(char* position, qverr::Status* status);

// ---- in-place writers: no growth; return the position after the write, or null ----
char* qverr_jsonInsertString(char* position, const char* name, const char* text);
char* qverr_jsonInsertString(char* position, const char* name, std::string_view text);
char* qverr_jsonInsertBool(char* position, const char* name, bool value);
char* qverr_jsonInsertInt(char* position, const char* name, int32_t value);
char* qverr_jsonInsertUInt(char* position, const char* name, uint32_t value);
char* qverr_jsonInsertDouble(char* position, double value);  // unnamed, "%.20g"
char* qverr_jsonInsertRaw(char* position, const char* name, std::string_view valueText);
char* qverr_jsonInsertObject(char* position, const char* name);  // position of its closing brace
char* qverr_jsonInsertArray(char* position, const char* name);   // position of its closing bracket

// ---- growing writers: retry through the grow callback until the write fits ----
char* qverr_jsonAddString(char* position, const char* name, std::string_view text, qverr_GrowFn grow,
                          qverr::Status* status);
char* qverr_jsonAddBool(char* position, const char* name, bool value, qverr_GrowFn grow,
                        qverr::Status* status);
char* qverr_jsonAddInt(char* position, const char* name, int32_t value, qverr_GrowFn grow,
                       qverr::Status* status);
char* qverr_jsonAddUInt(char* position, const char* name, uint32_t value, qverr_GrowFn grow,
                        qverr::Status* status);
char* qverr_jsonAddDouble(char* position, double value, qverr_GrowFn grow, qverr::Status* status);
char* qverr_jsonAddRaw(char* position, const char* name, std::string_view valueText, qverr_GrowFn grow,
                       qverr::Status* status);
char* qverr_jsonBeginObject(char* position, const char* name, qverr_GrowFn grow, qverr::Status* status);
char* qverr_jsonBeginArray(char* position, const char* name, qverr_GrowFn grow, qverr::Status* status);
// A complete JSON text as the next element or value at a position (a comma first when the container
// is not empty).
inline char* qverr_jsonInsertText(char* position, std::string_view jsonText, qverr_GrowFn grow,
                                  qverr::Status* status) {
  return qverr_jsonAddRaw(position, nullptr, jsonText, grow, status);
}

// ---- escaping and number formats ----
size_t qverr_jsonEscapedLength(std::string_view text);
char* qverr_jsonEscape(char* out, std::string_view text);  // returns the end of what it wrote
std::string qverr_formatEngineering(double value);         // engineering form of a finite value
std::string qverr_formatFloat(double value);               // "NaN", "Infinity", "-Infinity" or engineering

// ---- usages ----
struct qverr_Usage {
  enum Kind { kStringList, kDoubleList, kEnumList };
  const char* name = nullptr;
  Kind kind = kStringList;
  std::span<const std::string> strings;
  std::span<const double> doubles;
  std::span<const int32_t> enums;
  int32_t enumId = 0;  // the attribute whose value names the translator looks up
};

qverr_Usage qverr_makeValidStringValuesUsage(std::span<const std::string> values);
qverr_Usage qverr_makeValidDoubleValuesUsage(const char* usageName, std::span<const double> values);
// The list is referenced, not copied: it must outlive the write.
qverr_Usage qverr_makeValidEnumValuesUsage(const char* usageName, int32_t enumId,
                                           std::span<const int32_t> values);

// The writing cursor. A null position means writing has failed; every later write is a no-op.
struct qverr_JsonCursor {
  char* position = nullptr;
  qverr_GrowFn grow = nullptr;
  qverr::Status* status = nullptr;

  qverr_JsonCursor() = default;
  qverr_JsonCursor(char* pos, qverr::Status* st);

  static qverr_JsonCursor openOrderedData(qverr::Status& status);

  explicit operator bool() const { return position != nullptr; }

  qverr_JsonCursor& addUInt32Usage(const char* usage, uint32_t value);
  qverr_JsonCursor& addInt32Usage(const char* usage, int32_t value);
  qverr_JsonCursor& addInt64Usage(const char* usage, int64_t value);
  qverr_JsonCursor& addUInt64Usage(const char* usage, uint64_t value);
  qverr_JsonCursor& addFloatUsage(const char* usage, double value);
  // The value as errors/ShownText.h shows a text the user gave.
  qverr_JsonCursor& addStringUsage(const char* usage, std::string_view value);
  qverr_JsonCursor& addStringListUsage(const qverr_Usage& usage);
  qverr_JsonCursor& addDoubleListUsage(const qverr_Usage& usage);
  qverr_JsonCursor& addBoolUsage(const char* usage, bool value);
  qverr_JsonCursor& addEnumUsage(const char* usage, int32_t enumId, int32_t value);
  qverr_JsonCursor& addEnumListUsage(const qverr_Usage& usage);
  // {"type":"usage","usage":name,"value":[n,...],"value_type":"uint32_t"}, numbers as "%u".
  qverr_JsonCursor& addUInt32ListUsage(const char* usage, std::span<const uint32_t> values);
  // The same for a list of channels; defined in qvsdo/session/ChannelList.h.
  qverr_JsonCursor& addUInt32ListUsage(const qvsdo::ChannelListUsage& usage);
  // "kUsageTypeAttributeIdentifier", then "kUsageTypeChannelName" when the channel is not empty.
  qverr_JsonCursor& addAttributeUsage(uint32_t attributeId, const char* channelName);
  // A channel that may hold a NUL, shown whole.
  qverr_JsonCursor& addAttributeUsage(uint32_t attributeId, std::string_view channelName);
  // The same pair for the attribute an accessor names; defined in midt/Accessors.h.
  template <class T>
  qverr_JsonCursor& addAccessorAttributeUsage(const midt::AttributeErrorInfoAccessor<T>& accessor);
  qverr_JsonCursor& addComment(std::string_view text);
  // {"type":"elaboration","usage":term}: a sentence of the translator's dictionary.
  qverr_JsonCursor& addElaborationTerm(const char* term);
  qverr_JsonCursor& addEmpty();
  // Bare ordered-data elements: a string, or a number ("%.20g") that follows one.
  qverr_JsonCursor& addElaborationText(std::string_view text);
  qverr_JsonCursor& addElaborationNumber(double value);
  qverr_JsonCursor& addElaborationUInt(uint32_t value);
  // "value" members and elements in the float encoding.
  qverr_JsonCursor& addDoubleValue(double value);
  qverr_JsonCursor& addDoubleListValue(std::span<const double> values);
  qverr_JsonCursor& addDoubleElement(double value);
  qverr_JsonCursor& addStringListValue(std::span<const std::string> values);
  qverr_JsonCursor& addInt32ListValue(std::span<const int32_t> values);
  // The "value_type" member of an enumeration: {"type":"enum","id":enumId,"value_type":"int32_t"}.
  qverr_JsonCursor& addEnumValueType(int32_t enumId);

  // Generic members at the cursor (growing), for component debug objects and the like.
  qverr_JsonCursor& addString(const char* name, std::string_view value);
  qverr_JsonCursor& addInt(const char* name, int32_t value);
  qverr_JsonCursor& addUInt(const char* name, uint32_t value);
  // Opens "name":{} and returns a cursor inside it; this cursor moves past the object.
  qverr_JsonCursor beginObject(const char* name);
  qverr_JsonCursor beginArray(const char* name);
  // Moves one character on (past a closing bracket of a just-written container).
  qverr_JsonCursor& stepOver();
};

// Writes the "value" member of a usage entry as "value":[n,n,...], each number with "%u", in order.
qverr_JsonCursor& qverr_jsonWriteUInt32Array(qverr_JsonCursor& cursor, std::span<const uint32_t> values);

// The translator envelope, by default the device library's. A description that already names
// another translator takes no members.
inline constexpr const char* qverr_kTranslatorName = "mxlator_qv7391API";
qverr_JsonCursor qverr_openTranslatorInfo(qverr::Status& status,
                                          std::string_view translator = qverr_kTranslatorName);
qverr_JsonCursor qverr_openOrderedData(qverr::Status& status,
                                       std::string_view translator = qverr_kTranslatorName);
// A cursor at the closing brace of the root object, after making sure a buffer exists.
qverr_JsonCursor qverr_openRoot(qverr::Status& status);

// ---- reader ----
struct qverr_JsonToken {
  enum Kind : int32_t { kError = 0, kNull, kBool, kNumber, kString, kArray, kObject };
  int32_t kind = kError;
  const char* position = nullptr;
  size_t length = 0;  // raw string contents or number text; fault code for kError
  bool isReal = false;
};

// Parses one value at `position` (blanks before it skipped); returns the position after it or null.
const char* qverr_jsonParseValue(const char* position, qverr_JsonToken* token);
const char* qverr_jsonFindEnd(const char* position);
char* qverr_jsonFindEnd(char* position);
const char* qverr_jsonFindMember(const char* position, const char* name);
char* qverr_jsonFindMember(char* position, const char* name);
std::string_view qverr_jsonGetString(const char* position);
int32_t qverr_jsonGetInt(const char* position);

// Classifies the value at `position` (kinds 0 none to 6 object) and returns the position after it.
inline const char* qverr_jsonReadValue(const char* position, qverr_JsonToken* value) {
  return qverr_jsonParseValue(position, value);
}

class qverr_JsonStringDecoder {
 public:
  qverr_JsonStringDecoder(const char* raw, size_t length) : p_(raw), end_(raw + length) {}
  explicit qverr_JsonStringDecoder(std::string_view raw) : p_(raw.data()), end_(raw.data() + raw.size()) {}
  // The next decoded byte; 0 at the end or at a bad escape.
  char nextChar();
  std::string decodeAll();

 private:
  const char* p_;
  const char* end_;
  unsigned char pending_[4] = {};
  int pendingCount_ = 0;
  int pendingIndex_ = 0;
  bool failed_ = false;
};

namespace qvhtl {
template <class Unit, bool kVectorGrowth>
class BasicString;
}
// Appends a string value (a kString token) with its escapes resolved; \u escapes become UTF-8.
// Growth failures are recorded in `status`.
void qverr_jsonUnescape(const qverr_JsonToken& value, qvhtl::BasicString<char, false>& out,
                        qverr::Status& status);
