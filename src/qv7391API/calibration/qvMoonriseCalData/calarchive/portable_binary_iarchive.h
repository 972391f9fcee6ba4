// Reader of the calibration archives: Boost's object framing over a size-prefixed,
// byte-order-independent integer encoding. Include only where records are loaded.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_binary_iprimitive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <cstddef>
#include <cstdint>
#include <span>
#include <streambuf>
#include <string>
#include <type_traits>
#include <vector>

// Coefficient lists are stored bare: no class information, never tracked.
BOOST_CLASS_IMPLEMENTATION(std::vector<double>, boost::serialization::object_serializable)
BOOST_CLASS_TRACKING(std::vector<double>, boost::serialization::track_never)

namespace calbs {

class portable_binary_iarchive_exception : public boost::archive::archive_exception {
 public:
  portable_binary_iarchive_exception() noexcept : boost::archive::archive_exception(other_exception) {}
  const char* what() const noexcept override;
};

namespace detail {

// A read-only view of the caller's bytes; nothing is copied.
class ByteViewBuffer : public std::streambuf {
 public:
  explicit ByteViewBuffer(std::span<const uint8_t> bytes);
  std::size_t left() const { return static_cast<std::size_t>(egptr() - gptr()); }
};

// Constructed before the primitive base that reads through it.
struct ByteViewHolder {
  explicit ByteViewHolder(std::span<const uint8_t> bytes) : view(bytes) {}
  ByteViewBuffer view;
};

}  // namespace detail

class portable_binary_iarchive
    : private detail::ByteViewHolder,
      public boost::archive::basic_binary_iprimitive<portable_binary_iarchive, char, std::char_traits<char>>,
      public boost::archive::detail::common_iarchive<portable_binary_iarchive> {
  using primitive =
      boost::archive::basic_binary_iprimitive<portable_binary_iarchive, char, std::char_traits<char>>;
  friend class boost::archive::detail::common_iarchive<portable_binary_iarchive>;
  friend class boost::archive::detail::interface_iarchive<portable_binary_iarchive>;
  friend class boost::archive::basic_binary_iprimitive<portable_binary_iarchive, char,
                                                       std::char_traits<char>>;
  friend class boost::archive::load_access;

 public:
  static constexpr uint16_t kLibraryVersion = 10;
  static constexpr unsigned kBigEndianFlag = 0x4000;

  // Reads the header at once.
  explicit portable_binary_iarchive(std::span<const uint8_t> bytes, unsigned flags = 0);

  // Throws the integer-size error when the size byte announces more than `maxBytes`.
  template <class T>
  void loadInteger(T& target, unsigned maxBytes) {
    const uint64_t value = loadMagnitude(maxBytes);
    if constexpr (std::is_same_v<T, bool>) {
      target = value != 0;
    } else {
      target = static_cast<T>(value);
    }
  }

  std::size_t bytesLeft() const { return view.left(); }

  // Loaders of Boost's serialization library call these.
  template <class T>
  void load(T& target) {
    static_assert(std::is_arithmetic_v<T>, "no raw load for this type");
    if constexpr (std::is_floating_point_v<T> || sizeof(T) == 1) {
      load_binary(&target, sizeof(T));
    } else {
      loadInteger(target, sizeof(T));
    }
  }
  void load(bool& target) { loadInteger(target, 1); }
  void load(std::string& target);
  void load(std::wstring&) { unsupported(); }
  void load(char*) { unsupported(); }
  void load(wchar_t*) { unsupported(); }

  void load_override(boost::archive::class_id_optional_type&) {}
  void load_override(boost::archive::tracking_type& target) { loadInteger(target.t, 1); }
  void load_override(boost::archive::class_id_type& target);
  void load_override(boost::archive::class_id_reference_type& target);
  void load_override(boost::archive::object_id_type& target);
  void load_override(boost::archive::object_reference_type& target);
  void load_override(boost::archive::version_type& target);
  void load_override(boost::archive::class_name_type& target);
  void load_override(boost::serialization::collection_size_type& target);
  void load_override(boost::serialization::item_version_type& target);
  template <class T>
  void load_override(T& target) {
    common_iarchive<portable_binary_iarchive>::load_override(target);
  }

 private:
  void init();
  uint64_t loadMagnitude(unsigned maxBytes);
  // A length or count that cannot fit in what is left is refused before anything is sized to it.
  uint64_t loadLength();
  [[noreturn]] void unsupported();

  unsigned flags_;
};

}  // namespace calbs
