// The channel-list grammar over an in-memory table: every successful parse gives positions inside
// the table without a repeat, the expansion of a blank list names every instance, and an error
// text is a piece of the list or a name of the table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "InMemoryRepCapInfo.h"
#include "errors/Status.h"
#include "qvslid/grammar/ChannelParser.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

const qvtest::InMemoryRepCapInfo& table() {
  static const qvtest::InMemoryRepCapInfo names({"0", "1", "2", "3", "a!b", "_x", "[7]", "ch]["});
  return names;
}

void checkParse(const qvslid::ChannelParser& parser, const qverr::Status& status, std::string_view list) {
  if (status.code == 0) {
    std::vector<bool> seen(static_cast<size_t>(table().count()));
    for (uint32_t position : parser.indices()) {
      require(position < seen.size() && !seen[position]);
      seen[position] = true;
    }
    require(parser.errorText().empty());
  } else {
    require(status.code < 0);
    const std::string text(parser.errorText());
    require(list.find(text) != std::string_view::npos || table().indexOf(text.c_str()) >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const char* list = input.c_str();  // a list ends at a NUL

  qvslid::ChannelParser parser(&table());
  qverr::OwnedStatus status;
  parser.parse(list, status.status);
  checkParse(parser, status.status, list);

  qvslid::NullChannelParser expanding(&table());
  qverr::OwnedStatus expandStatus;
  qvhtl::String expanded;
  expanding.expandChannelList(list, true, expanded, expandStatus.status);
  require(expandStatus.status.code == 0);
  const bool blank = std::string_view(list).find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
  require(expanded.view() == (blank ? std::string_view(table().allNames()) : std::string_view(list)));
  expanding.parse(static_cast<const qvhtl::String&>(expanded).data(), expandStatus.status);
  checkParse(expanding, expandStatus.status, expanded.view());
  if (blank) require(expandStatus.status.code == 0 && expanding.indices().size() == 8);
  return 0;
}
