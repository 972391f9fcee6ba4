// Status records and returned texts of the translator tests, released on scope exit.
#pragma once

#include <cstdlib>

#include "errors/Status.h"

namespace qvtest {

struct StatusHolder {
  qverr::Status value;
  ~StatusHolder() { qverr_freeStatus(&value); }
  const char* json() const { return value.json != nullptr ? value.json : ""; }
};

class TextHolder {
 public:
  explicit TextHolder(char* text) : text_(text) {}
  TextHolder(TextHolder&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  TextHolder(const TextHolder&) = delete;
  TextHolder& operator=(const TextHolder&) = delete;
  ~TextHolder() { std::free(text_); }
  const char* get() const { return text_; }

 private:
  char* text_;
};

// The caller's allocator: malloc, counting calls in an int behind the context.
inline void* allocText(void* old, size_t size, void* context, qverr::Status* status) {
  if (context != nullptr) ++*static_cast<int*>(context);
  return std::malloc(size);
}

}  // namespace qvtest
