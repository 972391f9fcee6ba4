/*
 * Implements the status-passing strings as one realloc'd block of capacity + 1 units that is kept
 * zero-terminated. Every mutating call checks the status first and routes growth through growFor,
 * which picks the string rule (reserve) or the vector rule by the template flag. Below that,
 * reallocateTo records -52000 on failure and leaves the string unchanged. assign, append and
 * insert accept text that points into the string's own buffer. The three aliases String,
 * WideString and ByteVector are instantiated here.
 */
#include "platform/HtlString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "errors/Status.h"
#include "platform/PlatformError.h"

void qvhtl_reportMemoryFull(qverr::Status& status) {
  qvapal_storeError(status, -52000, "qvapalerr_memoryFull", "qvhtl/err/Allocator", 32);
}

namespace qvhtl {

namespace {

constexpr size_t kMaxSize = static_cast<size_t>(-1);

template <class Unit>
const Unit* emptyText() {
  // Returned by data() while nothing is allocated, so views of an empty string never carry a null
  // pointer.
  static const Unit empty[1] = {};
  return empty;
}

template <class Unit>
bool isWhite(Unit unit) {
  return unit == ' ' || unit == '\t' || unit == '\n' || unit == '\v' || unit == '\f' || unit == '\r';
}

}  // namespace

template <class Unit, bool V>
BasicString<Unit, V>::BasicString(BasicString&& other) noexcept
    : buffer_(other.buffer_), capacity_(other.capacity_), length_(other.length_) {
  // The source is left empty but usable; its destructor then frees nothing.
  other.buffer_ = nullptr;
  other.capacity_ = 0;
  other.length_ = 0;
}

template <class Unit, bool V>
BasicString<Unit, V>& BasicString<Unit, V>::operator=(BasicString&& other) noexcept {
  if (this != &other) {
    reset();
    buffer_ = other.buffer_;
    capacity_ = other.capacity_;
    length_ = other.length_;
    other.buffer_ = nullptr;
    other.capacity_ = 0;
    other.length_ = 0;
  }
  return *this;
}

template <class Unit, bool V>
const Unit* BasicString<Unit, V>::data() const {
  return buffer_ != nullptr ? buffer_ : emptyText<Unit>();
}

template <class Unit, bool V>
bool BasicString<Unit, V>::reallocateTo(size_t newCapacity, qverr::Status& status) {
  // The byte size of capacity + 1 units must stay a valid (non-negative) object size.
  if (newCapacity == kMaxSize || newCapacity + 1 > static_cast<size_t>(PTRDIFF_MAX) / sizeof(Unit)) {
    qvhtl_reportMemoryFull(status);
    return false;
  }
  // realloc keeps the old units on success and leaves buffer_ valid on failure, so a failed growth
  // changes nothing.
  void* grown = std::realloc(buffer_, (newCapacity + 1) * sizeof(Unit));
  if (grown == nullptr) {
    qvhtl_reportMemoryFull(status);
    return false;
  }
  buffer_ = static_cast<Unit*>(grown);
  capacity_ = newCapacity;
  // On a first allocation length_ is 0, so this writes the empty terminator.
  buffer_[length_] = 0;
  return true;
}

template <class Unit, bool V>
bool BasicString<Unit, V>::reserve(size_t n, qverr::Status& status) {
  if (status.code < 0) return false;
  // A string that has never allocated always allocates here, even for n == 0.
  if (capacity_ >= n && capacity_ != 0) return true;
  size_t newCapacity = n > 127 ? n : 127;
  // The new capacity is at least 127 units or the request, and at least 1.5 times the old
  // capacity: reserve(10) on an empty string gives 127, and reserve(201) at capacity 200 gives
  // 300.
  if (capacity_ <= kMaxSize - capacity_ / 2 && capacity_ + capacity_ / 2 > newCapacity) {
    newCapacity = capacity_ + capacity_ / 2;
  }
  return reallocateTo(newCapacity, status);
}

template <class Unit, bool V>
bool BasicString<Unit, V>::growFor(size_t needed, qverr::Status& status) {
  // The buffer_ check makes even an empty store allocate, so after any successful store data()
  // returns the real buffer.
  if (needed <= capacity_ && buffer_ != nullptr) return true;
  if constexpr (!V) {
    return reserve(needed, status);
  } else {
    // Vector rule: 1.5 times the capacity, at least 8 and at least the need; capacity 8 growing
    // for 9 units becomes 12.
    size_t newCapacity = capacity_ <= kMaxSize - capacity_ / 2 ? capacity_ + capacity_ / 2 : kMaxSize;
    if (newCapacity < 8) newCapacity = 8;
    if (newCapacity < needed) newCapacity = needed;
    return reallocateTo(newCapacity, status);
  }
}

template <class Unit, bool V>
void BasicString<Unit, V>::assign(View text, qverr::Status& status) {
  if (status.code < 0) return;
  // Text from this string's own buffer needs no growth: it is slid to the front with memmove,
  // which handles the overlap, and the length is cut.
  if (buffer_ != nullptr && text.data() >= buffer_ && text.data() <= buffer_ + length_) {
    const size_t offset = static_cast<size_t>(text.data() - buffer_);
    std::memmove(buffer_, buffer_ + offset, text.size() * sizeof(Unit));
    truncate(text.size());
    return;
  }
  if (!growFor(text.size(), status)) return;
  if (!text.empty()) std::memcpy(buffer_, text.data(), text.size() * sizeof(Unit));
  length_ = text.size();
  buffer_[length_] = 0;
}

template <class Unit, bool V>
void BasicString<Unit, V>::append(View text, qverr::Status& status) {
  if (status.code < 0) return;
  // Keeps length_ + size + 1 from wrapping around.
  if (text.size() > kMaxSize - 1 - length_) {
    qvhtl_reportMemoryFull(status);
    return;
  }
  const bool inside = buffer_ != nullptr && text.data() >= buffer_ && text.data() <= buffer_ + length_;
  // An offset is kept instead of the pointer because growth may move the buffer; the source is
  // rebuilt from it afterwards.
  const size_t offset = inside ? static_cast<size_t>(text.data() - buffer_) : 0;
  if (!growFor(length_ + text.size(), status)) return;
  const Unit* source = inside ? buffer_ + offset : text.data();
  if (!text.empty()) std::memmove(buffer_ + length_, source, text.size() * sizeof(Unit));
  length_ += text.size();
  buffer_[length_] = 0;
}

template <class Unit, bool V>
void BasicString<Unit, V>::pushBack(Unit unit, qverr::Status& status) {
  append(View(&unit, 1), status);
}

template <class Unit, bool V>
void BasicString<Unit, V>::erase(size_t position, size_t count, qverr::Status& status) {
  if (status.code < 0 || position >= length_) return;
  if (count > length_ - position) count = length_ - position;
  std::memmove(buffer_ + position, buffer_ + position + count, (length_ - position - count) * sizeof(Unit));
  length_ -= count;
  buffer_[length_] = 0;
}

template <class Unit, bool V>
void BasicString<Unit, V>::insert(size_t position, View text, qverr::Status& status) {
  if (status.code < 0) return;
  if (position > length_) position = length_;
  if (text.size() > kMaxSize - 1 - length_) {
    qvhtl_reportMemoryFull(status);
    return;
  }
  // A range inside the own buffer is copied first: growth and the shift would move it.
  BasicString copy;
  if (buffer_ != nullptr && text.data() >= buffer_ && text.data() <= buffer_ + length_) {
    copy.assign(text, status);
    text = copy.view();
  }
  if (!growFor(length_ + text.size(), status)) return;
  // Shifts the tail right by the inserted size before copying in; position was already clipped to
  // length_.
  std::memmove(buffer_ + position + text.size(), buffer_ + position, (length_ - position) * sizeof(Unit));
  if (!text.empty()) std::memcpy(buffer_ + position, text.data(), text.size() * sizeof(Unit));
  length_ += text.size();
  buffer_[length_] = 0;
}

template <class Unit, bool V>
bool BasicString<Unit, V>::resize(size_t length, qverr::Status& status) {
  if (status.code < 0) return false;
  if (length <= length_) {
    truncate(length);
    return true;
  }
  if (!growFor(length, status)) return false;
  std::memset(buffer_ + length_, 0, (length - length_) * sizeof(Unit));
  length_ = length;
  buffer_[length_] = 0;
  return true;
}

template <class Unit, bool V>
void BasicString<Unit, V>::truncate(size_t length) {
  if (length >= length_) return;
  length_ = length;
  buffer_[length_] = 0;
}

template <class Unit, bool V>
size_t BasicString<Unit, V>::find(Unit unit, size_t start) const {
  for (size_t i = start; i < length_; ++i) {
    if (buffer_[i] == unit) return i;
  }
  return npos;
}

template <class Unit, bool V>
size_t BasicString<Unit, V>::findLastNotOf(View set) const {
  for (size_t i = length_; i-- > 0;) {
    if (set.find(buffer_[i]) == View::npos) return i;
  }
  return npos;
}

template <class Unit, bool V>
void BasicString<Unit, V>::trim(qverr::Status& status) {
  if (status.code < 0) return;
  // Example: "  /opt/x/" becomes "/opt/x", and "/" alone becomes empty.
  static constexpr Unit kTrailing[] = {' ', '\t', '\n', '\v', '\f', '\r', 0, '\\', '/'};
  const size_t last = findLastNotOf(View(kTrailing, sizeof(kTrailing) / sizeof(Unit)));
  truncate(last == npos ? 0 : last + 1);
  size_t first = 0;
  while (first < length_ && isWhite(buffer_[first])) ++first;
  // Leading separators and zero units are kept; only white space is stripped at the front.
  erase(0, first, status);
}

template <class Unit, bool V>
void BasicString<Unit, V>::reset() {
  std::free(buffer_);
  buffer_ = nullptr;
  capacity_ = 0;
  length_ = 0;
}

// Explicit instantiations matching the extern declarations in the header.
template class BasicString<char, false>;
template class BasicString<char16_t, true>;
template class BasicString<char, true>;

}  // namespace qvhtl
