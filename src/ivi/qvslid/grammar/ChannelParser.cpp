/*
 * Turns a channel list into table positions. parse walks the comma-separated items, parseItem
 * reads a single name or a range through readName, and append adds each position to indices_.
 * checkDuplicates then rejects any repeat. Every step reports through the shared status, and each
 * failure stops the walk with errorText_ holding the offending fragment or name. NullChannelParser
 * adds a pass-through expansion that replaces a blank list with all of the table's names.
 */
#include "qvslid/grammar/ChannelParser.h"

#include <cctype>

#include "errors/Status.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvslid/grammar/ParserError.h"

namespace qvslid {

namespace {

constexpr const char* kFile = "ChannelParser";

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool isNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // The 0x80 bound keeps a locale-dependent isalnum from admitting bytes outside ASCII.
  return (u < 0x80 && std::isalnum(u) != 0) || c == '!' || c == '_' || c == '[' || c == ']';
}

void skipBlanks(std::string_view list, size_t& cursor) {
  while (cursor < list.size() && isBlank(list[cursor])) ++cursor;
}

size_t nextComma(std::string_view list, size_t from) {
  const size_t comma = list.find(',', from);
  return comma == std::string_view::npos ? list.size() : comma;
}

void recordBadName(qverr::Status& status, int32_t line) {
  recordError(status, ivierrors::ERR_BAD_CHANNEL_NAME, "ivierrors::ERR_BAD_CHANNEL_NAME", kFile, line);
}

// A storage failure gives way to the IVI out-of-memory error.
void recordOutOfMemory(qverr::Status& status, int32_t line) {
  // Clearing first lets this code replace the storage failure already in the status rather than
  // compete with it.
  qverr_clearStatus(&status);
  recordError(status, ivierrors::ERR_OUT_OF_MEMORY, "ivierrors::ERR_OUT_OF_MEMORY", kFile, line);
}

}  // namespace

void ChannelParser::parse(const char* list, qverr::Status& status) {
  // An earlier error returns before the clears, so the previous positions and error text stay.
  if (status.code < 0) return;
  indices_.clear();
  errorText_.clear();
  // A null list ends with both cleared and no error.
  if (list == nullptr) return;
  const std::string_view text(list);
  size_t cursor = 0;
  skipBlanks(text, cursor);
  while (cursor < text.size()) {
    const size_t itemStart = cursor;
    if (!parseItem(text, cursor, status)) return;
    skipBlanks(text, cursor);
    if (cursor == text.size()) break;
    if (text[cursor] != ',') {
      // Two names side by side, as in "a b", refuse the whole text up to the next comma.
      refuseItem(text, itemStart, cursor, 66, status);
      return;
    }
    ++cursor;
    // After a trailing comma the cursor reaches the end, so the loop ends with the list accepted.
    skipBlanks(text, cursor);
  }
  checkDuplicates(status);
}

void ChannelParser::refuseItem(std::string_view list, size_t itemStart, size_t& cursor, int32_t line,
                               qverr::Status& status) {
  cursor = nextComma(list, cursor);
  errorText_.assign(list.substr(itemStart, cursor - itemStart), status);
  recordBadName(status, line);
}

bool ChannelParser::parseItem(std::string_view list, size_t& cursor, qverr::Status& status) {
  const size_t itemStart = cursor;
  // The parse loop calls this only with the cursor inside the list, so the character read exists.
  if (!isNameChar(list[cursor])) {
    refuseItem(list, itemStart, cursor, 114, status);
    return false;
  }
  const int32_t first = readName(list, cursor, status);
  if (first < 0) return false;
  skipBlanks(list, cursor);
  // Without a dash or colon after the name, the item is that one name.
  if (cursor == list.size() || (list[cursor] != '-' && list[cursor] != ':')) {
    return append(static_cast<uint32_t>(first), status);
  }
  ++cursor;
  skipBlanks(list, cursor);
  // A separator with no name after it, as in "0-", is a bad name.
  if (cursor == list.size() || !isNameChar(list[cursor])) {
    refuseItem(list, itemStart, cursor, 151, status);
    return false;
  }
  const int32_t last = readName(list, cursor, status);
  if (last < 0) return false;
  // Ranges follow table positions, not numbers inside the names.
  const int32_t step = first <= last ? 1 : -1;
  // Both ends are included: from position 1 to 3 appends 1, 2, 3, and from 3 to 1 appends 3, 2, 1.
  for (int32_t position = first;; position += step) {
    if (!append(static_cast<uint32_t>(position), status)) return false;
    if (position == last) return true;
  }
}

int32_t ChannelParser::readName(std::string_view list, size_t& cursor, qverr::Status& status) {
  const size_t start = cursor;
  while (cursor < list.size() && isNameChar(list[cursor])) ++cursor;
  qvhtl::String name;
  name.assign(list.substr(start, cursor - start), status);
  if (status.code < 0) {
    recordOutOfMemory(status, 307);
    return -1;
  }
  // Without a table nothing resolves, so every name is unknown.
  const int32_t position = table_ != nullptr && !name.empty() ? table_->indexOf(name.view().data()) : -1;
  // Only a position inside the table is one: a table that answers otherwise knows no such name.
  if (position < 0 || position >= table_->count()) {
    errorText_.assign(name.view(), status);
    recordError(status, ivierrors::ERR_UNKNOWN_CHANNEL_NAME, "ivierrors::ERR_UNKNOWN_CHANNEL_NAME", kFile,
                322);
    return -1;
  }
  return position;
}

bool ChannelParser::append(uint32_t position, qverr::Status& status) {
  if (indices_.pushBack(position, status)) return true;
  recordOutOfMemory(status, 249);
  return false;
}

void ChannelParser::checkDuplicates(qverr::Status& status) {
  if (indices_.empty() || status.code < 0) return;
  qvhtl::Vector<uint8_t> seen;
  // One flag per table position; readName kept every position below the count.
  if (!seen.resize(static_cast<size_t>(table_->count()), status)) {
    recordOutOfMemory(status, 204);
    return;
  }
  for (uint32_t position : indices_) {
    // The first repeat in list order is reported under its table name; with names 0, 1, 2 at
    // positions 0, 1, 2, "0-2,1" fails on its last item.
    if (seen[position] != 0) {
      errorText_.assign(table_->nameAt(position), status);
      recordError(status, ivierrors::ERR_DUPLICATE_CHANNEL_STRING, "ivierrors::ERR_DUPLICATE_CHANNEL_STRING",
                  kFile, 229);
      return;
    }
    seen[position] = 1;
  }
}

void NullChannelParser::expandChannelList(const char* list, bool blankMeansAll, qvhtl::String& out,
                                          qverr::Status& status) {
  if (status.code < 0) return;
  const std::string_view text = list != nullptr ? list : "";
  bool blank = true;
  // An empty list counts as blank.
  for (char c : text) blank = blank && isBlank(c);
  if (!blank) {
    out.assign(text, status);
  } else if (blankMeansAll && table() != nullptr) {
    out.assign(table()->allNames(), status);
  } else {
    out.clear();
  }
}

}  // namespace qvslid
