// Desired values read back through the plug-in's TarvixSub_GetAttributeWithOptionsVi* exports with
// read option 1. The plug-in is the auxiliary library's caller and so always resident: each read
// takes one more reference on it, resolves one export and releases the reference again.
#pragma once

#include "impexp/importexport/GetAttributeHelperInterface.h"

namespace impexp {

class GetDesiredAttributeHelper final : public GetAttributeHelperInterface {
 public:
  GetDesiredAttributeHelper() = default;
  GetDesiredAttributeHelper(const GetDesiredAttributeHelper&) = delete;
  GetDesiredAttributeHelper& operator=(const GetDesiredAttributeHelper&) = delete;

  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       ViBoolean& value) override;
  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       ViSession& value) override;
  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       ViAddr& value) override;
  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       std::string& value) override;
  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       ViReal64& value) override;
  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       ViInt64& value) override;
  void getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id,
                       ViInt32& value) override;
  // Through the plug-in's TarvixSub_AttributeWasSetByUser.
  bool compositeWasSetByUser(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id) override;
};

}  // namespace impexp
