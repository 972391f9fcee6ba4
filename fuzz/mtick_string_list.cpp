// Splitting a synchronization-library list and joining its items again: no empty item unless it is
// the only one, no comma inside an item, and the join gives the text without its empty stretches.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "qvsdo/mtick/MtickUtilities.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// The text with runs of commas folded to one and the commas at both ends dropped.
std::string withoutEmptyStretches(std::string_view text) {
  std::string out;
  bool pendingComma = false;
  for (char c : text) {
    if (c == ',') {
      pendingComma = !out.empty();
    } else {
      if (pendingComma) out += ',';
      pendingComma = false;
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> items = qvsdo::splitMtickStringList(text);
  require(!items.empty());
  for (const std::string& item : items) {
    require(item.find(',') == std::string::npos);
    require(!item.empty() || items.size() == 1);
  }
  std::vector<const char*> pointers;
  for (const std::string& item : items) pointers.push_back(item.c_str());
  const std::string joined = qvsdo::joinMtickStringList(pointers.data(), pointers.size());
  // Items stop at a zero byte when they are handed on as C strings.
  if (text.find('\0') == std::string_view::npos) require(joined == withoutEmptyStretches(text));
  require(qvsdo::splitMtickStringList(joined) == items || text.find('\0') != std::string_view::npos);
  return 0;
}
