/*
 * Tests the client that builds its two callback blocks from the Mtick objects and a lock pair, and
 * registers sessions through the wrapper. makeClient passes recording objects, no-op lock
 * functions and the context 0xCAFE. The tests check the block contents, the session key the client
 * keeps across registration and unregistration, how library answers and failures reach the caller
 * as raised errors, and the behaviour when the library is absent or the wrapper cannot be
 * allocated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "QvAjelTestControl.h"
#include "RaisedError.h"
#include "RecordingMtickObjects.h"
#include "StatusHolder.h"
#include "ajelch/AJELCallbackBlocks.h"
#include "ajelch/AJELClient.h"
#include "ajelch/MtickSessionInterfaces.h"
#include "platform/DynLib.h"

namespace {

using qvajel_test::Call;
using qvtest::StatusHolder;

constexpr uint32_t kVersion = 0x1000000;

// No-op lock functions, used here only so their addresses can be compared.
void lock(uint64_t, bool*, qverr::Status*) {}
void unlock(uint64_t, qverr::Status*) {}

class ClientTest : public ::testing::Test {
 protected:
  ClientTest() { qvajel_test::resetAll(); }
  ~ClientTest() override { qvdynlib_clearLoadOverrides(); }

  // Without objects, every Mtick pointer is null. The two nulls in the middle are passed in both
  // cases.
  std::unique_ptr<ajelch::AJELClientImpl> makeClient(bool withObjects = true) {
    return std::make_unique<ajelch::AJELClientImpl>(
        withObjects ? &adjustment : nullptr, withObjects ? &attributes : nullptr,
        withObjects ? &controller : nullptr, withObjects ? &driver : nullptr, nullptr, nullptr,
        withObjects ? &timestamps : nullptr, qvsdo::LockFunctionPair{&lock, &unlock}, 0xCAFE);
  }

  qvtest::RecordingAdjustment adjustment;
  qvtest::RecordingAttributes attributes;
  qvtest::RecordingController controller;
  qvtest::RecordingDriverClient driver;
  qvtest::RecordingTimestamps timestamps;
};

TEST_F(ClientTest, BlocksHoldTheTablesAndContexts) {
  auto client = makeClient();
  client->registerSession(21);
  const auto* primary =
      static_cast<const ajelch::AJELPrimaryCallbacks*>(qvajel_test::registeredBlocks(21).primary);
  const auto* secondary =
      static_cast<const ajelch::AJELSecondaryCallbacks*>(qvajel_test::registeredBlocks(21).secondary);
  ASSERT_EQ(primary, &client->primaryCallbacks());
  ASSERT_EQ(secondary, &client->secondaryCallbacks());
  EXPECT_EQ(primary->attributeController.functions, &ajelch::kAttributeControllerFunctions);
  // Contexts are compared after conversion to each interface type, the address the client
  // receives.
  EXPECT_EQ(primary->attributeController.context,
            static_cast<ajelch::MtickAttributeController*>(&attributes));
  EXPECT_EQ(primary->controller.functions, &ajelch::kControllerFunctions);
  EXPECT_EQ(primary->controller.context, static_cast<ajelch::MtickController*>(&controller));
  EXPECT_EQ(primary->driverClient.functions, &ajelch::kDriverClientFunctions);
  EXPECT_EQ(primary->driverClient.context, static_cast<ajelch::MtickDriverClient*>(&driver));
  EXPECT_EQ(primary->adjustment.functions, &ajelch::kAdjustmentFunctions);
  EXPECT_EQ(primary->adjustment.context, static_cast<ajelch::MtickAdjustment*>(&adjustment));
  // The lock pair travels as the functions pointer and the integer 0xCAFE as the context.
  const auto* lockPair = static_cast<const qvsdo::LockFunctionPair*>(primary->lock.functions);
  EXPECT_EQ(lockPair->lock, &lock);
  EXPECT_EQ(lockPair->unlock, &unlock);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(primary->lock.context), 0xCAFEu);
  EXPECT_EQ(secondary->reserved0.functions, nullptr);
  EXPECT_EQ(secondary->reserved1.context, nullptr);
  EXPECT_EQ(secondary->timestampAdjuster.functions, &ajelch::kTimestampAdjusterFunctions);
  EXPECT_EQ(secondary->timestampAdjuster.context, static_cast<ajelch::MtickTimestampAdjuster*>(&timestamps));

  auto empty = makeClient(false);
  for (const ajelch::AJELCallbackPair& pair :
       {empty->primaryCallbacks().attributeController, empty->primaryCallbacks().controller,
        empty->primaryCallbacks().driverClient, empty->primaryCallbacks().adjustment,
        empty->secondaryCallbacks().timestampAdjuster}) {
    EXPECT_EQ(pair.functions, nullptr);
    EXPECT_EQ(pair.context, nullptr);
  }
  // The lock pair is filled in even when every object pointer is null.
  EXPECT_NE(empty->primaryCallbacks().lock.functions, nullptr);
}

TEST_F(ClientTest, RegistrationOverTheLibrary) {
  {
    auto client = makeClient();
    client->registerSession(33);
    EXPECT_EQ(client->getSessionKey(), 33u);
    const auto log = qvajel_test::calls();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].values, (std::vector<uint32_t>{33, kVersion, kVersion}));
    EXPECT_EQ(log[0].pointers, (std::vector<const void*>{&client->primaryCallbacks(),
                                                         &client->secondaryCallbacks(), nullptr}));
    // The second unregister makes no library call, so the log grows only from one call to two.
    client->unregisterSession();
    client->unregisterSession();
    EXPECT_EQ(client->getSessionKey(), 0u);
    EXPECT_EQ(qvajel_test::calls().size(), 2u);

    // The key the library generates replaces the stored one.
    EXPECT_EQ(client->registerSessionGetKey(), 0x7000u);
    EXPECT_EQ(client->getSessionKey(), 0x7000u);
    EXPECT_EQ(qvajel_test::registeredKeys(), std::vector<uint32_t>{0x7000});
  }
  // The destructor unregistered the stored key.
  EXPECT_TRUE(qvajel_test::registeredKeys().empty());
  EXPECT_EQ(qvajel_test::calls().back().call, Call::UnregisterSession);
}

TEST_F(ClientTest, LibraryAnswersAndFailuresReachTheCaller) {
  auto client = makeClient();
  qvajel_test::setRefTimestampScript(1, 10, 20);
  uint64_t numerator = 0, denominator = 0;
  EXPECT_FALSE(client->getRefTimestamp(5, 6, &numerator, &denominator));
  EXPECT_TRUE(client->getRefTimestamp(5, 6, &numerator, &denominator));
  EXPECT_EQ(numerator, 10u);
  EXPECT_EQ(denominator, 20u);

  qvajel_test::failNextCall(Call::GetRefTimestamp, -9);
  EXPECT_EQ(qvtest::raised([&] { client->getRefTimestamp(5, 6, &numerator, &denominator); }).code, -9);
  qvajel_test::failNextCall(Call::RegisterSession, -10);
  EXPECT_EQ(qvtest::raised([&] { client->registerSession(8); }).code, -10);
  // A failed registration still stores the requested key.
  EXPECT_EQ(client->getSessionKey(), 8u);
  // A failed unregistration is swallowed.
  qvajel_test::failNextCall(Call::UnregisterSession, -11);
  // The injected failure is not raised, and the key is cleared anyway.
  client->unregisterSession();
  EXPECT_EQ(client->getSessionKey(), 0u);
}

TEST_F(ClientTest, AbsentLibraryThrowsAndKeepsTheKey) {
  qvdynlib_setLoadOverride("qvajel.dll", nullptr);
  auto client = makeClient();
  // The load failure surfaces as a raised -52005 from registerSession, and the key 44 is still
  // kept.
  const auto error = qvtest::raised([&] { client->registerSession(44); });
  EXPECT_EQ(error.code, -52005);
  EXPECT_EQ(error.line, 94);
  EXPECT_EQ(client->getSessionKey(), 44u);
  uint64_t numerator = 0, denominator = 0;
  EXPECT_EQ(qvtest::raised([&] { client->getRefTimestamp(1, 2, &numerator, &denominator); }).code, -52005);
  client.reset();  // unregisters quietly
}

TEST_F(ClientTest, WithoutAWrapperEveryOperationThrows) {
  // Allocation fails after 1 or 2 allocations, and failAllocationAfter(-1) turns the limit off
  // before the operations run.
  for (long allocations : {1L, 2L}) {  // after the client: the wrapper, or its loader, fails to allocate
    qvtest::failAllocationAfter(allocations);
    auto client = makeClient();
    qvtest::failAllocationAfter(-1);
    uint64_t numerator = 0, denominator = 0;
    const std::vector<std::function<void()>> operations = {
        [&] { client->registerSessionGetKey(); },
        [&] { client->registerSession(1); },
        [&] { client->unregisterSession(); },
        [&] { client->getSessionKey(); },
        [&] { client->getRefTimestamp(1, 2, &numerator, &denominator); },
    };
    for (const auto& operation : operations) {
      const auto error = qvtest::raised(operation);
      // Every operation, getSessionKey included, raises the same error from the client itself, and
      // nothing reaches the library.
      EXPECT_EQ(error.code, -250156);
      EXPECT_EQ(error.constant, "");
      EXPECT_EQ(error.file, "ajelch/AJELClientImpl");
      EXPECT_EQ(error.line, 316);
      EXPECT_EQ(error.component, "qv7391API");
    }
  }
  EXPECT_TRUE(qvajel_test::calls().empty());
}

}  // namespace
