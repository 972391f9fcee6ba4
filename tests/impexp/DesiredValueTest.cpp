// Desired values read back through the plug-in's exports, the plug-in being a fake one built beside
// the test and loaded by it, as the class driver loads the real one.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "FakePlugin.h"
#include "IviEngineFixture.h"
#include "RaisedError.h"
#include "impexp/importexport/GetDesiredAttributeHelper.h"
#include "platform/DynLib.h"
#include "zqivi/IviWrapper.h"

namespace {

using qvtest::raised;
using zqivitest::EngineFixture;

// Each test loads the plug-in itself, so it is already resident, redirects the plug-in name the
// helper asks for to that file, and clears the plug-in's shared state.
class DesiredValue : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Any load of that name resolves to QV_FAKE_PLUGIN instead.
    qvdynlib_setLoadOverride("Tarvix7391.dll", QV_FAKE_PLUGIN);
    // The test's own handle keeps the plug-in resident; PluginThatIsNotResidentIsNotLoaded shows
    // the helper will not load it otherwise.
    plugin_ = ::dlopen(QV_FAKE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin_, nullptr) << ::dlerror();
    // The plug-in exports a function returning its state, which is shared with the test; resetting
    // it makes every count and answer start from its defaults.
    state_ = reinterpret_cast<FakePluginStateFn>(::dlsym(plugin_, "fakePlugin_state"))();
    *state_ = FakePluginState{};
  }
  void TearDown() override {
    // The handle may already be gone, released by unloadedByTheTestsReference, which leaves
    // plugin_ null.
    if (plugin_ != nullptr) ::dlclose(plugin_);
    qvdynlib_clearLoadOverrides();
    EngineFixture::TearDown();
  }
  // Drops the test's own reference; true when that unloaded the plug-in, so no read kept one.
  bool unloadedByTheTestsReference() {
    ::dlclose(plugin_);
    plugin_ = nullptr;
    state_ = nullptr;
    // RTLD_NOLOAD gives a handle only if the library is still loaded; that probe handle is closed
    // again so the probe itself holds no reference.
    void* still = ::dlopen(QV_FAKE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    if (still != nullptr) ::dlclose(still);
    return still == nullptr;
  }
  ViStatus sessionError() {
    ViStatus primary = 0;
    Ivi_GetErrorInfo(vi_, &primary, nullptr, nullptr);
    return primary;
  }

  void* plugin_ = nullptr;
  FakePluginState* state_ = nullptr;
  // The helper under test, one per test.
  impexp::GetDesiredAttributeHelper helper_;
};

// Each typed read makes exactly one call to its own export, passing the session, the channel text
// exactly as given, the id, options 1, and an output buffer.
TEST_F(DesiredValue, EachTypeReadsItsExportWithTheDesiredOptionAndTheChannelUnchanged) {
  zqivi::IviWrapper wrapper(vi_);
  state_->int32Value = -7;
  state_->int64Value = -(1ll << 40);
  state_->real64Value = 2.5;
  state_->sessionValue = 0xFFFFFFF0u;
  state_->booleanValue = 1;
  ViInt32 i32 = 0;
  ViInt64 i64 = 0;
  ViReal64 r64 = 0;
  ViSession session = 0;
  ViBoolean boolean = 0;
  helper_.getDesiredValue(wrapper, "Channel 1", 1250001, i32);
  helper_.getDesiredValue(wrapper, "", 1250002, i64);
  helper_.getDesiredValue(wrapper, "0", 1250003, r64);
  helper_.getDesiredValue(wrapper, "1", 1250004, session);
  helper_.getDesiredValue(wrapper, "", 1250005, boolean);
  EXPECT_EQ(i32, -7);
  EXPECT_EQ(i64, -(1ll << 40));
  EXPECT_EQ(r64, 2.5);
  EXPECT_EQ(session, 0xFFFFFFF0u);
  EXPECT_EQ(boolean, 1);

  const struct {
    const char* type;
    const char* channel;
    int32_t id;
  } expected[] = {{"ViInt32", "Channel 1", 1250001},
                  {"ViInt64", "", 1250002},
                  {"ViReal64", "0", 1250003},
                  {"ViSession", "1", 1250004},
                  {"ViBoolean", "", 1250005}};
  // Five reads, five calls, in the order they were made.
  ASSERT_EQ(state_->callCount, 5);
  for (int i = 0; i < 5; ++i) {
    const FakePluginCall& call = state_->calls[i];
    EXPECT_STREQ(call.type, expected[i].type);
    EXPECT_EQ(call.vi, vi_);
    EXPECT_STREQ(call.channel, expected[i].channel);
    EXPECT_EQ(call.id, expected[i].id);
    EXPECT_EQ(call.options, 1);
    EXPECT_TRUE(call.bufferGiven);
  }
  // Once the test drops its own handle the plug-in unloads, so none of the reads kept a handle
  // open.
  EXPECT_TRUE(unloadedByTheTestsReference());
}

// A string read calls twice: first with size 0 and no buffer to learn the length, then with that
// length; 300 characters plus the terminator gives 301.
TEST_F(DesiredValue, StringReadAsksTheSizeFirst) {
  zqivi::IviWrapper wrapper(vi_);
  const std::string long_value(300, 'x');
  std::snprintf(state_->stringValue, sizeof state_->stringValue, "%s", long_value.c_str());
  std::string value = "old";
  // The text is replaced, not appended to: "old" does not survive.
  helper_.getDesiredValue(wrapper, "0", 1250010, value);
  EXPECT_EQ(value, long_value);
  ASSERT_EQ(state_->callCount, 2);
  EXPECT_EQ(state_->calls[0].bufferSize, 0);
  EXPECT_FALSE(state_->calls[0].bufferGiven);
  EXPECT_EQ(state_->calls[1].bufferSize, 301);
  EXPECT_TRUE(state_->calls[1].bufferGiven);
  EXPECT_EQ(state_->calls[1].options, 1);

  // A first answer of 0: the empty text, and no second call.
  state_->callCount = 0;
  // With answerSize set, the first call answers sizeAnswer, here 0.
  state_->answerSize = true;
  state_->sizeAnswer = 0;
  helper_.getDesiredValue(wrapper, "", 1250010, value);
  // The previous 300-character value is overwritten with the empty text.
  EXPECT_EQ(value, "");
  EXPECT_EQ(state_->callCount, 1);
  EXPECT_TRUE(unloadedByTheTestsReference());
}

}  // namespace

// A positive status is recorded on the session and the value read is still used; strings behave
// the same way.
TEST_F(DesiredValue, WarningIsRecordedAndTheValueUsed) {
  zqivi::IviWrapper wrapper(vi_);
  const ViStatus warning = 0x3FFA4001;
  state_->result = warning;
  state_->int32Value = 42;
  ViInt32 value = 0;
  helper_.getDesiredValue(wrapper, "", 1250001, value);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(sessionError(), warning);

  std::snprintf(state_->stringValue, sizeof state_->stringValue, "abc");
  std::string text;
  helper_.getDesiredValue(wrapper, "", 1250010, text);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(sessionError(), warning);
}

// Every non-string type throws the plug-in's error code unchanged, each from its own line of the
// same source file.
TEST_F(DesiredValue, PluginErrorsThrowWithTheLineOfTheType) {
  zqivi::IviWrapper wrapper(vi_);
  const ViStatus error = static_cast<ViStatus>(0xBFFA1190);
  state_->result = error;
  ViInt32 i32 = 5;
  ViInt64 i64 = 5;
  ViReal64 r64 = 5;
  ViSession session = 5;
  ViBoolean boolean = 5;
  const struct {
    // Each lambda runs while the array is initialised, in the order written.
    qvtest::RaisedError raised;
    int32_t line;
  } cases[] = {
      {raised([&] { helper_.getDesiredValue(wrapper, "", 1, i32); }), 15},
      {raised([&] { helper_.getDesiredValue(wrapper, "", 1, i64); }), 16},
      {raised([&] { helper_.getDesiredValue(wrapper, "", 1, r64); }), 17},
      {raised([&] { helper_.getDesiredValue(wrapper, "", 1, session); }), 19},
      {raised([&] { helper_.getDesiredValue(wrapper, "", 1, boolean); }), 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.raised.code, error);
    EXPECT_EQ(c.raised.constant, "error");
    EXPECT_EQ(c.raised.file, "impexp/importexport/IviTypesWithoutString");
    EXPECT_EQ(c.raised.line, c.line);
    EXPECT_EQ(c.raised.component, "Tarvix7391_aux");
    EXPECT_NE(c.raised.json.find(R"("translator":"mxlator_Tarvix")"), std::string::npos) << c.raised.json;
  }
  // The outputs stay as they were.
  EXPECT_EQ(i32, 5);
  EXPECT_EQ(boolean, 5);

  // A string read fails on the second call, and on a negative size.
  std::string text = "kept";
  // A failing second call and a negative first answer both end in the same throw, and the text
  // keeps its old value.
  for (bool negativeSize : {false, true}) {
    state_->answerSize = negativeSize;
    state_->sizeAnswer = error;
    const qvtest::RaisedError r = raised([&] { helper_.getDesiredValue(wrapper, "", 1, text); });
    EXPECT_EQ(r.code, error);
    EXPECT_EQ(r.file, "impexp/importexport/GetDesiredAttributeHelper");
    EXPECT_EQ(r.line, 70);
  }
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(unloadedByTheTestsReference());
}

// The plug-in exports no ViAddr getter, so the read fails at the symbol lookup, and the error
// names the symbol that was looked for.
TEST_F(DesiredValue, AddressReadFindsNoExport) {
  zqivi::IviWrapper wrapper(vi_);
  ViAddr address = nullptr;
  const qvtest::RaisedError r = raised([&] { helper_.getDesiredValue(wrapper, "", 1, address); });
  EXPECT_EQ(r.code, -52005);
  EXPECT_NE(r.json.find(R"("qvdynlib_symbol":"TarvixSub_GetAttributeWithOptionsViAddr")"), std::string::npos)
      << r.json;
  // A failed lookup leaves no handle behind either.
  EXPECT_TRUE(unloadedByTheTestsReference());
}

// With the plug-in unloaded beforehand, the read fails with the same code as a missing symbol,
// naming the requested path, and the plug-in stays unloaded afterwards.
TEST_F(DesiredValue, PluginThatIsNotResidentIsNotLoaded) {
  ASSERT_TRUE(unloadedByTheTestsReference());
  zqivi::IviWrapper wrapper(vi_);
  ViInt32 value = 0;
  const qvtest::RaisedError r = raised([&] { helper_.getDesiredValue(wrapper, "", 1, value); });
  EXPECT_EQ(r.code, -52005);
  EXPECT_NE(r.json.find(R"("path":"Tarvix7391.dll")"), std::string::npos) << r.json;
  EXPECT_EQ(::dlopen(QV_FAKE_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr);
}
