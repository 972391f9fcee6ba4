/*
 * Keeps a table of tags, each a name and a value: addTag registers names, parseSetup reads
 * Tag:Value entries separated by ";" into it, and the typed getters read values back through
 * getTagValue and findTag. Lookups need the parsed_ flag, which only a completed parse sets and
 * every running or failed parse clears. Values stay in the table across parses. extractDriverSetup
 * and extractLanguage work on a whole option string instead, locating its DriverSetup part and,
 * for the language, cutting the counted Language entry out into fixed-size buffers.
 */
#include "qvslid/utilities/DriverSetupParser.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/Utf8.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvslid/grammar/ParserError.h"
#include "qvslid/utilities/parserStringUtils.h"

namespace qvslid {

namespace {

constexpr const char* kFile = "DriverSetupParser";
constexpr size_t npos = std::string_view::npos;

void recordFault(qverr::Status& status, int32_t line) {
  recordError(status, qvapalerr_softwareFault, "qvapalerr_softwareFaultAPALInternalUseOnly", kFile, line);
}

qverr_JsonCursor recordBadValue(qverr::Status& status, int32_t line) {
  return recordError(status, ivierrors::ERR_BAD_OPTION_VALUE, "ivierrors::ERR_BAD_OPTION_VALUE", kFile, line);
}

std::string_view orEmpty(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// At most `limit` characters and a terminator.
void copyCut(char* out, std::string_view text, size_t limit) {
  if (out == nullptr) return;
  const size_t n = std::min(text.size(), limit);
  if (n != 0) std::memcpy(out, text.data(), n);
  // The buffer must hold limit plus one characters; empty text writes only the terminator.
  out[n] = '\0';
}

// The DriverSetup part of a trimmed option string: the whole string when it has no "=", else the
// text after the "=" that follows "DriverSetup", up to the next ",".
bool locateDriverSetup(std::string_view options, size_t& offset, size_t& length) {
  if (options.find('=') == npos) {
    offset = 0;
    length = options.size();
    return true;
  }
  const size_t name = findNoCase(options, "DriverSetup");
  // For "Simulate=1, DriverSetup=Model:A" the part starts after the "=" that follows the name and
  // runs to the end: "Model:A".
  const size_t equal = name == npos ? npos : options.find('=', name);
  // An option string with "=" but no DriverSetup name has no part.
  if (equal == npos) return false;
  offset = equal + 1;
  const size_t comma = options.find(',', offset);
  length = (comma == npos ? options.size() : comma) - offset;
  return true;
}

// The counted "Language" entry of a trimmed DriverSetup part.
struct LanguageEntry {
  size_t position;  // of the word in the part
  std::string_view value;
  bool only;  // the part holds no other entry
};

bool findLanguageEntry(std::string_view part, LanguageEntry& entry) {
  constexpr std::string_view kWord = "Language";
  // Only the first occurrence is tried, so a rejected one ends the search.
  const size_t at = findNoCase(part, kWord);
  if (at == npos) return false;
  // It must start an entry: at the start, or after a ";" and spaces.
  size_t before = at;
  while (before > 0 && part[before - 1] == ' ') --before;
  // Rejects the word inside another entry, as in "Model:Language:en".
  if (before > 0 && part[before - 1] != ';') return false;
  size_t colon = at + kWord.size();
  while (colon < part.size() && part[colon] == ' ') ++colon;
  // The colon must be present and must not be the last character.
  if (colon + 1 >= part.size() || part[colon] != ':') return false;
  const size_t semicolon = part.find(';', colon);
  const size_t valueEnd = semicolon == npos ? part.size() : semicolon;
  entry.position = at;
  entry.value = trimmedView(part.substr(colon + 1, valueEnd - colon - 1));
  // True only when the entry starts the part and at most a closing ";" follows: "Language:en;"
  // qualifies, "Language:en;Model:A" does not.
  entry.only = at == 0 && (semicolon == npos || semicolon + 1 == part.size());
  return true;
}

}  // namespace

DriverSetupParser::Tag* DriverSetupParser::lookUp(std::string_view name) {
  for (Tag& tag : tags_) {
    if (qvsstutf8_compareNoCase(tag.name.view(), name) == 0) return &tag;
  }
  return nullptr;
}

void DriverSetupParser::addTag(const char* name, qverr::Status& status) {
  if (status.code < 0) return;
  // Null and empty names are faults; names are stored trimmed.
  if (orEmpty(name).empty()) {
    recordFault(status, 56);
    return;
  }
  const std::string_view trimmed = trimmedView(name);
  // A name already registered, in any letter case, is a fault too.
  if (lookUp(trimmed) != nullptr) {
    recordFault(status, 75);
    return;
  }
  Tag tag;
  tag.name.assign(trimmed, status);
  if (status.code < 0) return;
  tags_.pushBack(std::move(tag), status);
}

void DriverSetupParser::parseSetupStrict(const char* setup, qverr::Status& status) {
  parseSetup(setup, true, status);
}

void DriverSetupParser::parseSetup(const char* setup, bool validate, qverr::Status& status) {
  if (status.code < 0) return;
  // Lookups are refused from here until the parse completes.
  parsed_ = false;
  const std::string_view text = trimmedView(orEmpty(setup));
  if (text.empty()) {
    // A blank setup is a complete parse with no values.
    parsed_ = true;
    return;
  }
  // A strict parse needs registered tags.
  if (validate && tags_.empty()) {
    recordFault(status, 411);
    return;
  }
  // Checked before the colon test, so "A=1" reports the equal sign rather than a missing colon.
  if (text.find('=') != npos) {
    qverr_JsonCursor cursor = recordBadValue(status, 422);
    cursor.addElaborationTerm("kSidlSetupContainsEqual");
    return;
  }
  if (text.find(':') == npos) {
    qverr_JsonCursor cursor = recordBadValue(status, 431);
    cursor.addElaborationTerm("kSidlSetupNotParsed");
    return;
  }
  qvhtl::String tag;
  qvhtl::String value;
  for (size_t cursor = 0; cursor < text.size();) {
    // A value may hold ":" (a drive-letter path); an entry without one runs into the next tag.
    const bool hasColon = text.find(':', cursor) != npos;
    if (!readToken(text, cursor, text.size(), ':', tag, status)) return;
    if (!hasColon) {
      // Reached only when readToken succeeds yet no colon remains from the entry's start.
      recordBadValue(status, 790);
      return;
    }
    if (!readToken(text, cursor, text.size(), ';', value, status)) {
      if (status.code >= 0) recordEmptyToken(status);  // the colon ended the string
      return;
    }
    if (Tag* known = lookUp(tag.view())) {
      // A value already present, from earlier in this setup or from an earlier parse, counts as a
      // repeat.
      if (!known->value.empty()) {
        recordBadValue(status, 486).addStringUsage("kSidlRepeatedTag", tag.view());
        return;
      }
      known->value.assign(value.view(), status);
    } else if (validate) {
      recordBadValue(status, 470).addStringUsage("kSidlInvalidTag", tag.view());
      return;
    } else {
      // Outside strict mode an unknown tag joins the table with its value, so a second entry for
      // it is a repeat.
      tags_.pushBack(Tag{std::move(tag), std::move(value)}, status);
    }
    // A storage failure stops the parse with parsed_ still false.
    if (status.code < 0) return;
  }
  parsed_ = true;
}

bool DriverSetupParser::findTag(std::string_view name, qvhtl::String& value, qverr::Status& status) {
  if (status.code < 0) return false;
  if (!parsed_) {
    recordFault(status, 727);
    return false;
  }
  const Tag* tag = lookUp(name);
  // An unknown tag is a fault, while a known tag without a value answers false with no error.
  if (tag == nullptr) {
    recordFault(status, 743);
    return false;
  }
  value.assign(tag->value.view(), status);
  return status.code >= 0 && !value.empty();
}

bool DriverSetupParser::getTagValue(const char* name, qvhtl::String& value, qverr::Status& status) {
  return findTag(trimmedView(orEmpty(name)), value, status);
}

template <class T, class Parse>
void DriverSetupParser::readConverted(const char* tag, T& value, bool& found, const char* usage, Parse parse,
                                      qverr::Status& status) {
  // Outputs are reset before the status check, so they are defined even when the call does nothing
  // else.
  value = T{};
  found = false;
  if (status.code < 0) return;
  qvhtl::String text;
  found = getTagValue(tag, text, status);
  // An absent or empty value leaves the zero value and found false.
  if (!found) return;
  const auto converted = parse(text.view(), status);
  // found stays true on a conversion failure, with the value left at zero.
  if (status.code < 0) {
    // The parser's own error gives way to one that names the setup value.
    qverr_clearStatus(&status);
    recordBadValue(status, 803).addStringUsage(usage, text.view());
    return;
  }
  value = static_cast<T>(converted);
}

void DriverSetupParser::getInt64Value(const char* tag, int64_t& value, bool& found, qverr::Status& status) {
  readConverted(tag, value, found, "kSidlNotInteger", parseInt64, status);
}

void DriverSetupParser::getUInt64Value(const char* tag, uint64_t& value, bool& found, qverr::Status& status) {
  readConverted(tag, value, found, "kSidlNotInteger", parseUInt64, status);
}

void DriverSetupParser::getInt32Value(const char* tag, int32_t& value, bool& found, qverr::Status& status) {
  readConverted(tag, value, found, "kSidlNotInteger", parseInt32, status);
}

void DriverSetupParser::getUInt32Value(const char* tag, uint32_t& value, bool& found, qverr::Status& status) {
  readConverted(tag, value, found, "kSidlNotInteger", parseUInt32, status);
}

void DriverSetupParser::getBooleanValue(const char* tag, bool& value, bool& found, qverr::Status& status) {
  readConverted(tag, value, found, "kSidlNotBoolean", parseBoolean, status);
}

int32_t DriverSetupParser::getStringValue(const char* tag, char* buffer, int32_t bufferSize, bool& found,
                                          qverr::Status& status) {
  found = false;
  if (status.code < 0) return 0;
  qvhtl::String text;
  found = getTagValue(tag, text, status);
  if (!found) return 0;
  const size_t n = text.size();
  // The copy needs room for the terminator: for "abc" a size of 4 copies and answers 3, while a
  // size of 3 copies nothing and answers 4.
  if (buffer != nullptr && bufferSize > 0 && n < static_cast<size_t>(bufferSize)) {
    copyCut(buffer, text.view(), n);
    return static_cast<int32_t>(n);
  }
  // The needed size, terminator included, is capped at the int32 maximum; found is true either
  // way.
  return n < static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(n + 1)
                                                                      : std::numeric_limits<int32_t>::max();
}

void DriverSetupParser::getProcessScope(const char* tag, int32_t& value, bool& found, qverr::Status& status) {
  // Unlike the typed readers, an earlier error leaves value and found untouched.
  if (status.code < 0) return;
  found = false;
  value = 1;
  qvhtl::String text;
  found = getTagValue(tag, text, status);
  if (!found) return;
  constexpr std::string_view kScopes[] = {"Never", "SameProcess", "AnyProcess"};
  // The array index is the scope number.
  for (int32_t scope = 0; scope < 3; ++scope) {
    if (equalsNoCase(text.view(), kScopes[scope])) {
      value = scope;
      return;
    }
  }
  // An unmatched value is a bad value, with found true and value still 1.
  recordBadValue(status, 708);
}

void DriverSetupParser::extractDriverSetup(const char* options, qvhtl::String& driverSetup,
                                           qverr::Status& status) {
  if (status.code < 0) return;
  const std::string_view text = trimmedView(orEmpty(options));
  size_t offset = 0;
  size_t length = 0;
  // Without a DriverSetup part the output is left as it was.
  if (locateDriverSetup(text, offset, length)) driverSetup.assign(text.substr(offset, length), status);
}

void DriverSetupParser::extractLanguage(const char* options, char* language, char* remainder,
                                        qverr::Status& status) {
  if (status.code < 0) return;
  // The language is emptied first, so each later return leaves it either empty or set.
  copyCut(language, {}, 0);
  if (options == nullptr) {
    copyCut(remainder, {}, 0);
    return;
  }
  copyCut(remainder, options, kRemainderSize - 1);
  const std::string_view text = trimmedView(options);
  size_t offset = 0;
  size_t length = 0;
  LanguageEntry entry{};
  bool counted = false;
  std::string_view part;
  if (locateDriverSetup(text, offset, length)) {
    part = trimmedView(text.substr(offset, length));
    counted = findLanguageEntry(part, entry);
  }
  // Without a counted entry the remainder is the trimmed options, cut to 511 characters.
  if (!counted) {
    copyCut(remainder, text, kRemainderSize - 1);
    return;
  }
  // The value is cut to 15 characters.
  copyCut(language, entry.value, kLanguageSize - 1);
  if (remainder == nullptr) return;
  size_t cutFrom = 0;
  size_t cutTo = 0;
  // A part holding only the entry takes the whole DriverSetup option with it, from its name
  // through the following comma: "Simulate=1, DriverSetup=Language:en" leaves "Simulate=1, ".
  if (entry.only) {
    const size_t name = findNoCase(text, "DriverSetup");
    // Without the name, as for a bare part, the cut starts at 0.
    cutFrom = name == npos ? 0 : name;
    const size_t comma = text.find(',', cutFrom);
    cutTo = comma == npos ? text.size() : comma + 1;
  } else {
    // The counted entry itself, through its ";", and never past the DriverSetup part: options
    // before or after the part stay.
    const size_t partStart = static_cast<size_t>(part.data() - text.data());
    cutFrom = partStart + entry.position;
    const size_t semicolon = part.find(';', entry.position);
    cutTo = partStart + (semicolon == npos ? part.size() : semicolon + 1);
  }
  char* out = remainder;
  const std::string_view head = text.substr(0, cutFrom);
  const std::string_view tail = text.substr(cutTo);
  // Head and tail together stay within 511 characters plus the terminator, with the head cut
  // first.
  const size_t headSize = std::min(head.size(), kRemainderSize - 1);
  std::memcpy(out, head.data(), headSize);
  copyCut(out + headSize, tail, kRemainderSize - 1 - headSize);
}

}  // namespace qvslid
