// The key of an attribute: identifier and channel name ("" for a device-wide attribute).
#pragma once

#include <cstdint>
#include <string>

struct AttributeLocator {
  uint32_t id = 0;
  std::string channelName;
};
