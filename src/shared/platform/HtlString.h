// Status-passing strings of the platform layer: a growth failure is recorded in the status
// (-52000) instead of throwing, and every mutation does nothing once the status holds an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qverr {
struct Status;
}

// Stores -52000 by the precedence rule with the allocator's location members.
void qvhtl_reportMemoryFull(qverr::Status& status);

namespace qvhtl {

// Always zero-terminated (capacity + 1 units allocated). `reserve` grows by the string rule;
// the other growth follows the string rule, or the vector rule when kVectorGrowth is set.
template <class Unit, bool kVectorGrowth>
class BasicString {
 public:
  using View = std::basic_string_view<Unit>;
  static constexpr size_t npos = static_cast<size_t>(-1);

  BasicString() = default;
  BasicString(const BasicString&) = delete;
  BasicString& operator=(const BasicString&) = delete;
  BasicString(BasicString&& other) noexcept;
  BasicString& operator=(BasicString&& other) noexcept;
  ~BasicString() { reset(); }

  const Unit* data() const;
  Unit* data() { return buffer_; }  // null until something was stored
  size_t size() const { return length_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  View view() const { return View(data(), length_); }
  Unit operator[](size_t index) const { return buffer_[index]; }

  bool reserve(size_t n, qverr::Status& status);
  void assign(View text, qverr::Status& status);
  void append(View text, qverr::Status& status);
  void pushBack(Unit unit, qverr::Status& status);
  void erase(size_t position, size_t count, qverr::Status& status);  // clipped to the end
  void insert(size_t position, View text, qverr::Status& status);
  // Sets the length, zero-filling new units.
  bool resize(size_t length, qverr::Status& status);
  // Shortens to `length` (no growth); emptying works whatever the status holds.
  void truncate(size_t length);
  void clear() { truncate(0); }
  size_t find(Unit unit, size_t start = 0) const;
  size_t findLastNotOf(View set) const;
  // Drops trailing white space, zero units and path separators, then leading white space.
  void trim(qverr::Status& status);
  void reset();

 private:
  bool growFor(size_t needed, qverr::Status& status);
  bool reallocateTo(size_t newCapacity, qverr::Status& status);

  Unit* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t length_ = 0;
};

using String = BasicString<char, false>;
using WideString = BasicString<char16_t, true>;
// Receives UTF-8 output; grows like a vector.
using ByteVector = BasicString<char, true>;

extern template class BasicString<char, false>;
extern template class BasicString<char16_t, true>;
extern template class BasicString<char, true>;

}  // namespace qvhtl
