// The hidden session attribute that holds a session's import/export object.
#pragma once

#include <cstdint>

#include "ivibinding/DriverAttributes.h"

namespace impexp_auxTemplate {

struct SessionAttributeDefinition {
  static constexpr int32_t kId = TARVIX_ATTR_AUX_SESSION_PTR;
  // The literal text the attribute is registered under and checked against.
  static constexpr const char* kName = "((1000000 + 100000) + 141L)";
};

}  // namespace impexp_auxTemplate
