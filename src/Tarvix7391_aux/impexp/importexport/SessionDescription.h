// What a configuration document says about the session it came from.
#pragma once

#include <cstdint>
#include <string>

namespace impexp {

struct SessionDescription {
  // Always empty in this system.
  std::string channels;
  // "Simulate=b,RangeCheck=b,Cache=b,DriverSetup=text", built when the session's object is made.
  std::string optionString;
  // The product code the plug-in registered.
  int32_t modelNumber = 0;
};

}  // namespace impexp
