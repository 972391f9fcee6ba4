/*
 * Checks the RoCoLib binding to the routing library. At compile time, the entry-point list
 * expanded through QVROCOAPI_ENTRY_POINTS must match each declared qvrocoapi_ function type, for
 * 50 entries. At run time, AutoLibWithInterface loads qvrocoapi.dll and resolves each entry by its
 * prefixed name. Load overrides make the library or one symbol missing, and the tests check how
 * many entries resolve, the status code, and the JSON detail naming the path or symbol.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "RoutingFixture.h"
#include "errors/Status.h"
#include "platform/AutoLib.h"
#include "qvrocoapi.h"
#include "rocout/RoCoLib.h"

namespace {

using qvrocoapi::dynlib::RoCoLib;
using qvrocoapi::dynlib::RoCoLibInterface;
using Library = qvdynlib::AutoLibWithInterface<RoCoLib>;

// The binding's table and the library's declarations agree entry by entry.
#define QV_CHECK_ENTRY(name, result, parameters, arguments) \
  static_assert(std::is_same_v<RoCoLib::name##_fn, decltype(&qvrocoapi_##name)>, "qvrocoapi_" #name);
// Each entry expands to one static_assert, so a type mismatch fails the build with the entry's
// prefixed name as the message.
QVROCOAPI_ENTRY_POINTS(QV_CHECK_ENTRY)
#undef QV_CHECK_ENTRY
static_assert(RoCoLib::kEntryCount == 50);

// Expands the same list into one has_ check per entry, so the result runs from 0 to 50.
size_t resolvedCount(const RoCoLibInterface& lib) {
  size_t count = 0;
#define QV_COUNT_ENTRY(name, result, parameters, arguments) count += lib.has_##name() ? 1 : 0;
  QVROCOAPI_ENTRY_POINTS(QV_COUNT_ENTRY)
#undef QV_COUNT_ENTRY
  return count;
}

// json may be null; an empty string keeps find and the failure messages usable.
std::string text(const qverr::Status& status) { return status.json != nullptr ? status.json : ""; }

using RoCoLibTest = qvtest::RoutingFixture;

TEST_F(RoCoLibTest, ResolvesEveryEntryPointByItsPrefixedName) {
  EXPECT_STREQ(RoCoLib::kEntryNames[0], "qvrocoapi_createSession");
  EXPECT_STREQ(RoCoLib::kEntryNames[10], "qvrocoapi_showRoute");
  EXPECT_STREQ(RoCoLib::kEntryNames[32], "qvrocoapi_TerminalIterator_getStringAttribute");
  EXPECT_STREQ(RoCoLib::kEntryNames[49], "qvrocoapi_completeDeviceReset");

  qverr::OwnedStatus s;
  Library library("qvrocoapi.dll", s.status);
  ASSERT_NE(library.module(), nullptr) << text(s.status);
  EXPECT_EQ(resolvedCount(library.library()), 50u);
  EXPECT_EQ(s.status.code, 0);

  // A status that already failed stops resolution before the first entry.
  qverr::OwnedStatus failed;
  // The status is already failed before construction, so no entry resolves and -52006 is kept.
  qverr_setCode(&failed.status, -52006);
  const RoCoLib unresolved(library.module(), failed.status);
  EXPECT_EQ(resolvedCount(unresolved), 0u);
  EXPECT_EQ(failed.status.code, -52006);
}

TEST_F(RoCoLibTest, MissingLibraryLeavesEveryEntryUnresolved) {
  // A null override makes the load fail, so the module is null and none of the 50 entries resolve.
  qvdynlib_setLoadOverride("qvrocoapi.dll", nullptr);
  qverr::OwnedStatus s;
  Library library("qvrocoapi.dll", s.status);
  EXPECT_EQ(library.module(), nullptr);
  EXPECT_EQ(resolvedCount(library.library()), 0u);
  EXPECT_EQ(s.status.code, -52005);
  EXPECT_NE(text(s.status).find(R"("qvdynlib_debug":{"debug":"failed to qvdynlib_load library",)"
                                R"("path":"qvrocoapi.dll"})"),
            std::string::npos)
      << text(s.status);
}

TEST_F(RoCoLibTest, MissingEntryPointIsRecordedAndTheRestResolved) {
  // With this override the library loads but qvrocoapi_showRoute does not resolve; the other 49
  // do, and the status names the missing symbol.
  qvdynlib_setLoadOverride("qvrocoapi.dll", "qvrocoapi_noshowroute");
  qverr::OwnedStatus s;
  Library library("qvrocoapi.dll", s.status);
  ASSERT_NE(library.module(), nullptr) << text(s.status);
  EXPECT_EQ(resolvedCount(library.library()), 49u);
  EXPECT_FALSE(library.library().has_showRoute());
  EXPECT_TRUE(library.library().has_getRouteInfo());
  EXPECT_EQ(s.status.code, -52005);
  EXPECT_NE(text(s.status).find(R"("qvdynlib_symbol":"qvrocoapi_showRoute")"), std::string::npos)
      << text(s.status);
}

}  // namespace
