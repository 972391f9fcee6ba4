// The channel-list grammar: comma-separated names and ranges ("0-3", "3:0") of a repeated
// capability's table, turned into table positions in list order. Name characters are ASCII
// letters and digits and "!", "_", "[", "]"; blanks around items and commas are ignored, and one
// trailing comma is accepted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/HtlString.h"
#include "platform/HtlVector.h"
#include "qvslid/grammar/ChannelStringIterator.h"
#include "qvslid/grammar/RepCapInfo.h"

namespace qverr {
struct Status;
}

namespace qvslid {

class ChannelParser {
 public:
  explicit ChannelParser(const iRepCapInfo* table) : table_(table) {}
  ChannelParser(const ChannelParser&) = delete;
  ChannelParser& operator=(const ChannelParser&) = delete;
  virtual ~ChannelParser() = default;

  // Replaces the positions; a null list gives none. Malformed lists, unknown names and an
  // instance named twice are IVI errors, with the offending fragment kept as the error text.
  void parse(const char* list, qverr::Status& status);

  const iRepCapInfo* table() const { return table_; }
  // Only a successful parse leaves positions to use.
  const qvhtl::Vector<uint32_t>& indices() const { return indices_; }
  std::string_view errorText() const { return errorText_.view(); }
  ChannelStringIterator begin() const { return {table_, indices_.begin()}; }
  ChannelStringIterator end() const { return {table_, indices_.end()}; }

 private:
  bool parseItem(std::string_view list, size_t& cursor, qverr::Status& status);
  int32_t readName(std::string_view list, size_t& cursor, qverr::Status& status);
  bool append(uint32_t position, qverr::Status& status);
  void checkDuplicates(qverr::Status& status);
  // The error text is the item up to the next comma; the cursor moves there.
  void refuseItem(std::string_view list, size_t itemStart, size_t& cursor, int32_t line,
                  qverr::Status& status);

  const iRepCapInfo* table_;
  qvhtl::Vector<uint32_t> indices_;
  qvhtl::String errorText_;
};

class NullChannelParser : public ChannelParser {
 public:
  using ChannelParser::ChannelParser;
  // A blank list (null, empty or blanks) becomes every name in table order when `blankMeansAll`
  // is set, else empty text; any other list is copied unchanged.
  virtual void expandChannelList(const char* list, bool blankMeansAll, qvhtl::String& out,
                                 qverr::Status& status);
};

}  // namespace qvslid
