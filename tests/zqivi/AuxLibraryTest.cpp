// The auxiliary library's own copies of the engine binding, the run-time hooks and the translation
// client: hidden from its callers, and naming the library in their descriptions.
#include <gtest/gtest.h>

#include <string>

#include "HiddenEngineNames.h"
#include "QvIviTestControl.h"
#include "QvXlatorTestControl.h"
#include "StatusHolder.h"
#include "errors/Exception.h"
#include "qvmxl/Mxlate.h"
#include "zqivi/ErrorAccessor.h"
#include "zqivi/ErrorReporting.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/Raise.h"

namespace {

using qvtest::StatusHolder;

TEST(AuxLibrary, ExportsNoEngineName) { qvtest::expectHidesEngineNames(QV_AUX_LIBRARY); }

TEST(AuxLibrary, RendersWithThePlugInsMessagesWithoutTheService) {
  qvxlator_test::resetAll();
  qvivi_test::resetAll();
  ViSession vi = 0;
  ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi), 0);
  StatusHolder status;
  zqivi::MxlWrapper mxl;
  zqivi::IviWrapper wrapper(vi);
  try {
    zqivi::raise(static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson", "impexp/Parser", 12,
                 [](qverr_JsonCursor& cursor) { cursor.addUInt32Usage("kUsageTypeAttributeId", 1250001); });
  } catch (const std::exception&) {
    zqivi::reportExceptionToIvi(status.status, wrapper, mxl, 0);
  }
  EXPECT_EQ(status.text("component"), "Tarvix7391_aux");
  char text[512] = {};
  ViStatus primary = 0;
  ASSERT_EQ(zqivi::errorAccessor().getError(0, wrapper, true, &primary, sizeof text, text, 0), 0);
  EXPECT_EQ(primary, static_cast<int32_t>(0xBFFA87B6));
  EXPECT_STREQ(text, "The configuration is not a valid JSON document.\n\nAttribute: Vertical Range");
  EXPECT_EQ(qvxlator_test::counts().loads, 0);
  Ivi_Dispose(vi);
}

TEST(AuxLibrary, SharedCodeNamesTheLibrary) {
  // A language without a code page fails inside the translation client.
  StatusHolder described;
  zqivi::describeError(described.status, static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson",
                       "impexp/Parser", 3);
  qvhtl::String out;
  StatusHolder result;
  qvmxl::translateStatus(described.status, 9, qvmxl::kToCodePage, out, result.status);
  EXPECT_LT(result.code(), 0);
  EXPECT_EQ(result.text("component"), "Tarvix7391_aux") << result.json();
  EXPECT_EQ(std::string(qverr_libraryComponent()), "Tarvix7391_aux");
}

}  // namespace
