/*
 * Opens the fixture's engine session, lays out its channels and the pointer attribute, and stores
 * a new TestDevice there; the destructor closes through TarvixSub_IviClose only while that
 * attribute is set.
 */
#include "PluginSessionFixture.h"

#include "QvIviTestControl.h"
#include "StatusHolder.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "qvmxlScopeElaborations/Elaborations.h"

namespace qvtest {

// Each step needs the session opened first; with EXPECT, a failed step is reported without
// stopping the rest.
PluginSessionFixture::PluginSessionFixture(const char* optionString) {
  qvivi_test::resetAll();
  EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", optionString, &vi_), 0);
  EXPECT_EQ(Ivi_BuildChannelTable(vi_, "0,1", 0, nullptr), 0);
  EXPECT_EQ(qvivi_test::setInherentInt32(vi_, 1050203, 2), 0);
  EXPECT_EQ(Ivi_AddAttributeViAddr(vi_, TARVIX_ATTR_CPP_CLASS_PTR, "TARVIX_ATTR_CPP_CLASS_PTR", nullptr, 0x18,
                                   nullptr, nullptr),
            0);
  device_ = new TestDevice;
  // Stored as the base-class pointer, so readers of the attribute see a cTarvixBase*.
  EXPECT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                                   static_cast<tarvixcommon::cTarvixBase*>(device_)),
            0);
}

PluginSessionFixture::~PluginSessionFixture() {
  // Skipped when the attribute holds null.
  if (anchor() != nullptr) TarvixSub_IviClose(vi_);
  Ivi_Dispose(vi_);
}

PluginSessionFixture::ErrorInfo PluginSessionFixture::errorInfo(ViSession vi) {
  ErrorInfo info;
  ViChar text[256] = {};
  Ivi_GetErrorInfo(vi, &info.primary, &info.secondary, text);
  info.elaboration = text;
  return info;
}

std::string PluginSessionFixture::elaboration(int32_t message) const {
  StatusHolder result;
  qvhtl::String text;
  qvmxlScopeElaborations::elaborate(vi_, message, text, result.status);
  EXPECT_EQ(result.code(), 0) << message;
  return std::string(text.view());
}

void* PluginSessionFixture::anchor() const {
  ViAddr object = nullptr;
  // object starts null, and the status of the read is ignored.
  Ivi_GetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object);
  return object;
}

}  // namespace qvtest
