// Reads the value the user asked for (the desired value) of one session attribute, and whether the
// user set one whose write sets others (it counts only while its parts hold what it set).
#pragma once

#include <cstdint>
#include <string>

#include "ivibinding/IviEngine.h"

namespace zqivi {
class IviWrapperInterface;
}

namespace impexp {

// Each read throws on failure and leaves the output as it was.
class GetAttributeHelperInterface {
 public:
  virtual ~GetAttributeHelperInterface() {}
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               ViBoolean& value) = 0;
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               ViSession& value) = 0;
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               ViAddr& value) = 0;
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               std::string& value) = 0;
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               ViReal64& value) = 0;
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               ViInt64& value) = 0;
  virtual void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                               ViInt32& value) = 0;
  virtual bool compositeWasSetByUser(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                     int32_t id) = 0;
};

}  // namespace impexp
