// Writes calibration archives byte by byte, independently of the product's reader.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

class CalArchiveWriter {
 public:
  static constexpr uint8_t kBigEndian = 0x40;

  // Writes the header: signature, library version, flags byte.
  explicit CalArchiveWriter(uint8_t flagsByte = 0, uint16_t libraryVersion = 10);
  // Bare primitives, for checking the encodings on their own.
  static CalArchiveWriter headerless(uint8_t flagsByte = 0);

  void integer(int64_t value);
  void unsignedInteger(uint64_t value);
  void byte(uint8_t value) { bytes_.push_back(value); }
  void raw(std::initializer_list<uint8_t> values) { bytes_.insert(bytes_.end(), values); }
  void single(float value);
  void real(double value);
  void string(std::string_view text);

  // Framing of one object of `type`: class information on the type's first object, then an
  // object id when the type is tracked. Returns the id (or -1 untracked).
  int64_t object(std::string_view type, uint32_t defaultVersion = 0);
  // An object of a tracked type that names an earlier object: the id only, no data follows.
  void reference(std::string_view type, uint32_t objectId);
  void track(std::string_view type) { tracked_[std::string(type)] = true; }
  void classVersion(std::string_view type, uint32_t version) { versions_[std::string(type)] = version; }

  // Count and item version of a collection.
  void collection(uint64_t count);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  struct Headerless {};
  CalArchiveWriter(Headerless, uint8_t flagsByte) : bigEndian_((flagsByte & kBigEndian) != 0) {}
  void magnitude(uint64_t value, bool negative);
  void classInfo(std::string_view type, uint32_t defaultVersion);

  std::vector<uint8_t> bytes_;
  bool bigEndian_ = false;
  std::map<std::string, bool, std::less<>> tracked_;
  std::map<std::string, uint32_t, std::less<>> versions_;
  std::map<std::string, bool, std::less<>> seen_;
  uint32_t nextObjectId_ = 0;
};

}  // namespace qvtest
