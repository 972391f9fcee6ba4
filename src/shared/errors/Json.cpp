/*
 * Reads and edits JSON text in place inside a status's buffer. The in-place writers open a gap at
 * a position by moving the text's tail into the run of NUL bytes after its terminator, add the
 * separating comma, and return the position after the new member, or null when the run is too
 * short; the growing writers retry through a grow function. qverr_JsonCursor chains these writers
 * to build usage, comment and elaboration elements. The envelope functions give it the root
 * object, the translator_info object and its ordered_data array to write into. The reader checks
 * and skips values with a recursive parser limited in depth, finds members by decoded key, and
 * decodes string escapes to UTF-8.
 */
#include "errors/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "errors/ShownText.h"
#include "errors/Status.h"
#include "platform/HtlString.h"

namespace {

constexpr int kMaxDepth = 256;  // descriptions are shallow; deeper input is refused, not recursed

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Stops at the terminating NUL, which is not a blank, so the scan ends at the end of the text.
const char* skipBlanks(const char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

// ---- escaping ----

size_t escapedLength(std::string_view text) {
  size_t n = 0;
  // Counts exactly the bytes escapeInto will write, which makeRoom reserves before anything is
  // written: two for a short escape, six for another control byte or DEL, one otherwise, so "a\tb"
  // counts 4.
  for (unsigned char c : text) {
    switch (c) {
      case '\b': case '\t': case '\n': case '\f': case '\r': case '"': case '\\':
        n += 2;
        break;
      default:
        n += (c < 0x20 || c == 0x7F) ? 6 : 1;
    }
  }
  return n;
}

char* escapeInto(char* out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  for (unsigned char c : text) {
    char e = 0;
    switch (c) {
      case '\b': e = 'b'; break;
      case '\t': e = 't'; break;
      case '\n': e = 'n'; break;
      case '\f': e = 'f'; break;
      case '\r': e = 'r'; break;
      case '"': e = '"'; break;
      case '\\': e = '\\'; break;
      default: break;
    }
    if (e != 0) {
      *out++ = '\\';
      *out++ = e;
    } else if (c < 0x20 || c == 0x7F) {
      *out++ = '\\';
      *out++ = 'u';
      *out++ = '0';
      *out++ = '0';
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 0xF];
    } else {
      *out++ = static_cast<char>(c);
    }
  }
  return out;
}

// ---- making room ----

// Opens a gap of `n` bytes for a member at `position`, with the separating comma where needed.
// Returns where the member text goes and sets `after` to the position after the member.
char* makeRoom(char* position, size_t n, char** after) {
  // Position is an opening bracket, to put the member first, a byte inside the container such as
  // its closing bracket, to put the member before that byte, or the text's terminator.
  if (position == nullptr) return nullptr;
  char* p = position;
  bool atStart = false;
  if (*p == '{' || *p == '[') {
    ++p;
    atStart = true;
  }
  bool empty;
  if (atStart) {
    // Blanks inside an empty container (a caller's "{ }") must not earn a trailing comma.
    const char* q = p;
    while (isBlank(*q)) ++q;
    empty = (*q == '}' || *q == ']');
  } else {
    // Looking back over blanks decides whether the container is still empty: {} at its '}' takes
    // no comma, while {"a":1} at its '}' does.
    const char* q = p - 1;
    while (isBlank(*q)) --q;
    empty = (*q == '{' || *q == '[');
  }
  // At the terminator itself a bare value goes at the end of the text with no comma.
  const bool comma = !empty && *p != '\0';
  const size_t total = n + (comma ? 1 : 0);
  const size_t tailLength = std::strlen(p);
  char* terminator = p + tailLength;
  // The free room is the run of NULs after the terminator; counting stops once it is enough, so an
  // insert costs its own size, not the buffer's.
  size_t room = 0;
  for (const char* z = terminator + 1; room < total && *z == '\0'; ++z) ++room;
  // Too little room leaves the text unchanged and returns null, which the growing writers take as
  // the signal to grow.
  if (room < total) return nullptr;
  // Moving the tail together with its terminator by total bytes uses up that much of the NUL run;
  // inserting "a":1 into {} at '{' moves "}" five bytes right and writes the member where it
  // stood.
  std::memmove(p + total, p, tailLength + 1);
  char* member;
  // Three layouts: with no comma the member fills the gap; put first in a non-empty container it
  // is member then comma; otherwise it is comma then member.
  if (!comma) {
    member = p;
  } else if (atStart) {
    member = p;
    p[total - 1] = ',';
  } else {
    p[0] = ',';
    member = p + 1;
  }
  // After a member put first, the position after it is the comma that follows it, so that the
  // next write goes between it and the old first member.
  *after = comma && atStart ? p + total - 1 : p + total;
  return member;
}

// Inserts "name":value (or a bare value), the value either raw or as an escaped string.
char* insertMember(char* position, const char* name, std::string_view value, bool quoted) {
  if (position == nullptr) return nullptr;
  std::string_view nameView = name != nullptr ? std::string_view(name) : std::string_view();
  // A quoted value adds two quotes and a name adds its quotes and colon, so name "line" with raw
  // value "12" needs 4 + 3 + 2 = 9 bytes for "line":12.
  size_t n = quoted ? escapedLength(value) + 2 : value.size();
  if (name != nullptr) n += escapedLength(nameView) + 3;
  char* after = nullptr;
  char* out = makeRoom(position, n, &after);
  if (out == nullptr) return nullptr;
  if (name != nullptr) {
    *out++ = '"';
    out = escapeInto(out, nameView);
    *out++ = '"';
    *out++ = ':';
  }
  if (quoted) {
    *out++ = '"';
    out = escapeInto(out, value);
    *out++ = '"';
  } else {
    std::memcpy(out, value.data(), value.size());
  }
  // Returning the position after the member rather than its end lets callers chain inserts in
  // order.
  return after;
}

std::string_view formatInt(char (&buffer)[64], int64_t value) {
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, static_cast<size_t>(r.ptr - buffer)};
}

std::string_view formatUInt(char (&buffer)[64], uint64_t value) {
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, static_cast<size_t>(r.ptr - buffer)};
}

std::string_view formatG20(char (&buffer)[64], double value) {
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 20);
  return {buffer, static_cast<size_t>(r.ptr - buffer)};
}

template <class Insert>
char* addWithGrowth(char* position, qverr_GrowFn grow, qverr::Status* status, Insert insert) {
  // Each failed insert asks grow for more room and retries at the position it returns; without
  // grow one attempt is made, and a null position returns null at once, so one failed write turns
  // the rest of a chain into no-ops.
  while (position != nullptr) {
    if (char* result = insert(position)) return result;
    if (grow == nullptr) return nullptr;
    position = grow(position, status);
  }
  return nullptr;
}

// ---- parsing ----

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Marks the token as an error at the failing byte, keeps the number code in length, and returns
// null so that callers can return its result directly.
const char* fault(qverr_JsonToken* token, const char* at, int code) {
  if (token != nullptr) {
    token->kind = qverr_JsonToken::kError;
    token->position = at;
    token->length = static_cast<size_t>(code);
  }
  return nullptr;
}

const char* parseValue(const char* p, qverr_JsonToken* token, int depth);

// p is at the opening quote. Escapes are checked for form only, not decoded; the token's position
// stays at the opening quote and its length counts the raw bytes between the quotes, so a,
// backslash, n gives 3.
const char* parseString(const char* p, qverr_JsonToken* token) {
  const char* start = p;
  ++p;
  for (;;) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') break;
    // A raw control byte, the NUL terminator included, ends an unclosed string with a fault
    // instead of a read past the text.
    if (c < 0x20 || c == 0x7F) return fault(token, p, 2);
    if (c == '\\') {
      const char e = p[1];
      if (e == '"' || e == '/' || e == '\\' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
        p += 2;
      } else if (e == 'u' && isHex(p[2]) && isHex(p[3]) && isHex(p[4]) && isHex(p[5])) {
        p += 6;
      } else {
        return fault(token, p, 7);
      }
      continue;
    }
    ++p;
  }
  if (token != nullptr) {
    token->kind = qverr_JsonToken::kString;
    token->position = start;
    token->length = static_cast<size_t>(p - start - 1);
    token->isReal = false;
  }
  return p + 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Follows the JSON number form: optional minus, digits, optional fraction, optional signed
// exponent. A fraction or an exponent makes it real, so "-12.5e3" has length 7 and "1e3" is real
// too.
const char* parseNumber(const char* p, qverr_JsonToken* token) {
  const char* start = p;
  bool real = false;
  if (*p == '-') ++p;
  if (!isDigit(*p)) return fault(token, p, 0);
  while (isDigit(*p)) ++p;
  if (*p == '.') {
    ++p;
    if (!isDigit(*p)) return fault(token, p, 0);
    while (isDigit(*p)) ++p;
    real = true;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!isDigit(*p)) return fault(token, p, 0);
    while (isDigit(*p)) ++p;
    real = true;
  }
  if (token != nullptr) {
    token->kind = qverr_JsonToken::kNumber;
    token->position = start;
    token->length = static_cast<size_t>(p - start);
    token->isReal = real;
  }
  return p;
}

// The token covers opening to closing bracket inclusive, so "[1, 2]" has length 6.
const char* parseContainer(const char* p, qverr_JsonToken* token, int depth, bool object) {
  const char* start = p;
  const char close = object ? '}' : ']';
  // Depth grows by one per nested container from 0 at the top, so a container nested 257 levels
  // deep is refused before any recursion.
  if (depth > kMaxDepth) return fault(token, p, object ? 3 : 4);
  p = skipBlanks(p + 1);
  if (*p == close) {
    ++p;
  } else {
    for (;;) {
      p = skipBlanks(p);
      if (object) {
        if (*p != '"') return fault(token, p, 3);
        p = parseString(p, nullptr);
        // Inner parts are parsed with no token, so a failure inside one is reported at this
        // container's start.
        if (p == nullptr) return fault(token, start, 2);
        p = skipBlanks(p);
        if (*p != ':') return fault(token, p, 5);
        ++p;
      }
      p = parseValue(p, nullptr, depth + 1);
      if (p == nullptr) return fault(token, start, object ? 3 : 4);
      p = skipBlanks(p);
      if (*p == ',') {
        p = skipBlanks(p + 1);
        // A comma directly followed by the closing bracket is refused.
        if (*p == close) return fault(token, p, 8);
        continue;
      }
      if (*p == close) {
        ++p;
        break;
      }
      return fault(token, p, 6);
    }
  }
  if (token != nullptr) {
    token->kind = object ? qverr_JsonToken::kObject : qverr_JsonToken::kArray;
    token->position = start;
    token->length = static_cast<size_t>(p - start);
    token->isReal = false;
  }
  return p;
}

// Matches by prefix only: "trueX" yields a bool of length 4 and returns at X, leaving the
// following byte to the caller.
const char* parseLiteral(const char* p, qverr_JsonToken* token) {
  static const struct {
    const char* text;
    int32_t kind;
  } kLiterals[] = {{"true", qverr_JsonToken::kBool}, {"false", qverr_JsonToken::kBool},
                   {"null", qverr_JsonToken::kNull}};
  for (const auto& literal : kLiterals) {
    const size_t n = std::strlen(literal.text);
    if (std::strncmp(p, literal.text, n) == 0) {
      if (token != nullptr) {
        token->kind = literal.kind;
        token->position = p;
        token->length = n;
        token->isReal = false;
      }
      return p + n;
    }
  }
  return fault(token, p, 0);
}

// Dispatches on the first byte after blanks; a null pointer faults with a null position.
const char* parseValue(const char* p, qverr_JsonToken* token, int depth) {
  if (p == nullptr) return fault(token, p, 0);
  p = skipBlanks(p);
  switch (*p) {
    case '"': return parseString(p, token);
    case '{': return parseContainer(p, token, depth, true);
    case '[': return parseContainer(p, token, depth, false);
    case 't': case 'f': case 'n': return parseLiteral(p, token);
    default:
      if (*p == '-' || isDigit(*p)) return parseNumber(p, token);
      return fault(token, p, 0);
  }
}

}  // namespace

// ---- escaping and number formats ----

size_t qverr_jsonEscapedLength(std::string_view text) { return escapedLength(text); }
char* qverr_jsonEscape(char* out, std::string_view text) { return escapeInto(out, text); }

// Scales the magnitude by powers of 1000 into [1, 1000) and writes it in fixed notation, with six
// decimals when it has a fraction and one when it is whole, then e and the exponent when that is
// non-zero: 0.25 becomes 250.0e-3, 1500 becomes 1.500000e3, 1 becomes 1.0, and 0 stays 0.0.
std::string qverr_formatEngineering(double value) {
  const char* sign = value < 0 ? "-" : "";
  double m = std::fabs(value);
  int n = 0;
  if (m != 0) {
    while (m <= 1) {
      m *= 1000;
      n -= 3;
    }
    while (m >= 1000) {
      m /= 1000;
      n += 3;
    }
  }
  const int precision = (m != std::floor(m)) ? 6 : 1;
  char buffer[100];
  char* p = buffer;
  *p++ = *sign;
  if (*sign == '\0') p = buffer;
  auto r = std::to_chars(p, buffer + 80, m, std::chars_format::fixed, precision);
  p = r.ptr;
  if (n != 0) {
    *p++ = 'e';
    p = std::to_chars(p, buffer + sizeof buffer, n).ptr;
  }
  return std::string(buffer, p);
}

// NaN and infinities are named before scaling, because the scaling loop never ends on an infinity.
std::string qverr_formatFloat(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return qverr_formatEngineering(value);
}

// ---- in-place writers ----

char* qverr_jsonInsertString(char* position, const char* name, const char* text) {
  return insertMember(position, name, text != nullptr ? text : "", true);
}
char* qverr_jsonInsertString(char* position, const char* name, std::string_view text) {
  return insertMember(position, name, text, true);
}
char* qverr_jsonInsertBool(char* position, const char* name, bool value) {
  return insertMember(position, name, value ? "true" : "false", false);
}
char* qverr_jsonInsertInt(char* position, const char* name, int32_t value) {
  char buffer[64];
  return insertMember(position, name, formatInt(buffer, value), false);
}
char* qverr_jsonInsertUInt(char* position, const char* name, uint32_t value) {
  char buffer[64];
  return insertMember(position, name, formatUInt(buffer, value), false);
}
// Non-finite values become quoted names, since JSON has no literal for them; finite ones stay bare
// numbers with up to 20 significant digits.
char* qverr_jsonInsertDouble(char* position, double value) {
  if (!std::isfinite(value)) return insertMember(position, nullptr, qverr_formatFloat(value), true);
  char buffer[64];
  return insertMember(position, nullptr, formatG20(buffer, value), false);
}
char* qverr_jsonInsertRaw(char* position, const char* name, std::string_view valueText) {
  return insertMember(position, name, valueText, false);
}
// after points just past the new member, so after - 1 is the new object's '}', a position where
// members go in through the empty-container path.
char* qverr_jsonInsertObject(char* position, const char* name) {
  char* after = insertMember(position, name, "{}", false);
  return after == nullptr ? nullptr : (*after == '}' || *after == ']' ? after - 1 : after - 1);
}
char* qverr_jsonInsertArray(char* position, const char* name) {
  char* after = insertMember(position, name, "[]", false);
  return after == nullptr ? nullptr : after - 1;
}

// ---- growing writers ----

char* qverr_jsonAddString(char* position, const char* name, std::string_view text, qverr_GrowFn grow,
                          qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return insertMember(p, name, text, true); });
}
char* qverr_jsonAddBool(char* position, const char* name, bool value, qverr_GrowFn grow, qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return qverr_jsonInsertBool(p, name, value); });
}
char* qverr_jsonAddInt(char* position, const char* name, int32_t value, qverr_GrowFn grow, qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return qverr_jsonInsertInt(p, name, value); });
}
char* qverr_jsonAddUInt(char* position, const char* name, uint32_t value, qverr_GrowFn grow,
                        qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return qverr_jsonInsertUInt(p, name, value); });
}
char* qverr_jsonAddDouble(char* position, double value, qverr_GrowFn grow, qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return qverr_jsonInsertDouble(p, value); });
}
char* qverr_jsonAddRaw(char* position, const char* name, std::string_view valueText, qverr_GrowFn grow,
                       qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return insertMember(p, name, valueText, false); });
}
char* qverr_jsonBeginObject(char* position, const char* name, qverr_GrowFn grow, qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return qverr_jsonInsertObject(p, name); });
}
char* qverr_jsonBeginArray(char* position, const char* name, qverr_GrowFn grow, qverr::Status* status) {
  return addWithGrowth(position, grow, status, [&](char* p) { return qverr_jsonInsertArray(p, name); });
}

// ---- usages ----

qverr_Usage qverr_makeValidStringValuesUsage(std::span<const std::string> values) {
  qverr_Usage usage;
  usage.name = "kUsageTypeValidValues";
  usage.kind = qverr_Usage::kStringList;
  // The span refers to the caller's strings and does not copy them, so they must outlive the
  // usage.
  usage.strings = values;
  return usage;
}

qverr_Usage qverr_makeValidDoubleValuesUsage(const char* usageName, std::span<const double> values) {
  qverr_Usage usage;
  usage.name = usageName;
  usage.kind = qverr_Usage::kDoubleList;
  usage.doubles = values;
  return usage;
}

qverr_Usage qverr_makeValidEnumValuesUsage(const char* usageName, int32_t enumId, std::span<const int32_t> values) {
  qverr_Usage usage;
  usage.name = usageName;
  usage.kind = qverr_Usage::kEnumList;
  usage.enums = values;
  usage.enumId = enumId;
  return usage;
}

qverr_JsonCursor::qverr_JsonCursor(char* pos, qverr::Status* st) : position(pos), grow(&qverr_growJson), status(st) {}

qverr_JsonCursor qverr_JsonCursor::openOrderedData(qverr::Status& status) { return qverr_openOrderedData(status); }

namespace {

// Writes {"type":"usage","usage":name, <value...>, "value_type":type} and steps past the element.
template <class WriteValue>
qverr_JsonCursor& usageElement(qverr_JsonCursor& c, const char* usage, const char* valueType, WriteValue write) {
  // Each step passes null on when a write fails, so a failure anywhere drops the rest of the
  // element and leaves the cursor null. With addInt32Usage("x", 5) the element reads
  // {"type":"usage","usage":"x","value":5,"value_type":"int32_t"}.
  char* p = qverr_jsonBeginObject(c.position, nullptr, c.grow, c.status);
  p = qverr_jsonAddString(p, "type", "usage", c.grow, c.status);
  p = qverr_jsonAddString(p, "usage", usage != nullptr ? usage : "", c.grow, c.status);
  p = write(p);
  if (valueType != nullptr) p = qverr_jsonAddString(p, "value_type", valueType, c.grow, c.status);
  // p is the element's '}', so one byte past it is where the next element goes.
  c.position = p != nullptr ? p + 1 : nullptr;
  return c;
}

// Writes "value_type":{"type":"enum","id":N,"value_type":"int32_t"} and returns past that object's
// brace, ready for further members of the enclosing object.
char* writeEnumValueType(char* p, int32_t enumId, qverr_GrowFn grow, qverr::Status* status) {
  p = qverr_jsonBeginObject(p, "value_type", grow, status);
  p = qverr_jsonAddString(p, "type", "enum", grow, status);
  p = qverr_jsonAddInt(p, "id", enumId, grow, status);
  p = qverr_jsonAddString(p, "value_type", "int32_t", grow, status);
  return p != nullptr ? p + 1 : nullptr;
}

char* writeInt32List(char* p, std::span<const int32_t> values, qverr_GrowFn grow, qverr::Status* status) {
  p = qverr_jsonBeginArray(p, "value", grow, status);
  for (int32_t value : values) p = qverr_jsonAddInt(p, nullptr, value, grow, status);
  return p != nullptr ? p + 1 : nullptr;
}

}  // namespace

qverr_JsonCursor& qverr_JsonCursor::addUInt32Usage(const char* usage, uint32_t value) {
  return usageElement(*this, usage, "uint32_t", [&](char* p) { return qverr_jsonAddUInt(p, "value", value, grow, status); });
}
qverr_JsonCursor& qverr_JsonCursor::addInt32Usage(const char* usage, int32_t value) {
  return usageElement(*this, usage, "int32_t", [&](char* p) { return qverr_jsonAddInt(p, "value", value, grow, status); });
}
qverr_JsonCursor& qverr_JsonCursor::addInt64Usage(const char* usage, int64_t value) {
  // The 64-bit usages write the value as quoted decimal text, where the 32-bit ones write a bare
  // number; buffer lives until usageElement has copied the text in.
  char buffer[64];
  const std::string_view text = formatInt(buffer, value);
  return usageElement(*this, usage, "int64_t", [&](char* p) { return qverr_jsonAddString(p, "value", text, grow, status); });
}
qverr_JsonCursor& qverr_JsonCursor::addUInt64Usage(const char* usage, uint64_t value) {
  char buffer[64];
  const std::string_view text = formatUInt(buffer, value);
  return usageElement(*this, usage, "uint64_t", [&](char* p) { return qverr_jsonAddString(p, "value", text, grow, status); });
}
qverr_JsonCursor& qverr_JsonCursor::addFloatUsage(const char* usage, double value) {
  const std::string text = qverr_formatFloat(value);
  return usageElement(*this, usage, "float", [&](char* p) { return qverr_jsonAddString(p, "value", text, grow, status); });
}
qverr_JsonCursor& qverr_JsonCursor::addStringUsage(const char* usage, std::string_view value) {
  const auto write = [&](std::string_view text) -> qverr_JsonCursor& {
    return usageElement(*this, usage, "string", [&](char* p) { return qverr_jsonAddString(p, "value", text, grow, status); });
  };
  // The text a user gave is shown as every record shows it; our own texts stand as they are.
  if (qverr::showsAsItIs(value)) return write(value);
  return write(qverr::shownText(value));
}
qverr_JsonCursor& qverr_JsonCursor::addBoolUsage(const char* usage, bool value) {
  return usageElement(*this, usage, "bool", [&](char* p) { return qverr_jsonAddBool(p, "value", value, grow, status); });
}
qverr_JsonCursor& qverr_JsonCursor::addEnumUsage(const char* usage, int32_t enumId, int32_t value) {
  return usageElement(*this, usage, nullptr, [&](char* p) {
    return writeEnumValueType(qverr_jsonAddInt(p, "value", value, grow, status), enumId, grow, status);
  });
}
qverr_JsonCursor& qverr_JsonCursor::addEnumListUsage(const qverr_Usage& usage) {
  return usageElement(*this, usage.name, nullptr, [&](char* p) {
    return writeEnumValueType(writeInt32List(p, usage.enums, grow, status), usage.enumId, grow, status);
  });
}
qverr_JsonCursor& qverr_JsonCursor::addUInt32ListUsage(const char* usage, std::span<const uint32_t> values) {
  return usageElement(*this, usage, "uint32_t", [&](char* p) {
    // A copy of this cursor, moved to p, lets qverr_jsonWriteUInt32Array write the list; its
    // position comes back past the array.
    qverr_JsonCursor value(*this);
    value.position = p;
    return qverr_jsonWriteUInt32Array(value, values).position;
  });
}
qverr_JsonCursor& qverr_JsonCursor::addStringListUsage(const qverr_Usage& usage) {
  return usageElement(*this, usage.name, "string", [&](char* p) {
    p = qverr_jsonBeginArray(p, "value", grow, status);
    for (const std::string& text : usage.strings) p = qverr_jsonAddString(p, nullptr, text, grow, status);
    return p != nullptr ? p + 1 : nullptr;
  });
}
qverr_JsonCursor& qverr_JsonCursor::addDoubleListUsage(const qverr_Usage& usage) {
  return usageElement(*this, usage.name, "float", [&](char* p) {
    p = qverr_jsonBeginArray(p, "value", grow, status);
    // Double lists hold strings in the engineering form of qverr_formatFloat, such as "250.0e-3"
    // for 0.25, not bare numbers.
    for (double value : usage.doubles) p = qverr_jsonAddString(p, nullptr, qverr_formatFloat(value), grow, status);
    return p != nullptr ? p + 1 : nullptr;
  });
}
qverr_JsonCursor& qverr_JsonCursor::addAttributeUsage(uint32_t attributeId, const char* channelName) {
  return addAttributeUsage(attributeId, std::string_view(channelName != nullptr ? channelName : ""));
}
// Adds an attribute identifier element and, only for a non-empty channel name, a channel name
// element; a null name counts as empty.
qverr_JsonCursor& qverr_JsonCursor::addAttributeUsage(uint32_t attributeId, std::string_view channelName) {
  addUInt32Usage("kUsageTypeAttributeIdentifier", attributeId);
  if (!channelName.empty()) addStringUsage("kUsageTypeChannelName", channelName);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addComment(std::string_view text) {
  char* p = qverr_jsonBeginObject(position, nullptr, grow, status);
  p = qverr_jsonAddString(p, "type", "comment", grow, status);
  p = qverr_jsonAddString(p, "comment", text, grow, status);
  position = p != nullptr ? p + 1 : nullptr;
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addElaborationTerm(const char* term) {
  char* p = qverr_jsonBeginObject(position, nullptr, grow, status);
  p = qverr_jsonAddString(p, "type", "elaboration", grow, status);
  p = qverr_jsonAddString(p, "usage", term, grow, status);
  position = p != nullptr ? p + 1 : nullptr;
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addEmpty() {
  char* p = qverr_jsonBeginObject(position, nullptr, grow, status);
  p = qverr_jsonAddString(p, "type", "empty", grow, status);
  position = p != nullptr ? p + 1 : nullptr;
  return *this;
}
// Elaboration text, numbers and unsigned values are bare array elements with no name.
qverr_JsonCursor& qverr_JsonCursor::addElaborationText(std::string_view text) {
  position = qverr_jsonAddString(position, nullptr, text, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addElaborationNumber(double value) {
  position = qverr_jsonAddDouble(position, value, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addElaborationUInt(uint32_t value) {
  position = qverr_jsonAddUInt(position, nullptr, value, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addDoubleValue(double value) {
  position = qverr_jsonAddString(position, "value", qverr_formatFloat(value), grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addDoubleListValue(std::span<const double> values) {
  char* p = qverr_jsonBeginArray(position, "value", grow, status);
  for (double value : values) p = qverr_jsonAddString(p, nullptr, qverr_formatFloat(value), grow, status);
  position = p != nullptr ? p + 1 : nullptr;
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addDoubleElement(double value) {
  position = qverr_jsonAddString(position, nullptr, qverr_formatFloat(value), grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addStringListValue(std::span<const std::string> values) {
  char* p = qverr_jsonBeginArray(position, "value", grow, status);
  for (const std::string& text : values) p = qverr_jsonAddString(p, nullptr, text, grow, status);
  position = p != nullptr ? p + 1 : nullptr;
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addInt32ListValue(std::span<const int32_t> values) {
  position = writeInt32List(position, values, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_jsonWriteUInt32Array(qverr_JsonCursor& cursor, std::span<const uint32_t> values) {
  char* p = qverr_jsonBeginArray(cursor.position, "value", cursor.grow, cursor.status);
  for (uint32_t value : values) p = qverr_jsonAddUInt(p, nullptr, value, cursor.grow, cursor.status);
  cursor.position = p != nullptr ? p + 1 : nullptr;
  return cursor;
}
qverr_JsonCursor& qverr_JsonCursor::addEnumValueType(int32_t enumId) {
  position = writeEnumValueType(position, enumId, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addString(const char* name, std::string_view value) {
  position = qverr_jsonAddString(position, name, value, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addInt(const char* name, int32_t value) {
  position = qverr_jsonAddInt(position, name, value, grow, status);
  return *this;
}
qverr_JsonCursor& qverr_JsonCursor::addUInt(const char* name, uint32_t value) {
  position = qverr_jsonAddUInt(position, name, value, grow, status);
  return *this;
}
// inner sits on the new object's '}'; after it is filled, stepOver gives the position just past
// the object.
qverr_JsonCursor qverr_JsonCursor::beginObject(const char* name) {
  qverr_JsonCursor inner = *this;
  inner.position = qverr_jsonBeginObject(position, name, grow, status);
  position = nullptr;  // re-derived by the caller through stepOver on the inner cursor
  return inner;
}
qverr_JsonCursor qverr_JsonCursor::beginArray(const char* name) {
  qverr_JsonCursor inner = *this;
  inner.position = qverr_jsonBeginArray(position, name, grow, status);
  position = nullptr;
  return inner;
}
// From a container's closing bracket this moves to the byte after it; a null position stays null.
qverr_JsonCursor& qverr_JsonCursor::stepOver() {
  if (position != nullptr) ++position;
  return *this;
}

// ---- envelope ----

qverr_JsonCursor qverr_openRoot(qverr::Status& status) {
  // The buffer is first grown to at least 4 bytes; a status with no buffer, or whose text is not
  // an object, yields a null cursor.
  if (status.capacity < 4 && !status.reallocate(&status, 4)) return {};
  if (status.json == nullptr) return {};
  char* end = qverr_jsonFindEnd(status.json);
  // Members go into an object only; a caller's array would become malformed text.
  if (end == nullptr || *end != '}') return {};
  // The cursor sits on the root's closing brace, so members are appended after the existing ones.
  return qverr_JsonCursor(end, &status);
}

qverr_JsonCursor qverr_openTranslatorInfo(qverr::Status& status, std::string_view translatorName) {
  qverr_JsonCursor root = qverr_openRoot(status);
  if (!root) return {};
  // The first translator to write claims the description: with no translator member yet, it adds
  // its name and a new translator_info object.
  const char* translator = qverr_jsonFindMember(status.json, "translator");
  if (translator == nullptr) {
    root.addString("translator", translatorName);
    return root.beginObject("translator_info");
  }
  qverr_JsonToken token;
  // An existing translator member must be a string equal to translatorName, compared as raw text
  // between the quotes with escapes left undecoded; otherwise the result is null and nothing is
  // written into another translator's info.
  if (qverr_jsonParseValue(translator, &token) == nullptr || token.kind != qverr_JsonToken::kString ||
      std::string_view(token.position + 1, token.length) != translatorName) {
    return {};
  }
  // A reused translator_info is opened at its '{', so members added through this cursor go in
  // first rather than last.
  if (char* info = qverr_jsonFindMember(status.json, "translator_info")) {
    // Only an object can take members; anything else would be corrupted by an insertion.
    if (*info == '{') return qverr_JsonCursor(info, &status);
    return {};
  }
  return root.beginObject("translator_info");
}

qverr_JsonCursor qverr_openOrderedData(qverr::Status& status, std::string_view translatorName) {
  qverr_JsonCursor c = qverr_openTranslatorInfo(status, translatorName);
  if (!c) return c;
  // An existing ordered_data array is reopened at its closing ']', so elements append after the
  // earlier ones; a member of any other kind yields null.
  if (char* data = qverr_jsonFindMember(c.position, "ordered_data")) {
    if (*data == '[') return qverr_JsonCursor(qverr_jsonFindEnd(data), &status);
    return {};
  }
  // A fresh translator_info gets "is_debug":"0" and "version":1, then an empty ordered_data array,
  // and the cursor sits on that array's ']'.
  c.addString("is_debug", "0").addInt("version", 1);
  return c.beginArray("ordered_data");
}

// ---- reader ----

const char* qverr_jsonParseValue(const char* position, qverr_JsonToken* token) {
  return parseValue(position, token, 0);
}

// Parses the whole container to find its closing bracket, so each call costs the container's
// length; for {"a":1} it returns the final '}', and it returns null when the text is not a
// container or is malformed.
const char* qverr_jsonFindEnd(const char* position) {
  if (position == nullptr) return nullptr;
  position = skipBlanks(position);
  if (*position != '{' && *position != '[') return nullptr;
  const char* after = parseValue(position, nullptr, 0);
  return after != nullptr ? after - 1 : nullptr;
}

char* qverr_jsonFindEnd(char* position) {
  return const_cast<char*>(qverr_jsonFindEnd(static_cast<const char*>(position)));
}

// Looks only at the object's own members, in order, and returns the first whose decoded key equals
// name, pointing at its value's first byte; null when absent, when position is not an object, or
// when malformed text comes before a match.
const char* qverr_jsonFindMember(const char* position, const char* name) {
  if (position == nullptr || name == nullptr) return nullptr;
  const char* p = skipBlanks(position);
  if (*p != '{') return nullptr;
  p = skipBlanks(p + 1);
  if (*p == '}') return nullptr;
  for (;;) {
    qverr_JsonToken key;
    p = skipBlanks(p);
    if (*p != '"') return nullptr;
    p = parseString(p, &key);
    if (p == nullptr) return nullptr;
    p = skipBlanks(p);
    if (*p != ':') return nullptr;
    p = skipBlanks(p + 1);
    qverr_JsonStringDecoder decoder(key.position + 1, key.length);
    const char* n = name;
    bool match = true;
    for (;;) {
      const char c = decoder.nextChar();
      if (c != *n) {
        match = false;
        break;
      }
      if (c == '\0') break;
      ++n;
    }
    if (match) return p;
    // A value that does not match is skipped by parsing it without a token.
    p = parseValue(p, nullptr, 1);
    if (p == nullptr) return nullptr;
    p = skipBlanks(p);
    if (*p == ',') {
      ++p;
      continue;
    }
    return nullptr;
  }
}

char* qverr_jsonFindMember(char* position, const char* name) {
  return const_cast<char*>(qverr_jsonFindMember(static_cast<const char*>(position), name));
}

// Returns the raw escaped text between the quotes; empty for anything that is not a valid string.
std::string_view qverr_jsonGetString(const char* position) {
  if (position == nullptr) return {};
  qverr_JsonToken token;
  const char* p = skipBlanks(position);
  if (*p != '"' || parseString(p, &token) == nullptr) return {};
  return {token.position + 1, token.length};
}

int32_t qverr_jsonGetInt(const char* position) {
  if (position == nullptr) return 0;
  qverr_JsonToken token;
  const char* p = skipBlanks(position);
  if ((*p != '-' && !isDigit(*p)) || parseNumber(p, &token) == nullptr) return 0;
  // Integer text is accumulated modulo 2^32, so "4294967297" gives 1 and "-1" gives -1.
  if (!token.isReal) {
    // Base 10, wrapping to 32 bits.
    const char* d = token.position;
    const bool negative = *d == '-';
    if (negative) ++d;
    uint32_t value = 0;
    for (; d < token.position + token.length; ++d) value = value * 10u + static_cast<uint32_t>(*d - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
  }
  // Real text is read as a double, refused outside ±9.2e18 so that the int64 conversion is
  // defined, truncated toward zero, then cut to its low 32 bits: 2.9 gives 2 and 4294967298.5
  // gives 2.
  double value = 0;
  if (std::from_chars(token.position, token.position + token.length, value).ec != std::errc()) return 0;
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

char qverr_JsonStringDecoder::nextChar() {
  if (pendingIndex_ < pendingCount_) return static_cast<char>(pending_[pendingIndex_++]);
  if (failed_ || p_ >= end_) return 0;
  const char c = *p_++;
  if (c != '\\') return c;
  if (p_ >= end_) {
    failed_ = true;
    return 0;
  }
  const char e = *p_++;
  switch (e) {
    case '"': return '"';
    case '/': return '/';
    case '\\': return '\\';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'u': break;
    default:
      failed_ = true;
      return 0;
  }
  auto readHex4 = [this](uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = p_[i];
      uint32_t v;
      if (h >= '0' && h <= '9') v = static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') v = static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') v = static_cast<uint32_t>(h - 'A' + 10);
      else return false;
      out = out * 16 + v;
    }
    p_ += 4;
    return true;
  };
  uint32_t cp = 0;
  if (!readHex4(cp)) {
    failed_ = true;
    return 0;
  }
  if (cp >= 0xD800 && cp <= 0xDFFF) {
    // Only a high surrogate followed by a low one makes a pair; anything else ends the text.
    uint32_t low = 0;
    if (cp > 0xDBFF || end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
      failed_ = true;
      return 0;
    }
    p_ += 2;
    if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) {
      failed_ = true;
      return 0;
    }
    cp = 0x10000 + (cp - 0xD800) * 0x400 + (low - 0xDC00);
  }
  pendingIndex_ = 0;
  // The UTF-8 length follows the code point: one byte below 0x80, two below 0x800 (0xE9 gives C3
  // A9), three below 0x10000, four above.
  if (cp < 0x80) {
    pending_[0] = static_cast<unsigned char>(cp);
    pendingCount_ = 1;
  } else if (cp < 0x800) {
    pending_[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    pending_[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    pendingCount_ = 2;
  } else if (cp < 0x10000) {
    pending_[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    pending_[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    pending_[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    pendingCount_ = 3;
  } else {
    pending_[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    pending_[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    pending_[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    pending_[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    pendingCount_ = 4;
  }
  const char first = static_cast<char>(pending_[pendingIndex_++]);
  if (first == 0) failed_ = true;
  return first;
}

// Stops at the first zero, whether the text ended or an escape failed.
std::string qverr_JsonStringDecoder::decodeAll() {
  std::string out;
  for (char c = nextChar(); c != 0; c = nextChar()) out.push_back(c);
  return out;
}

// Appends the decoded bytes of a string token to out, growing it through status; a token of any
// other kind adds nothing.
void qverr_jsonUnescape(const qverr_JsonToken& value, qvhtl::String& out, qverr::Status& status) {
  if (value.kind != qverr_JsonToken::kString || value.position == nullptr) return;
  qverr_JsonStringDecoder decoder(value.position + 1, value.length);
  for (char c = decoder.nextChar(); c != '\0'; c = decoder.nextChar()) out.pushBack(c, status);
}
