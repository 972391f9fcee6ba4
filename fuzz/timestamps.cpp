// Timestamp decoding against a plain reference walk: same record, or the same failure at the same word.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "errors/Exception.h"
#include "errors/Json.h"
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// The message that the first offending word must raise, or null when the list decodes.
const char* expectedFailure(const std::vector<uint64_t>& words) {
  // Indexed by timestamp ID; ID 0 has no message because it is rejected before any repeat check.
  static const char* const kRepeated[] = {nullptr, "Start trigger timestamp must be unique!",
                                          "Reference trigger timestamp must be unique!",
                                          "Sub-sample reference trigger timestamp must be unique!",
                                          "Synchronized reference trigger timestamp must be unique!"};
  bool seen[5] = {};
  for (uint64_t w : words) {
    // The top three bits are the ID, 0..7; 0 and 5..7 are invalid.
    const unsigned id = static_cast<unsigned>(w >> 61);
    if (id == 0 || id > 4) return "Invalid timestamp ID!";
    // The walk stops at the first offending word, so that word's message is expected.
    if (seen[id]) return kRepeated[id];
    seen[id] = true;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // At most 16 whole words; trailing bytes are ignored.
  std::vector<uint64_t> words(std::min<size_t>(size / 8, 16));
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 8);

  const char* failure = expectedFailure(words);
  try {
    const moonriseScopeDefaultFpga::TriggerTimestamps t =
        moonriseScopeDefaultFpga::decodeTriggerTimestamps(words);
    require(failure == nullptr);
    bool has[5] = {};
    uint64_t value[5] = {};
    for (uint64_t w : words) {
      // Success means only IDs 1..4, each once, so the index stays in range and each value comes
      // from its one word.
      has[w >> 61] = true;
      value[w >> 61] = w & ((uint64_t{1} << 61) - 1);
    }
    require(t.hasStartTrigger == has[1] && t.startTrigger == value[1]);
    require(t.hasReferenceTrigger == has[2] && t.referenceTrigger == value[2]);
    require(t.hasSynchronizedReference == has[4] && t.synchronizedReference == value[4]);
    // The sub-sample value's low 32 bits are read as signed and divided by 2^27; for example,
    // 0xF8000000 is -134217728, which gives -1.0.
    require(t.hasSubSampleReference == has[3]);
    // The position is an exact multiple of 2^-27 in [-16, 16).
    require(t.subSampleReference == static_cast<int32_t>(static_cast<uint32_t>(value[3])) / 134217728.0);
  } catch (const qverr::Exception& e) {
    require(failure != nullptr);
    // Every failure must carry the same code and error constant; only the message differs.
    require(e.code() == -52003);
    require(qverr_jsonGetString(qverr_jsonFindMember(e.json(), "msg")) == std::string_view(failure));
    require(qverr_jsonGetString(qverr_jsonFindMember(e.json(), "error_constant")) ==
            "nQVAPALS100_tStatus_kSoftwareFault");
  }
  return 0;
}
