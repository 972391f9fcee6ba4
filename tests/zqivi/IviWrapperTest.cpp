// The engine wrapper: its status convention, the operations that differ from it, its slot order,
// and a missing engine.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "IviEngineFixture.h"
#include "StatusHolder.h"
#include "errors/Exception.h"
#include "ivibinding/IviEngineTesting.h"
#include "platform/DynLib.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/IviWrapperFactory.h"

namespace {

using zqivi::IviWrapper;
using zqivi::IviWrapperInterface;
using zqivitest::Call;
using zqivitest::EngineFixture;

// A warning has the sign bit clear and is returned; a failure has it set and is thrown.
constexpr ViStatus kWarning = 0x3FFA4004;
constexpr ViStatus kFailure = static_cast<ViStatus>(0xBFFA000E);

// The description an engine error of getAttributeViInt32 carries.
std::string engineError(int32_t line) {
  return R"({"error_constant":"error","file":"zqivi/IviWrapper","line":)" + std::to_string(line) +
         R"(,"component":"Tarvix7391_aux","translator":"mxlator_Tarvix",)"
         R"("translator_info":{"is_debug":"0","version":1,"ordered_data":[]}})";
}

// Returns the caught library exception; if nothing is thrown it records a test failure and returns
// a default exception so the caller can go on.
template <class F>
qverr::Exception caught(F&& f) {
  try {
    f();
  } catch (const qverr::Exception& exception) {
    return exception;
  }
  ADD_FAILURE() << "nothing thrown";
  return {};
}

using WrapperTest = EngineFixture;

TEST_F(WrapperTest, SuccessReturnsZeroAndRecordsNothing) {
  IviWrapper wrapper(vi_);
  ViInt32 value = -1;
  EXPECT_EQ(wrapper.getAttributeViInt32(nullptr, 1050203, 0, &value, 0), 0);
  EXPECT_TRUE(callsOf(Call::Ivi_SetErrorInfo).empty());
  EXPECT_EQ(wrapper.getVi(), vi_);
}

TEST_F(WrapperTest, WarningIsRecordedOnceAndReturned) {
  IviWrapper wrapper(vi_);
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViInt32, kWarning);
  ViInt32 value = -1;
  EXPECT_EQ(wrapper.getAttributeViInt32(nullptr, 1050203, 0, &value, 0), kWarning);
  const auto recorded = callsOf(Call::Ivi_SetErrorInfo);
  ASSERT_EQ(recorded.size(), 1u);
  // A warning is recorded on the session with a null elaboration, and the same warning code is
  // returned to the caller.
  EXPECT_EQ(recorded[0].arguments, std::to_string(vi_) + ",0," + std::to_string(kWarning) + ",0,null");
  ViStatus primary = 0;
  ViStatus secondary = -1;
  Ivi_GetErrorInfo(vi_, &primary, &secondary, nullptr);
  EXPECT_EQ(primary, kWarning);
  EXPECT_EQ(secondary, 0);
}

TEST_F(WrapperTest, ErrorThrowsTheEngineCodeUnmapped) {
  IviWrapper wrapper(vi_);
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViInt32, kFailure);
  ViInt32 value = 0;
  const qverr::Exception error = caught([&] { wrapper.getAttributeViInt32(nullptr, 1050203, 0, &value, 0); });
  EXPECT_EQ(error.code(), kFailure);
  // An error is thrown with the engine's code as is, and, unlike a warning, is not written to the
  // session's error info.
  EXPECT_STREQ(error.json(), engineError(700).c_str());
  EXPECT_TRUE(callsOf(Call::Ivi_SetErrorInfo).empty());
}

TEST_F(WrapperTest, IgnoreFlagReturnsTheRawStatus) {
  IviWrapper wrapper(vi_);
  ViInt32 value = 0;
  for (const ViStatus injected : {kWarning, kFailure}) {
    qvivi_test::setNextResult(Call::Ivi_GetAttributeViInt32, injected);
    // With the last argument 1, both the warning and the failure come back as raw status, with no
    // throw and no recording.
    EXPECT_EQ(wrapper.getAttributeViInt32(nullptr, 1050203, 0, &value, 1), injected);
  }
  // An operation whose engine function takes no session: the code itself comes back.
  EXPECT_EQ(wrapper.paramPositionError(3, 1), qvivi::kErrorParameter1 + 2);
  EXPECT_TRUE(callsOf(Call::Ivi_SetErrorInfo).empty());
  // Without the flag, the same call throws instead.
  EXPECT_THROW(wrapper.paramPositionError(3, 0), qverr::Exception);
}

TEST_F(WrapperTest, NeededLengthIsReturnedUnrecorded) {
  IviWrapper wrapper(vi_);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, nullptr, 1050007, 0, "a rather long driver setup text"), 0);
  markLog();
  char small[4] = {};
  // The stored text has 31 characters, so the length needed with its terminator is 32; that
  // positive count comes back without being recorded as a warning.
  const ViStatus needed = wrapper.getAttributeViString(nullptr, 1050007, 0, sizeof small, small, 0);
  EXPECT_EQ(needed, 32);
  EXPECT_TRUE(callsOf(Call::Ivi_SetErrorInfo).empty());
  // An unknown attribute is a real error and still throws.
  EXPECT_THROW(wrapper.getAttributeViString(nullptr, 999, 0, sizeof small, small, 0), qverr::Exception);
}

TEST_F(WrapperTest, ForwardersNeverThrow) {
  // A handle the engine does not know; forwarders answer 0 and never throw for it.
  IviWrapper gone(vi_ + 1000);
  EXPECT_EQ(gone.attributeWasSetByUser(nullptr, 1050002), 0);
  EXPECT_EQ(gone.sessionIsAvailable(), 0);
  EXPECT_EQ(gone.simulating(), 0);
  EXPECT_NO_THROW(gone.disposeInvalidationList(nullptr));
  EXPECT_NO_THROW(gone.iviScopeInterchangeCheck("Fetch"));
  IviWrapper live(vi_);
  EXPECT_EQ(live.sessionIsAvailable(), 1);
  EXPECT_EQ(live.simulating(), 1);
}

TEST_F(WrapperTest, HandleIsPassedUncheckedAndCopiesShareIt) {
  // Handle 0 is not rejected by the wrapper itself; the engine's failure is what makes the call
  // throw.
  IviWrapper zero(0);
  ViInt32 value = 0;
  EXPECT_THROW(zero.getAttributeViInt32(nullptr, 1050203, 0, &value, 0), qverr::Exception);
  IviWrapper original(vi_);
  {
    // The copy is destroyed at the end of the block, and the original must keep working
    // afterwards.
    IviWrapper copy = original;
    EXPECT_EQ(copy.getVi(), vi_);
  }
  EXPECT_EQ(original.getAttributeViInt32(nullptr, 1050203, 0, &value, 0), 0);
}

TEST_F(WrapperTest, FactoryMakesAnOwnedWrapper) {
  zqivi::IviWrapperFactory factory;
  // create hands back a new wrapper that the caller owns, so the unique_ptr deletes it.
  std::unique_ptr<IviWrapperInterface> wrapper(factory.create(vi_));
  EXPECT_EQ(wrapper->getVi(), vi_);
  EXPECT_EQ(wrapper->sessionIsAvailable(), 1);
}

TEST(WrapperWithoutEngine, ThrowsTheLoadFailure) {
  // Resets the binding so the next call loads the engine again; both library overrides return
  // null, so that load fails.
  ivibinding::resetIviEngineForTesting();
  qvdynlib_setLoadOverride("qvivi.dll", nullptr);
  qvdynlib_setLoadOverride("ivi.dll", nullptr);
  IviWrapper wrapper(1);
  ViInt32 value = 0;
  const qverr::Exception error = caught([&] { wrapper.getAttributeViInt32(nullptr, 1050203, 0, &value, 0); });
  // A forwarder answers the binding's neutral value.
  EXPECT_EQ(wrapper.attributeWasSetByUser(nullptr, 1050002), 0);
  EXPECT_EQ(wrapper.attributeIsAvailable(nullptr, 1050002), 0);
  // Restores loading before the checks so later tests get a working engine.
  qvdynlib_clearLoadOverrides();
  ivibinding::resetIviEngineForTesting();
  // A load failure is thrown with the generic code and the same description as an engine error.
  EXPECT_EQ(error.code(), static_cast<int32_t>(0xBFFA0000));
  EXPECT_STREQ(error.json(), engineError(700).c_str());
}

// Pointers to virtual members hold 1 + the slot's byte offset in the table (Itanium ABI).
template <class Member>
std::ptrdiff_t slotOf(Member member) {
  // A member pointer here is two pointer-sized words; the first holds 1 plus the slot's byte
  // offset.
  std::ptrdiff_t raw[2];
  static_assert(sizeof member == sizeof raw);
  std::memcpy(raw, &member, sizeof raw);
  // With 8-byte pointers, a slot at byte offset 16 is stored as 17, and (17 - 1) / 8 gives slot 2.
  return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(WrapperSlots, FollowTheInterfaceOrder) {
  const std::ptrdiff_t first = slotOf(&IviWrapperInterface::getVi);
  EXPECT_EQ(slotOf(&IviWrapperInterface::specificDriverNew), first + 1);
  // The last operation sits ZQIVI_WRAPPER_OPERATION_COUNT slots after getVi, which fixes the
  // table's length.
  EXPECT_EQ(slotOf(&IviWrapperInterface::iviScopeDisableUnusedExtensions),
            first + ZQIVI_WRAPPER_OPERATION_COUNT);
  EXPECT_EQ(ZQIVI_WRAPPER_OPERATION_COUNT, 232);
  // Two places depart from their neighbours' pattern.
  EXPECT_EQ(slotOf(&IviWrapperInterface::setAttrCoerceCallbackViAddr) + 1,
            slotOf(&IviWrapperInterface::setAttrCoerceCallbackViSession));
  // Here the ViSession variant comes first, the reverse of the coerce callbacks above.
  EXPECT_EQ(slotOf(&IviWrapperInterface::setAttrReadCallbackViSession) + 1,
            slotOf(&IviWrapperInterface::setAttrReadCallbackViAddr));
  // setErrorInfo sits directly after attributeEverSetByUser.
  EXPECT_EQ(slotOf(&IviWrapperInterface::setErrorInfo) - 1,
            slotOf(&IviWrapperInterface::attributeEverSetByUser));
  EXPECT_EQ(slotOf(&IviWrapperInterface::iviDCPwrInterchangeCheck) + 1,
            slotOf(&IviWrapperInterface::iviDmmInterchangeCheck));
}

}  // namespace
