// What a configuration document holds: a fresh session's, and what the driver's own writes leave.
#include <Tarvix7391.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ClassDriver.h"
#include "QvIviTestControl.h"
#include "TempFiles.h"
#include "plugin/TarvixSub.h"

QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);

namespace {

constexpr ViInt32 kProduct = 0x7391;

// The document without its time stamp.
std::string withoutTimeStamp(std::string document) {
  const size_t stamp = document.find("\"timeStamp\"");
  if (stamp != std::string::npos) document.erase(stamp, document.find(',', stamp) - stamp);
  return document;
}

class ConfigurationDocumentTest : public ::testing::Test {
 protected:
  ConfigurationDocumentTest() {
    qvivi_test::resetAll();
    // The auxiliary library reads the values it exports through the resident plug-in.
    plugin_ = ::dlopen(QV_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(plugin_, nullptr) << ::dlerror();
  }
  ~ConfigurationDocumentTest() override {
    close();
    if (plugin_ != nullptr) ::dlclose(plugin_);
  }

  // A fresh session of the simulated device.
  void open() {
    close();
    driver_ = std::make_unique<classdriver::ClassDriver>();
    ASSERT_EQ(driver_->open("Simulate=1,RangeCheck=1,Cache=1", 0), 0);
    vi_ = driver_->session();
    ASSERT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), 0);
    ASSERT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), 0) << elaboration();
  }
  void close() {
    if (vi_ != 0) {
      EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
    }
    vi_ = 0;
    driver_.reset();
  }
  std::string elaboration() const { return driver_ != nullptr ? driver_->errorInfo().elaboration : ""; }

  std::string exported() {
    const ViStatus size = TarvixSub_ExportAttributeConfigurationBuffer(vi_, 0, nullptr);
    EXPECT_GT(size, 0) << elaboration();
    std::string document(static_cast<size_t>(std::max(size, 1)), '\0');
    EXPECT_EQ(TarvixSub_ExportAttributeConfigurationBuffer(vi_, size, document.data()), 0) << elaboration();
    document.resize(document.find('\0'));
    return document;
  }
  void* plugin_ = nullptr;
  std::unique_ptr<classdriver::ClassDriver> driver_;
  ViSession vi_ = 0;
};

// Nothing of a fresh session is the user's; the way back of a refused import writes what it puts back
// as the driver's, so that stays so.
TEST_F(ConfigurationDocumentTest, AFreshSessionExportsNoAttributeAlsoAfterARefusedImport) {
  open();
  const std::string document = exported();
  EXPECT_NE(document.find("\"attributes\": []"), std::string::npos) << document;
  qvtest::TempFolder folder;
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, (folder.path() / "absent.json").c_str()),
            static_cast<ViStatus>(0xBFFA0003));
  EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
}

// A measurement's own writes (the fetch position it steps through and puts back, channel 0's other
// channel, which cannot be itself) are the driver's: the document stays as it was.
TEST_F(ConfigurationDocumentTest, AMeasurementLeavesTheDocumentAsItWas) {
  open();
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "0", TARVIX_ATTR_CHANNEL_ENABLED, 1), 0);
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0) << elaboration();
  const std::string document = exported();
  ViReal64 maximum = 0.0;
  ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, TARVIX_VAL_VOLTAGE_MAX, &maximum), 0) << elaboration();
  ViInt32 size = 0;
  ASSERT_EQ(TarvixSub_ActualMeasWfmSize(vi_, TARVIX_VAL_PREPROCESSED_WAVEFORM, &size), 0) << elaboration();
  EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
}

}  // namespace
