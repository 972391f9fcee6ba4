// A repeated-capability table of names given in the test, matched exactly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qvslid/grammar/RepCapInfo.h"

namespace qvtest {

class InMemoryRepCapInfo : public qvslid::iRepCapInfo {
 public:
  // An invalid table stands for one whose reading failed.
  explicit InMemoryRepCapInfo(std::vector<std::string> names, bool valid = true)
      : names_(std::move(names)), valid_(valid) {
    for (const std::string& name : names_) all_ += (all_.empty() ? "" : ",") + name;
  }

  int32_t indexOf(const char* name) const override {
    if (!valid_ || name == nullptr) return -1;
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
  }
  const char* nameAt(uint32_t position) const override {
    return valid_ && position < names_.size() ? names_[position].c_str() : "";
  }
  const char* allNames() const override { return valid_ ? all_.c_str() : ""; }
  int32_t count() const override { return valid_ ? static_cast<int32_t>(names_.size()) : -1; }

 private:
  std::vector<std::string> names_;
  std::string all_;
  bool valid_;
};

}  // namespace qvtest
