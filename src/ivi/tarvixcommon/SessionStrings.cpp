#include "tarvixcommon/SessionStrings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "errors/Status.h"

namespace tarvixcommon {

namespace {

constexpr int32_t kDriverSetupSize = 256;
constexpr ViStatus kErrorAllocation = static_cast<ViStatus>(0xBFFF003C);
constexpr ViStatus kFirstWarning = 0x3FFA0000;

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

ViStatus readDriverSetup(ViSession vi, qvhtl::String& setup) {
  setup.clear();
  ViChar first[kDriverSetupSize] = {};
  const ViStatus read = Ivi_GetAttributeViString(vi, "", qvivi::kAttrDriverSetup, 0, kDriverSetupSize, first);
  if (read < 0) return read;
  const std::string_view text(first, strnlen(first, sizeof(first)));
  qverr::OwnedStatus growth;
  // A longer setup fills the buffer and the engine answers the size it needs (sizes stay below the
  // warning codes): read it again whole, so a later entry is not lost.
  if (read > kDriverSetupSize && read < kFirstWarning && text.size() == kDriverSetupSize - 1) {
    if (!setup.resize(static_cast<size_t>(read) - 1, growth.status)) return kErrorAllocation;
    const ViStatus again = Ivi_GetAttributeViString(vi, "", qvivi::kAttrDriverSetup, 0, read, setup.data());
    if (again < 0) {
      setup.clear();
      return again;
    }
    setup.truncate(strnlen(setup.data(), setup.size()));
    // A setup that grew between the reads answers a size again: the text read stands.
    return again < kFirstWarning ? 0 : again;
  }
  setup.assign(text, growth.status);
  if (growth.status.code < 0) return kErrorAllocation;
  return read < kFirstWarning ? 0 : read;
}

ViStatus getDriverSetupTagValue(ViSession vi, const char* tag, int32_t bufferSize, char* buffer) {
  if (buffer == nullptr) return 0;
  if (bufferSize > 0) buffer[0] = '\0';
  qvhtl::String setup;
  const ViStatus answer = readDriverSetup(vi, setup);
  if (answer < 0) return answer;
  const std::string_view text = setup.view();
  const std::string_view name = tag != nullptr ? tag : "";
  // An empty name would match everywhere without moving on.
  if (name.empty() || bufferSize <= 0) return answer;
  for (size_t match = text.find(name); match != std::string_view::npos; match = text.find(name, match + 1)) {
    size_t p = match + name.size();
    while (p < text.size() && isBlank(text[p])) ++p;
    if (p == text.size() || text[p] != ':') continue;
    ++p;
    while (p < text.size() && isBlank(text[p])) ++p;
    if (p == text.size() || text[p] == ';') continue;
    const size_t semicolon = text.find(';', p);
    std::string_view value =
        text.substr(p, (semicolon == std::string_view::npos ? text.size() : semicolon) - p);
    while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
    const size_t n = std::min(value.size(), static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    break;
  }
  return answer;
}

ViStatus getAttributeString(ViSession vi, const char* channelName, ViAttr attributeId, qvhtl::String& value) {
  value.clear();
  const ViStatus size = Ivi_GetAttributeViString(vi, channelName, attributeId, 0, 0, nullptr);
  if (size < 0) {
    Ivi_SetErrorInfo(vi, static_cast<ViBoolean>(0), size, 0, nullptr);
    return size;
  }
  if (size <= 1) return 0;
  qverr::OwnedStatus growth;
  if (!value.resize(static_cast<size_t>(size - 1), growth.status)) return kErrorAllocation;
  const ViStatus result = Ivi_GetAttributeViString(vi, channelName, attributeId, 0, size, value.data());
  // The value may have shortened between the two reads.
  value.truncate(strnlen(value.data(), value.size()));
  return result;
}

}  // namespace tarvixcommon
