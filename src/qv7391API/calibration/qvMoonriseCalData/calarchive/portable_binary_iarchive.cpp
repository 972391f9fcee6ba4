/*
 * Reads Boost archives straight from a caller's byte span. The constructor reads the header
 * (signature, library version, flags). Integers are stored as a signed size byte followed by that
 * many magnitude bytes, and loadMagnitude decodes them. Each load_override caps a framing field at
 * its own byte width. Strings and collection counts go through loadLength, which refuses a length
 * larger than the bytes that remain.
 */
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

#include <algorithm>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <cstring>

namespace calbs {

namespace {

constexpr const char kSignature[] = "serialization::archive";
constexpr std::size_t kClassNameBuffer = 128;

using ArchiveException = boost::archive::archive_exception;

}  // namespace

const char* portable_binary_iarchive_exception::what() const noexcept {
  return "integer cannot be represented";
}

namespace detail {

ByteViewBuffer::ByteViewBuffer(std::span<const uint8_t> bytes) {
  // The get area is only ever read; streambuf merely wants a non-const pointer.
  char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
  // The get area spans the whole input, so left() is the count of unread bytes.
  setg(begin, begin, begin + bytes.size());
}

}  // namespace detail

portable_binary_iarchive::portable_binary_iarchive(std::span<const uint8_t> bytes, unsigned flags)
    : detail::ByteViewHolder(bytes),
      primitive(view, true),
      common_iarchive<portable_binary_iarchive>(flags),
      flags_(flags) {
  init();
}

void portable_binary_iarchive::init() {
  std::string signature;
  // The signature is itself a length-prefixed string, so a bad length is refused before any
  // signature comparison.
  load(signature);
  if (signature != kSignature) throw ArchiveException(ArchiveException::invalid_signature);

  uint16_t version = 0;
  loadInteger(version, 2);
  // Versions up to 10 are accepted; a higher one is refused.
  if (kLibraryVersion < version) throw ArchiveException(ArchiveException::unsupported_version);

  uint8_t flagsByte = 0;
  load_binary(&flagsByte, 1);
  // This replaces the flags given to the constructor; a stored flag byte of 0x40 becomes
  // kBigEndianFlag (0x4000).
  flags_ = static_cast<unsigned>(flagsByte) << 8;
  // The collection layouts are those of our own version, whatever older version wrote them.
  set_library_version(boost::serialization::library_version_type(kLibraryVersion));
}

uint64_t portable_binary_iarchive::loadMagnitude(unsigned maxBytes) {
  uint8_t sizeByte = 0;
  load_binary(&sizeByte, 1);
  // A zero size byte encodes the value 0 with no magnitude bytes.
  if (sizeByte == 0) return 0;

  // The size byte is signed, and its sign is the value's sign. Example: 0x02 0x34 0x12 gives
  // length 2, and the loop below builds 0x1234. A size byte of 0xFE also reads two bytes, then
  // negates the result.
  const int size = static_cast<int8_t>(sizeByte);
  const unsigned length = static_cast<unsigned>(size < 0 ? -size : size);
  // For example, a class id (at most 2 bytes) with a size byte of 3 throws the integer-size error.
  if (length > maxBytes) throw portable_binary_iarchive_exception();

  uint8_t magnitude[8] = {};
  load_binary(magnitude, length);
  // Reversing big-endian input lets the loop below always see the least significant byte at index
  // 0.
  if ((flags_ & kBigEndianFlag) != 0) std::reverse(magnitude, magnitude + length);

  uint64_t value = 0;
  for (unsigned i = length; i-- > 0;) value = (value << 8) | magnitude[i];
  // ~value + 1 is the 64-bit two's complement negation; loadInteger then narrows the result to the
  // target type.
  return size < 0 ? ~value + 1 : value;
}

uint64_t portable_binary_iarchive::loadLength() {
  uint64_t length = 0;
  loadInteger(length, 8);
  // A count or string length that exceeds the remaining input throws, so nothing is ever resized
  // to it.
  if (length > bytesLeft()) throw ArchiveException(ArchiveException::input_stream_error);
  return length;
}

void portable_binary_iarchive::load(std::string& target) {
  const uint64_t length = loadLength();
  target.resize(static_cast<std::size_t>(length));
  // A zero length leaves the string empty and reads nothing.
  if (length > 0) load_binary(target.data(), static_cast<std::size_t>(length));
}

void portable_binary_iarchive::unsupported() { throw ArchiveException(ArchiveException::other_exception); }

void portable_binary_iarchive::load_override(boost::archive::class_id_type& target) {
  int_least16_t value = 0;
  // Class ids are at most 2 bytes.
  loadInteger(value, 2);
  target = boost::archive::class_id_type(static_cast<int>(value));
}

void portable_binary_iarchive::load_override(boost::archive::class_id_reference_type& target) {
  boost::archive::class_id_type id;
  load_override(id);
  target = boost::archive::class_id_reference_type(id);
}

void portable_binary_iarchive::load_override(boost::archive::object_id_type& target) {
  uint32_t value = 0;
  loadInteger(value, 4);
  target = boost::archive::object_id_type(value);
}

void portable_binary_iarchive::load_override(boost::archive::object_reference_type& target) {
  boost::archive::object_id_type id;
  load_override(id);
  target = boost::archive::object_reference_type(id);
}

void portable_binary_iarchive::load_override(boost::archive::version_type& target) {
  uint32_t value = 0;
  loadInteger(value, 4);
  target = boost::archive::version_type(value);
}

void portable_binary_iarchive::load_override(boost::archive::class_name_type& target) {
  std::string name;
  load(name);
  // The target buffer holds 128 chars including the terminator, so the longest name accepted is
  // 127 chars.
  if (name.size() > kClassNameBuffer - 1) throw ArchiveException(ArchiveException::invalid_class_name);
  std::memcpy(target.t, name.data(), name.size());
  target.t[name.size()] = '\0';
}

void portable_binary_iarchive::load_override(boost::serialization::collection_size_type& target) {
  // Collection sizes share loadLength, so a count larger than the remaining bytes throws before
  // Boost allocates for it.
  target = boost::serialization::collection_size_type(static_cast<std::size_t>(loadLength()));
}

void portable_binary_iarchive::load_override(boost::serialization::item_version_type& target) {
  uint32_t value = 0;
  loadInteger(value, 4);
  target = boost::serialization::item_version_type(value);
}

}  // namespace calbs

// Instantiated here because the .ipp included above holds the primitive's definitions.
template class boost::archive::basic_binary_iprimitive<calbs::portable_binary_iarchive, char,
                                                       std::char_traits<char>>;
