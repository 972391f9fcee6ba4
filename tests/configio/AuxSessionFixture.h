// A stand-in engine session as the plug-in leaves it for the auxiliary library: channels "0" and "1",
// the framework's language, the plug-in's product code and attribute handler, session-wide attributes of the
// six types that have a document value and three on both channels; desired values read through a resident
// plug-in that answers the engine's values.
#pragma once

#include <dlfcn.h>

#include <string>

#include "IviEngineFixture.h"
#include "configio/AuxExports.h"
#include "platform/DynLib.h"

namespace auxtest {

inline constexpr ViAttr kLanguage = 1199999;
inline constexpr ViAttr kProductCode = 1100105;
inline constexpr ViAttr kAttributeHandler = 1100139;
inline constexpr ViAttr kInt32 = 1150001, kInt64 = 1150002, kReal64 = 1150003, kString = 1150004,
                        kSession = 1150005, kBoolean = 1150006, kChannelInt32 = 1150011,
                        kChannelReal64 = 1150012, kChannelString = 1150013;
// 2024-05-06T07:08:09.123456789Z
inline constexpr uint64_t kNow = 1714979289123456789ull;

class AuxSessionFixture : public zqivitest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Resident, as the real plug-in is when it calls the library.
    plugin_ = ::dlopen(QV_ENGINE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin_, nullptr) << ::dlerror();
    qvdynlib_setLoadOverride("Tarvix7391.dll", QV_ENGINE_PLUGIN);
    ASSERT_EQ(Ivi_BuildChannelTable(vi_, "0,1", 0, nullptr), 0);
    // The framework's and the plug-in's own, not the user's.
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kLanguage, "LANGUAGE", 0, 0x18, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kProductCode, "PRODUCT", 7391, 0x18, nullptr, nullptr, nullptr),
              0);
    // Installed once the plug-in has registered the session's attributes.
    ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, kAttributeHandler, "HANDLER", nullptr, 0x18, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, kAttributeHandler, 4, this), 0);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kInt32, "I32", 0, 0, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_AddAttributeViInt64(vi_, kInt64, "I64", 0, 0, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, kReal64, "R64", 0, 0, nullptr, nullptr, nullptr, 0), 0);
    ASSERT_EQ(Ivi_AddAttributeViString(vi_, kString, "TEXT", "", 0, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_AddAttributeViSession(vi_, kSession, "SESSION", 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_AddAttributeViBoolean(vi_, kBoolean, "BOOL", 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(Ivi_AddRepeatedAttributeViInt32(vi_, "Channel", kChannelInt32, "CH_I32", 0, 0, nullptr, nullptr,
                                              nullptr),
              0);
    ASSERT_EQ(Ivi_AddRepeatedAttributeViReal64(vi_, "Channel", kChannelReal64, "CH_R64", 0, 0, nullptr,
                                               nullptr, nullptr, 0),
              0);
    ASSERT_EQ(
        Ivi_AddRepeatedAttributeViString(vi_, "Channel", kChannelString, "CH_TEXT", "", 0, nullptr, nullptr),
        0);
    markLog();
  }
  void TearDown() override {
    Tarvix7391_aux_Close(vi_);
    qvdynlib_clearLoadOverrides();
    if (plugin_ != nullptr) ::dlclose(plugin_);
    EngineFixture::TearDown();
  }

  // The document through the buffer export: asked for its size, then copied with its NUL.
  std::string exportBuffer() {
    const int32_t size = Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 0, nullptr);
    EXPECT_GT(size, 0);
    std::string text(static_cast<size_t>(size > 0 ? size : 1), 'x');
    EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, size, text.data()), 0);
    EXPECT_EQ(text.back(), '\0');
    text.pop_back();
    return text;
  }

  void* plugin_ = nullptr;
};

}  // namespace auxtest
