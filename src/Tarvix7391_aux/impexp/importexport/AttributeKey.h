// One attribute on one channel.
#pragma once

#include <cstdint>
#include <string>

namespace impexp {

struct AttributeKey {
  int32_t id = 0;
  // Empty for a session-wide attribute.
  std::string channel;

  friend bool operator==(const AttributeKey&, const AttributeKey&) = default;
};

}  // namespace impexp
