/*
 * Builds the driver option string from four session attributes. Example: simulation on, range
 * checking on, caching off and setup X give Simulate=1,RangeCheck=1,Cache=0,DriverSetup=X.
 */
#include "configio/OptionString.h"

#include <cstring>

#include "zqivi/IviWrapperInterface.h"

namespace {

constexpr ViAttr kSimulate = 1050005;
constexpr ViAttr kRangeCheck = 1050002;
constexpr ViAttr kCache = 1050004;
constexpr ViAttr kDriverSetup = 1050007;

std::string flag(zqivi::IviWrapperInterface& wrapper, ViAttr id) {
  ViBoolean value = 0;
  wrapper.getAttributeViBoolean("", id, 0, &value, 0);
  return std::to_string(value);
}

}  // namespace

std::string Tarvix7391_aux_buildOptionString(zqivi::IviWrapperInterface& wrapper) {
  std::string text = "Simulate=" + flag(wrapper, kSimulate);
  text += ",RangeCheck=" + flag(wrapper, kRangeCheck);
  text += ",Cache=" + flag(wrapper, kCache);
  // A longer setup answers its required size, which does not matter here: the first 255 are kept.
  char setup[256] = {};
  wrapper.getAttributeViString("", kDriverSetup, 0, sizeof setup, setup, 0);
  text += ",DriverSetup=";
  // At most 255 characters are taken, even when the engine filled the buffer without a terminator.
  text.append(setup, ::strnlen(setup, sizeof setup - 1));
  return text;
}
