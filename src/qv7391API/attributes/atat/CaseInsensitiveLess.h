// Orders strings by the case-insensitive UTF-8 comparison, so that names differing only in letter
// case are one key.
#pragma once

#include <string>

#include "platform/Utf8.h"

namespace atat {

struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return qvsstutf8_compareNoCase(a, b) < 0;
  }
};

}  // namespace atat
