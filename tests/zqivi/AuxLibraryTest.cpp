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

// The helper inspects the library at QV_AUX_LIBRARY and fails the test if any engine name is
// visible from outside it.
TEST(AuxLibrary, ExportsNoEngineName) { qvtest::expectHidesEngineNames(QV_AUX_LIBRARY); }

// Both test controls are reset first, so the translator load count checked at the end covers only
// this test; zero loads shows the text was rendered from the plug-in's messages without the
// translation service.
TEST(AuxLibrary, RendersWithThePlugInsMessagesWithoutTheService) {
  qvxlator_test::resetAll();
  qvivi_test::resetAll();
  ViSession vi = 0;
  ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi), 0);
  StatusHolder status;
  zqivi::MxlWrapper mxl;
  zqivi::IviWrapper wrapper(vi);
  try {
    // The lambda adds an attribute usage to the raised error. The catch block hands the exception
    // to reportExceptionToIvi, which fills status and records the error on the session, so
    // getError can read it back below.
    zqivi::raise(static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson", "impexp/Parser", 12,
                 [](qverr_JsonCursor& cursor) { cursor.addUInt32Usage("kUsageTypeAttributeId", 1250001); });
  } catch (const std::exception&) {
    zqivi::reportExceptionToIvi(status.status, wrapper, mxl, 0);
  }
  // The component reported is the driver name with an _aux suffix, not the bare driver name.
  EXPECT_EQ(status.text("component"), "Tarvix7391_aux");
  char text[512] = {};
  ViStatus primary = 0;
  // With skip set to true, getError returns the primary code and the joined text: the code's
  // message, a blank line, then the usage rendered as the attribute's name.
  ASSERT_EQ(zqivi::errorAccessor().getError(0, wrapper, true, &primary, sizeof text, text, 0), 0);
  EXPECT_EQ(primary, static_cast<int32_t>(0xBFFA87B6));
  EXPECT_STREQ(text, "The configuration is not a valid JSON document.\n\nAttribute: Vertical Range");
  EXPECT_EQ(qvxlator_test::counts().loads, 0);
  Ivi_Dispose(vi);
}

// Reports reuse one translator: each text, and each failure, is what a translator made for that
// report alone gives, whatever came before it.
TEST(AuxLibrary, ReportsTranslateAsAFreshTranslatorDoes) {
  // Each case pairs a code and its constant with an optional attribute usage and a language for
  // the translation.
  const struct {
    int32_t code;
    const char* constant;
    uint32_t attribute;  // 0: no usage
    uint32_t language;   // 9 has no code page: the translation fails
  } cases[] = {
      {static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson", 1250001, 0},
      {static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson", 1250001, 3},
      {static_cast<int32_t>(0xBFFA87B7), "errors::invalidSchema", 0, 1},
      {static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson", 1250001, 9},
      {static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson", 1250002, 2},
      {static_cast<int32_t>(0xBFFA87B7), "errors::invalidSchema", 0, 0},
  };
  zqivi::MxlWrapper mxl;
  // A second pass over the same cases runs on a translator that has already handled every case,
  // including the failing one, so any state it carried over would show up as a mismatch.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      StatusHolder described;
      qverr_JsonCursor root = zqivi::describeError(described.status, c.code, c.constant, "impexp/Parser", 3);
      if (c.attribute != 0) root.addUInt32Usage("kUsageTypeAttributeId", c.attribute);
      qvhtl::String fresh;
      StatusHolder freshResult;
      // The free function acts as the fresh translator that the reused wrapper is compared
      // against.
      qvmxl::translateStatus(described.status, c.language, 0x4000000A, fresh, freshResult.status);
      qvhtl::String reused;
      StatusHolder reusedResult;
      mxl.translate(described.status, static_cast<int32_t>(c.language), 0x4000000A, reused,
                    reusedResult.status);
      // Only a case with a usage and a language that has a code page is required to give non-empty
      // text; the other cases are checked only for agreement.
      if (c.attribute != 0 && c.language != 9) {
        EXPECT_FALSE(fresh.empty());
      }
      EXPECT_EQ(std::string(reused.view()), std::string(fresh.view())) << c.constant << " " << c.language;
      EXPECT_EQ(reusedResult.code(), freshResult.code()) << c.language;
      // The failure must come exactly from language 9, in both rounds, and from no other case.
      EXPECT_EQ(c.language == 9, reusedResult.code() < 0) << reusedResult.json();
    }
  }
}

TEST(AuxLibrary, SharedCodeNamesTheLibrary) {
  // A language without a code page fails inside the translation client.
  StatusHolder described;
  zqivi::describeError(described.status, static_cast<int32_t>(0xBFFA87B6), "kErrorInvalidJson",
                       "impexp/Parser", 3);
  qvhtl::String out;
  StatusHolder result;
  // Language 9 makes the translation client itself fail, so the failure status is built by shared
  // code rather than by the plug-in.
  qvmxl::translateStatus(described.status, 9, qvmxl::kToCodePage, out, result.status);
  EXPECT_LT(result.code(), 0);
  EXPECT_EQ(result.text("component"), "Tarvix7391_aux") << result.json();
  // The library-wide component function gives the same name, which is where the shared code's
  // status takes it from.
  EXPECT_EQ(std::string(qverr_libraryComponent()), "Tarvix7391_aux");
}

}  // namespace
