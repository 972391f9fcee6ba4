// A session of the stand-in IVI engine opened as the class driver opens one (channels "0,1"),
// with a test device stored in attribute 1100111 as MakeMeAScope stores the session object.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDevice.h"
#include "ivibinding/IviEngine.h"

namespace qvtest {

class PluginSessionFixture : public ::testing::Test {
 protected:
  explicit PluginSessionFixture(const char* optionString = "Simulate=1");
  // Closes the session object if a test left it open, then disposes of the session.
  ~PluginSessionFixture() override;

  struct ErrorInfo {
    ViStatus primary = 0;
    ViStatus secondary = 0;
    std::string elaboration;
  };
  // The error information of the fixture's session (or another), read and cleared.
  ErrorInfo errorInfo() const { return errorInfo(vi_); }
  static ErrorInfo errorInfo(ViSession vi);
  // The text of an elaboration message in the session's language, as the plug-in records it.
  std::string elaboration(int32_t message) const;
  // The object now in attribute 1100111.
  void* anchor() const;

  ViSession vi_ = 0;
  // Owned through the session until TarvixSub_IviClose.
  TestDevice* device_ = nullptr;
};

}  // namespace qvtest
