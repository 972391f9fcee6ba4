#include "configio/OptionString.h"

#include <cstring>

#include "zqivi/IviWrapperInterface.h"

namespace {

std::string flag(zqivi::IviWrapperInterface& wrapper, ViAttr id) {
  ViBoolean value = 0;
  wrapper.getAttributeViBoolean("", id, 0, &value, 0);
  return std::to_string(value);
}

}  // namespace

std::string Tarvix7391_aux_buildOptionString(zqivi::IviWrapperInterface& wrapper) {
  std::string text = "Simulate=" + flag(wrapper, qvivi::kAttrSimulate);
  text += ",RangeCheck=" + flag(wrapper, qvivi::kAttrRangeCheck);
  text += ",Cache=" + flag(wrapper, qvivi::kAttrCache);
  // A longer setup answers its required size, which does not matter here: the first 255 are kept.
  char setup[256] = {};
  wrapper.getAttributeViString("", qvivi::kAttrDriverSetup, 0, sizeof setup, setup, 0);
  text += ",DriverSetup=";
  text.append(setup, ::strnlen(setup, sizeof setup - 1));
  return text;
}
