/*
 * Builds archive bytes in one vector. Integers become a signed count byte followed by that many
 * little-endian digits, reversed when the flags select big-endian. Strings become a length and raw
 * bytes. Objects are framed by class information, written once per type, plus an id for tracked
 * types. Calls must come in archive order, since every write appends.
 */
#include "support/CalArchiveWriter.h"

#include <algorithm>
#include <cstring>

namespace qvtest {

CalArchiveWriter::CalArchiveWriter(uint8_t flagsByte, uint16_t libraryVersion)
    : bigEndian_((flagsByte & kBigEndian) != 0) {
  string("serialization::archive");
  unsignedInteger(libraryVersion);
  byte(flagsByte);
}

CalArchiveWriter CalArchiveWriter::headerless(uint8_t flagsByte) {
  return CalArchiveWriter(Headerless{}, flagsByte);
}

void CalArchiveWriter::magnitude(uint64_t value, bool negative) {
  // Zero is the lone count byte 0.
  if (value == 0) {
    byte(0);
    return;
  }
  uint8_t digits[8];
  int8_t n = 0;
  for (uint64_t v = value; v != 0; v >>= 8) digits[n++] = static_cast<uint8_t>(v & 0xFF);
  if (bigEndian_) std::reverse(digits, digits + n);
  // Example: 0x1234 gives digits 34 12 and count 2; big-endian writes 12 34 instead; -0x1234
  // writes count 0xFE, that is -2.
  byte(static_cast<uint8_t>(negative ? -n : n));
  bytes_.insert(bytes_.end(), digits, digits + n);
}

void CalArchiveWriter::integer(int64_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN defined, giving magnitude 2^63.
  magnitude(negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value), negative);
}

void CalArchiveWriter::unsignedInteger(uint64_t value) { magnitude(value, false); }

void CalArchiveWriter::single(float value) {
  uint8_t b[sizeof value];
  // Copied in host byte order; the big-endian flag is not applied to floats.
  std::memcpy(b, &value, sizeof value);
  bytes_.insert(bytes_.end(), b, b + sizeof b);
}

void CalArchiveWriter::real(double value) {
  uint8_t b[sizeof value];
  std::memcpy(b, &value, sizeof value);
  bytes_.insert(bytes_.end(), b, b + sizeof b);
}

void CalArchiveWriter::string(std::string_view text) {
  unsignedInteger(text.size());
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void CalArchiveWriter::classInfo(std::string_view type, uint32_t defaultVersion) {
  auto [it, first] = seen_.emplace(std::string(type), true);
  if (!first) return;
  const auto tracked = tracked_.find(type);
  const auto version = versions_.find(type);
  // Class information is the tracking flag, then the version set by classVersion or else the
  // caller's default.
  unsignedInteger(tracked != tracked_.end() && tracked->second ? 1 : 0);
  unsignedInteger(version != versions_.end() ? version->second : defaultVersion);
}

int64_t CalArchiveWriter::object(std::string_view type, uint32_t defaultVersion) {
  classInfo(type, defaultVersion);
  const auto tracked = tracked_.find(type);
  if (tracked == tracked_.end() || !tracked->second) return -1;
  // Ids start at 0 and are shared by all tracked types, in write order.
  const uint32_t id = nextObjectId_++;
  unsignedInteger(id);
  return id;
}

void CalArchiveWriter::reference(std::string_view type, uint32_t objectId) {
  // A reference to a type not yet seen still writes its class information, with version 0 unless
  // one was set.
  classInfo(type, 0);
  unsignedInteger(objectId);
}

void CalArchiveWriter::collection(uint64_t count) {
  unsignedInteger(count);
  unsignedInteger(0);
}

}  // namespace qvtest
