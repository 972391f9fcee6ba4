// Status-passing vector of the platform layer, beside qvhtl::String: a growth failure leaves
// -52000 in the status and the vector unchanged, and no operation runs once the status holds an
// error. Serves pointers and other elements alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "errors/Status.h"
#include "platform/HtlString.h"

namespace qvhtl {

template <class T>
class Vector {
  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_destructible_v<T>,
                "growth moves the elements and must not fail half-way");
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

 public:
  Vector() = default;
  Vector(const Vector&) = delete;
  Vector& operator=(const Vector&) = delete;
  Vector(Vector&& other) noexcept
      : items_(std::exchange(other.items_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      reset();
      items_ = std::exchange(other.items_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~Vector() { reset(); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return items_; }
  const T* data() const { return items_; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  T& operator[](size_t index) { return items_[index]; }
  const T& operator[](size_t index) const { return items_[index]; }
  std::span<const T> view() const { return {items_, size_}; }

  bool pushBack(T&& item, qverr::Status& status) { return emplaceBack(status, std::move(item)); }
  bool pushBack(const T& item, qverr::Status& status) requires std::is_copy_constructible_v<T> {
    return emplaceBack(status, item);
  }
  // Copies the range to the end; a range inside this vector is allowed.
  bool append(std::span<const T> items,
              qverr::Status& status) requires std::is_nothrow_copy_constructible_v<T> {
    if (status.code < 0) return false;
    if (items.size() > maxSize() - size_) return fail(status);
    if (items.empty()) return true;
    if (size_ + items.size() <= capacity_) {
      for (size_t i = 0; i < items.size(); ++i) new (items_ + size_ + i) T(items[i]);
      size_ += items.size();
      return true;
    }
    const size_t capacity = grownCapacity(size_ + items.size());
    T* grown = allocate(capacity, status);
    if (grown == nullptr) return false;
    // Copied before the old elements move, so a range inside this vector is still intact.
    for (size_t i = 0; i < items.size(); ++i) new (grown + size_ + i) T(items[i]);
    adopt(grown, capacity);
    size_ += items.size();
    return true;
  }
  // New elements are value-initialized: null for pointers.
  bool resize(size_t count, qverr::Status& status) requires std::is_default_constructible_v<T> {
    if (status.code < 0) return false;
    if (count <= size_) {
      truncate(count);
      return true;
    }
    if (count > capacity_) {
      if (count > maxSize()) return fail(status);
      T* grown = allocate(count, status);
      if (grown == nullptr) return false;
      adopt(grown, count);
    }
    for (size_t i = size_; i < count; ++i) new (items_ + i) T();
    size_ = count;
    return true;
  }
  // Shrinking needs no memory, so it works whatever the status holds.
  void truncate(size_t count) {
    while (size_ > count) items_[--size_].~T();
  }
  void clear() { truncate(0); }
  void reset() {
    clear();
    ::operator delete(items_);
    items_ = nullptr;
    capacity_ = 0;
  }

 private:
  static constexpr size_t maxSize() { return static_cast<size_t>(PTRDIFF_MAX) / sizeof(T); }

  static bool fail(qverr::Status& status) {
    qvhtl_reportMemoryFull(status);
    return false;
  }

  size_t grownCapacity(size_t needed) const {
    size_t grown = capacity_ <= maxSize() - capacity_ / 2 ? capacity_ + capacity_ / 2 : maxSize();
    if (grown < 8) grown = 8;
    if (grown > maxSize()) grown = maxSize();
    return grown < needed ? needed : grown;
  }

  static T* allocate(size_t count, qverr::Status& status) {
    void* memory = ::operator new(count * sizeof(T), std::nothrow);
    if (memory == nullptr) fail(status);
    return static_cast<T*>(memory);
  }

  // Moves the elements into `grown` and frees the old storage.
  void adopt(T* grown, size_t capacity) {
    for (size_t i = 0; i < size_; ++i) {
      new (grown + i) T(std::move(items_[i]));
      items_[i].~T();
    }
    ::operator delete(items_);
    items_ = grown;
    capacity_ = capacity;
  }

  template <class Item>
  bool emplaceBack(qverr::Status& status, Item&& item) {
    if (status.code < 0) return false;
    if (size_ == maxSize()) return fail(status);
    if (size_ < capacity_) {
      new (items_ + size_) T(std::forward<Item>(item));
      ++size_;
      return true;
    }
    const size_t capacity = grownCapacity(size_ + 1);
    T* grown = allocate(capacity, status);
    if (grown == nullptr) return false;
    // Built before the old elements move: the item may be one of them.
    new (grown + size_) T(std::forward<Item>(item));
    adopt(grown, capacity);
    ++size_;
    return true;
  }

  T* items_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace qvhtl
