/*
 * Drives the class driver end to end with the plug-in built for these tests. open makes a session
 * on the IVI test library; makeMeAScope loads the plug-in and has it register its attributes; init
 * calls the plug-in's initialisation; call reaches its other entry points by name. Status codes,
 * the error information the driver keeps, session attributes and the log of IVI calls are checked
 * along the way. Before each test the fixture resets the IVI test library's state and points
 * plug-in loading at QV_TEST_PLUGIN; afterwards it clears that name, so no test inherits
 * another's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassDriver.h"
#include "ClassDriverTestControl.h"
#include "QvIviTestControl.h"

namespace {

using qvivi_test::Call;

class ClassDriverTest : public ::testing::Test {
 protected:
  ClassDriverTest() {
    qvivi_test::resetAll();
    classdriver_test::setPluginLoadName(QV_TEST_PLUGIN);
  }
  ~ClassDriverTest() override { classdriver_test::setPluginLoadName(nullptr); }
};

TEST_F(ClassDriverTest, DrivesThePlugInThroughItsEntryPoints) {
  classdriver::ClassDriver driver;
  // The second argument of open comes back as attribute 1199999.
  ASSERT_EQ(driver.open("Simulate=1,DriverSetup=Noise:0", 2), 0);
  const ViSession vi = driver.session();
  ViInt32 language = -1;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, 1199999, 0, &language), 0);
  EXPECT_EQ(language, 2);

  ASSERT_EQ(driver.makeMeAScope(0x7391), 0);
  ViInt32 product = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi, nullptr, 1100105, 0, &product), 0);
  EXPECT_EQ(product, 0x7391);
  // With reset 1 the plug-in's init adds 10 to its counter, so the count read next is 10.
  ASSERT_EQ(driver.init("PXI1Slot2", 1), 0);
  ViInt32 count = 0;
  ASSERT_EQ(driver.call("TarvixSub_AnchorCount", vi, &count), 0);
  EXPECT_EQ(count, 10);

  const ViStatus error = static_cast<ViStatus>(0xBFFA4001);
  // The plug-in records the code on the session and returns it; errorInfo hands the code back
  // together with the elaboration.
  EXPECT_EQ(driver.call("TarvixSub_RecordError", vi, error, "from the plug-in"), error);
  const classdriver::ErrorInfo info = driver.errorInfo();
  EXPECT_EQ(info.primary, error);
  EXPECT_EQ(info.elaboration, "from the plug-in");
  EXPECT_EQ(driver.errorInfo().primary, 0);  // reading cleared it

  EXPECT_EQ(driver.call("TarvixSub_Missing", vi), qvivi::kErrorMissingFunction);
  ASSERT_EQ(driver.close(), 0);
  const auto log = qvivi_test::calls();
  EXPECT_EQ(Ivi_ValidateSession(vi), qvivi::kErrorInvalidSession);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2].call, Call::Ivi_SetAttributeViAddr);  // the plug-in's close
  EXPECT_EQ(log.back().call, Call::Ivi_Dispose);
}

TEST_F(ClassDriverTest, FailuresComeBack) {
  classdriver::ClassDriver driver;
  EXPECT_EQ(driver.open("Bogus=1"), qvivi::kErrorBadOption);
  // When open gets no language argument, the session lacks attribute 1199999.
  ASSERT_EQ(driver.open(""), 0);
  EXPECT_EQ(Ivi_AttributeIsAvailable(driver.session(), nullptr, 1199999), 0);

  classdriver_test::setPluginLoadName("/nonexistent/libnothing.so");
  EXPECT_EQ(driver.makeMeAScope(1), qvivi::kErrorCannotLoadEngine);
  classdriver_test::setPluginLoadName(QV_TEST_PLUGIN);
  // The plug-in's first registration now fails, and makeMeAScope returns that status unchanged.
  qvivi_test::setNextResult(Call::Ivi_AddAttributeViInt32, qvivi::kErrorBadOption);
  EXPECT_EQ(driver.makeMeAScope(1), qvivi::kErrorBadOption);
  EXPECT_EQ(driver.init("PXI1Slot2", 0), qvivi::kErrorInvalidAttribute);  // nothing anchored
}

// A framework that registers no language attribute still gets a working session from the 7391's
// plug-in, with texts in English.
TEST_F(ClassDriverTest, ThePlugInWorksWithoutTheLanguageAttribute) {
  classdriver_test::setPluginLoadName(nullptr);
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1"), 0);
  const ViSession vi = driver.session();
  ASSERT_EQ(driver.makeMeAScope(0x7391), 0);
  ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;
  ViInt32 status = -1;
  EXPECT_EQ(driver.call("TarvixSub_AcquisitionStatus", vi, &status), 0);

  const std::string path = "/nonexistent-folder/config.json";
  EXPECT_EQ(driver.call("TarvixSub_ExportAttributeConfigurationFile", vi, path.c_str()),
            static_cast<ViStatus>(0xBFFA0004));
  std::vector<ViChar> text(4096);
  // The export's failure text is read from attribute 1050103 and must contain the path.
  ASSERT_EQ(Ivi_GetAttributeViString(vi, nullptr, 1050103, 0, static_cast<ViInt32>(text.size()), text.data()),
            0);
  EXPECT_NE(std::string(text.data()).find("File Path: " + path), std::string::npos) << text.data();
  EXPECT_EQ(driver.close(), 0);
}

}  // namespace
