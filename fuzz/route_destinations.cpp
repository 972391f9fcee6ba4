// Terminal lists and names through the route setting on a simulated routing session: qualified
// names keep their shape, and a commit makes exactly one route per new wanted destination.
// Input: source, first list and second list, separated by line feeds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"
#include "qvsdo/TerminalNames.h"
#include "rocout/RouteSetting.h"
#include "rocout/session/RoCoSessionNull.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

constexpr std::string_view kWhiteSpace = "\t\n\v\f\r ";

std::string_view bare(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string checkedQualify(std::string_view name) {
  const std::string result = qvsdo::qualifyTerminalName("Dev1", name);
  const std::string_view trimmed = bare(name);
  require(result.empty() == trimmed.empty());
  require(result.ends_with(trimmed));
  if (!result.empty()) require(result.front() == '/');
  const bool path =
      trimmed.size() >= 4 && trimmed[0] == '/' && trimmed.find('/', 1) != std::string_view::npos;
  if (path || trimmed.empty()) {
    require(result == trimmed);
  } else {
    constexpr std::string_view kDevice = "/Dev1/";
    require(result.size() == kDevice.size() + trimmed.size() && result.starts_with(kDevice));
  }
  return result;
}

// A name's case-folded code points: two names are the same destination when these are equal.
std::u32string foldedKey(std::string_view name) {
  std::u32string key;
  // A byte is at least one code point; folding seldom adds any.
  key.reserve(name.size());
  const char* cursor = name.data();
  const char* const end = name.data() + name.size();
  while (cursor < end) {
    uint32_t folded[3];
    const int32_t n = qvsstutf8_caseFold(qvsstutf8_decodeUtf8(cursor, end), folded);
    key.append(folded, folded + n);
  }
  return key;
}

// The wanted destinations, worked out piece by piece without the route setting: their folded keys,
// sorted and each once.
std::vector<std::u32string> wanted(std::string_view list) {
  std::vector<std::u32string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string name = checkedQualify(list.substr(start, comma - start));
    if (!name.empty()) names.push_back(foldedKey(name));
    start = comma + 1;
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

size_t newCount(const std::vector<std::u32string>& now, const std::vector<std::u32string>& before) {
  size_t count = 0;
  for (const std::u32string& n : now) count += std::binary_search(before.begin(), before.end(), n) ? 0 : 1;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\n');
  const size_t second = first == std::string_view::npos ? first : input.find('\n', first + 1);
  const std::string_view source = input.substr(0, first);
  const std::string_view list1 =
      first == std::string_view::npos ? std::string_view{} : input.substr(first + 1, second - first - 1);
  const std::string_view list2 =
      second == std::string_view::npos ? std::string_view{} : input.substr(second + 1);

  const bool routing = !checkedQualify(source).empty();
  const std::vector<std::u32string> wanted1 = wanted(list1);
  const std::vector<std::u32string> wanted2 = wanted(list2);

  rocout::RoCoSessionNull session;
  uint32_t made = 0;
  // Each probe takes a number too; the gap before it counts the routes made since the last one.
  auto routesSinceLastProbe = [&] {
    const uint32_t next = session.calculateRoute("", "", nullptr);
    const uint32_t routes = next - made - 1;
    made = next;
    return routes;
  };
  {
    rocout::RouteSetting setting(session, "Dev1");
    setting.setSource(std::string(source));
    setting.setDestinations(std::string(list1));
    require(setting.destinations().size() == wanted1.size());
    setting.releaseStale();
    setting.routeNew();
    require(routesSinceLastProbe() == (routing ? wanted1.size() : 0));
    setting.releaseStale();
    setting.routeNew();
    require(routesSinceLastProbe() == 0);
    setting.setDestinations(std::string(list2));
    setting.releaseStale();
    setting.routeNew();
    require(routesSinceLastProbe() == (routing ? newCount(wanted2, wanted1) : 0));
    setting.releaseAll();
  }
  return 0;
}
