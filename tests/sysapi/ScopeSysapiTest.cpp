// The system-configuration accessors: the device found by its IVI resource name in the service
// stand-in, the service's failures as the session sees them, and the simulated answers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "QvIviTestControl.h"
#include "QvSysApiTestControl.h"
#include "TarvixSDI/sysapi/ScopeSysApiAccessor.h"
#include "TarvixSDI/sysapi/SimulatedScopeSysapi.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "ivibinding/IviEngineTesting.h"
#include "platform/DynLib.h"

namespace {

using qvsysapi_test::Call;
using qvsysapi_test::Resource;
using tarvixsdi::ScopeSysapiImpl;
using tarvixsdi::ScopeSysapiInterface;

// The status the accessors return for internal failures; expectError pairs it with
// kInternalConstant.
constexpr ViStatus kInternalError = static_cast<ViStatus>(0xBFFA4001);
// The status for a device that is not found, paired with kNotFoundConstant.
constexpr ViStatus kNotFound = static_cast<ViStatus>(0xBFFF0011);
// Both constants are compared word for word with the "error_constant" member the accessor writes.
constexpr const char* kInternalConstant = "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x001L)";
constexpr const char* kNotFoundConstant = "((-2147483647L-1)+0x3FFF0011L)";

// What the accessors hand to the session, in order.
struct Converted {
  int32_t code;
  std::string json;

  // Returns a member's raw JSON text, so a string keeps its quotes and a number comes back as
  // digits. It returns "" when the JSON is empty, the member is absent, or its value does not
  // parse.
  std::string member(const char* name) const {
    const char* value = json.empty() ? nullptr : qverr_jsonFindMember(json.c_str(), name);
    qverr_JsonToken token;
    const char* end = value != nullptr ? qverr_jsonParseValue(value, &token) : nullptr;
    return end != nullptr ? std::string(value, end) : "";
  }
};
// It is global because capture is passed as a plain function pointer that cannot carry state; the
// fixture and make() clear it.
std::vector<Converted> g_converted;

// The conversion callback handed to the accessors. It logs the code and the JSON ("" when null)
// and returns the code unchanged, so an accessor's result matches the last entry logged.
ViStatus capture(ViSession, qverr::Status& status) {
  g_converted.push_back({status.code, status.json != nullptr ? status.json : ""});
  return status.code;
}

// Both experts carry the same search name; the first supplies the resource name and the second the
// routing name. Cases that remove or change one of them exercise the lookup.
Resource device(const std::u16string& identifier, const std::u16string& searchName) {
  Resource resource;
  resource.identifier = identifier;
  resource.experts = {{u"qv-vur", searchName, u"RIO0", u""}, {u"tarvix7391", searchName, u"", u"PXI1Slot2"}};
  resource.selfCalibrationTemperature = 31.5;
  resource.externalCalibrationTemperature = 24.25;
  resource.selfCalibrationDate = {2026, 11, 3, 10, 20, 30};
  resource.externalCalibrationDate = {2025, 4, 17, 0, 0, 0};
  return resource;
}

// Checks the fixed file, component and translator members the accessor writes. internal_error is
// expected only when result is given, for example -5 as {"api":"hresult","code":-5}; otherwise it
// must be absent.
void expectError(const Converted& converted, int32_t code, const char* constant, int32_t line,
                 std::optional<int32_t> result = std::nullopt) {
  EXPECT_EQ(converted.code, code) << converted.json;
  EXPECT_EQ(converted.member("error_constant"), std::string("\"") + constant + "\"");
  EXPECT_EQ(converted.member("file"), "\"TarvixSDI/sysapi/ScopeSysApiAccessor\"");
  EXPECT_EQ(converted.member("line"), std::to_string(line)) << converted.json;
  EXPECT_EQ(converted.member("component"), "\"Tarvix7391\"");
  EXPECT_EQ(converted.member("translator"), "\"mxlator_Tarvix\"");
  const std::string internal =
      result ? R"({"api":"hresult","code":)" + std::to_string(*result) + "}" : std::string();
  EXPECT_EQ(converted.member("internal_error"), internal) << converted.json;
}

class Sysapi : public ::testing::Test {
 protected:
  Sysapi() {
    qvsysapi_test::resetAll();
    qvivi_test::resetAll();
    g_converted.clear();
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=0", &vi_), 0);
  }
  // The session is disposed first; then every service object and string the accessors took must
  // have been released.
  ~Sysapi() override {
    Ivi_Dispose(vi_);
    EXPECT_EQ(qvsysapi_test::liveObjects(), 0);
    EXPECT_EQ(qvsysapi_test::liveStrings(), 0);
    qvsysapi_test::resetAll();
  }

  // Clears the log so a test sees only what this construction converts.
  std::unique_ptr<ScopeSysapiImpl> make(const char* name = "Dev1") {
    g_converted.clear();
    return std::make_unique<ScopeSysapiImpl>(vi_, name, &capture);
  }

  // Asserts that the read succeeds and returns the routing name as text.
  std::string routingName(ScopeSysapiInterface& accessor) {
    qvhtl::String name;
    EXPECT_EQ(accessor.getRoutingDeviceName(vi_, name), 0);
    return std::string(name.view());
  }

  ViSession vi_ = 0;
};

TEST_F(Sysapi, FindsTheDeviceByItsNameWhateverTheLetterCase) {
  qvsysapi_test::addResource(device(u"other", u"Dev7"));
  // The search name differs only in letter case from the "Dev1" asked for, and the resource listed
  // first matches nothing.
  qvsysapi_test::addResource(device(u"res-1", u"DEV1"));
  auto accessor = make("Dev1");
  EXPECT_EQ(accessor->getConstructionStatus(), 0);
  // A successful construction converts no status at all.
  EXPECT_TRUE(g_converted.empty());

  qvhtl::String name;
  EXPECT_EQ(accessor->getResourceName(vi_, name), 0);
  EXPECT_EQ(name.view(), "RIO0");
  EXPECT_EQ(routingName(*accessor), "PXI1Slot2");
  double temperature = 0;
  EXPECT_EQ(accessor->getSelfCalibrationTemperature(vi_, temperature), 0);
  EXPECT_EQ(temperature, 31.5);
  EXPECT_EQ(accessor->getExternalCalibrationTemperature(vi_, temperature), 0);
  EXPECT_EQ(temperature, 24.25);
  int32_t year = 0, month = 0, day = 0;
  EXPECT_EQ(accessor->getSelfCalibrationDate(vi_, year, month, day), 0);
  EXPECT_EQ((std::vector<int32_t>{year, month, day}), (std::vector<int32_t>{2026, 11, 3}));
  EXPECT_EQ(accessor->getExternalCalibrationDate(vi_, year, month, day), 0);
  EXPECT_EQ((std::vector<int32_t>{year, month, day}), (std::vector<int32_t>{2025, 4, 17}));

  // The routing name is asked each time; the self-calibration date from the resource got afresh.
  Resource changed = device(u"res-1", u"DEV1");
  changed.experts[1].routingName = u"PXI2Slot4";
  changed.selfCalibrationDate = {2027, 1, 2, 0, 0, 0};
  ASSERT_TRUE(qvsysapi_test::updateResource(changed));
  EXPECT_EQ(routingName(*accessor), "PXI2Slot4");
  EXPECT_EQ(accessor->getSelfCalibrationDate(vi_, year, month, day), 0);
  EXPECT_EQ(year, 2027);
  const auto calls = qvsysapi_test::calls();
  // The last three service calls are a resource fetch, a property refresh for the property number
  // asserted here, then the date read.
  EXPECT_EQ(calls[calls.size() - 3].call, Call::GetResource);
  EXPECT_EQ(calls[calls.size() - 2].call, Call::RefreshProperties);
  EXPECT_EQ(calls[calls.size() - 2].property, 0x1015000u);
  EXPECT_EQ(calls.back().call, Call::GetDateTime);
  // Only the search objects are gone: framework, resource and identifier stay until destruction.
  EXPECT_EQ(qvsysapi_test::liveObjects(), 2);
  EXPECT_EQ(qvsysapi_test::liveStrings(), 1);
}

TEST_F(Sysapi, ConstructionFailures) {
  struct Case {
    const char* name;
    void (*setup)();
    int32_t code;
    int32_t line;
    std::optional<int32_t> result;
  };
  // Lookup failures give not-found with no internal_error. A service call returning anything but
  // zero, negative or positive, gives the internal error with that result attached. A missing
  // device expert or a resource name outside ASCII gives the internal error with no result.
  const Case cases[] = {
      {"no match", [] { qvsysapi_test::addResource(device(u"r", u"Dev2")); }, kNotFound, 65, {}},
      {"device expert knows another name",
       [] {
         Resource r = device(u"r", u"Dev1");
         // Only the device expert's search name stops matching; the first expert still knows
         // "Dev1".
         r.experts[1].searchName = u"Dev1x";
         qvsysapi_test::addResource(r);
       },
       kNotFound,
       85,
       {}},
      {"two matches, the first one right",
       [] {
         qvsysapi_test::addResource(device(u"r1", u"Dev1"));
         // The second match differs only in case, and even with the first one right the lookup
         // reports not found.
         qvsysapi_test::addResource(device(u"r2", u"dev1"));
       },
       kNotFound,
       95,
       {}},
      {"framework refused",
       [] {
         qvsysapi_test::addResource(device(u"r", u"Dev1"));
         qvsysapi_test::setResult(Call::InstantiateFramework, -5);
       },
       kInternalError, 234, -5},
      {"filter result 1",
       [] {
         qvsysapi_test::addResource(device(u"r", u"Dev1"));
         qvsysapi_test::setResult(Call::CreateFilter, 1);
       },
       kInternalError, 234, 1},
      {"search fails",
       [] {
         qvsysapi_test::addResource(device(u"r", u"Dev1"));
         qvsysapi_test::setResult(Call::FindHardware, static_cast<int32_t>(0x80004005));
       },
       kInternalError, 234, static_cast<int32_t>(0x80004005)},
      {"identifier unreadable",
       [] {
         qvsysapi_test::addResource(device(u"r", u"Dev1"));
         qvsysapi_test::setResult(Call::GetString, -9);
       },
       kInternalError, 234, -9},
      {"no device expert",
       [] {
         Resource r = device(u"r", u"Dev1");
         r.experts.pop_back();
         qvsysapi_test::addResource(r);
       },
       kInternalError,
       151,
       {}},
      {"resource name beyond ASCII",
       [] {
         Resource r = device(u"r", u"Dev1");
         r.experts[0].resourceName = u"RIO\u00e9";
         qvsysapi_test::addResource(r);
       },
       kInternalError,
       281,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvsysapi_test::resetAll();
    c.setup();
    auto accessor = make("Dev1");
    EXPECT_EQ(accessor->getConstructionStatus(), c.code);
    // A failed construction converts exactly one status.
    ASSERT_EQ(g_converted.size(), 1u);
    expectError(g_converted[0], c.code, c.code == kNotFound ? kNotFoundConstant : kInternalConstant, c.line,
                c.result);
    qvhtl::String name;
    // After a failed construction, reading the resource name still succeeds and yields empty text.
    EXPECT_EQ(accessor->getResourceName(vi_, name), 0);
    EXPECT_EQ(name.view(), "");
    // Destroying the accessor before counting checks that a failed construction still releases
    // everything it took.
    accessor.reset();
    EXPECT_EQ(qvsysapi_test::liveObjects(), 0);
    EXPECT_EQ(qvsysapi_test::liveStrings(), 0);
  }
}

TEST_F(Sysapi, WithoutFrameworkOrResourceNothingIsCalled) {
  qvsysapi_test::setResult(Call::InstantiateFramework, -1);
  auto accessor = make();
  // Baseline count; none of the reads below may add a service call.
  const size_t calls = qvsysapi_test::calls().size();
  double temperature = 7;
  int32_t year = 1, month = 1, day = 1;
  qvhtl::String name;
  // Drops the construction failure so only the six reads' statuses are counted.
  g_converted.clear();
  EXPECT_EQ(accessor->getSelfCalibrationTemperature(vi_, temperature), kInternalError);
  EXPECT_EQ(accessor->getExternalCalibrationDate(vi_, year, month, day), kInternalError);
  EXPECT_EQ(accessor->getSelfCalibrationDate(vi_, year, month, day), kInternalError);
  EXPECT_EQ(accessor->getRoutingDeviceName(vi_, name), kInternalError);
  EXPECT_EQ(accessor->selfCalibrate(vi_), kInternalError);
  EXPECT_EQ(accessor->selfTest(vi_), kInternalError);
  EXPECT_EQ(qvsysapi_test::calls().size(), calls);
  // On failure the temperature is left as it was, while the date outputs are set to zero.
  EXPECT_EQ(temperature, 7);
  EXPECT_EQ((std::vector<int32_t>{year, month, day}), (std::vector<int32_t>{0, 0, 0}));
  // The recorded line for each call, in order; the two typed reads fail at the same line.
  const int32_t lines[] = {107, 107, 162, 126, 201, 217};
  ASSERT_EQ(g_converted.size(), std::size(lines));
  for (size_t i = 0; i < std::size(lines); ++i)
    expectError(g_converted[i], kInternalError, kInternalConstant, lines[i]);
}

TEST_F(Sysapi, FailingReadsAfterConstruction) {
  qvsysapi_test::addResource(device(u"r", u"Dev1"));
  auto accessor = make();
  double temperature = 0;
  int32_t year = 9, month = 9, day = 9;
  qvsysapi_test::setResult(Call::GetDouble, 1);
  EXPECT_EQ(accessor->getExternalCalibrationTemperature(vi_, temperature), kInternalError);
  qvsysapi_test::setResult(Call::GetDateTime, -4);
  EXPECT_EQ(accessor->getExternalCalibrationDate(vi_, year, month, day), kInternalError);
  EXPECT_EQ((std::vector<int32_t>{year, month, day}), (std::vector<int32_t>{0, 0, 0}));
  // The refresh before a typed read is not checked.
  qvsysapi_test::setResult(Call::RefreshProperties, -8);
  EXPECT_EQ(accessor->getSelfCalibrationTemperature(vi_, temperature), 0);
  // The expert names are read one by one; a failed one ends the search.
  qvhtl::String name;
  qvsysapi_test::setResult(Call::GetString, -6, 1);
  EXPECT_EQ(accessor->getRoutingDeviceName(vi_, name), kInternalError);
  // Four statuses are converted: the two failures, the refresh-ignoring read's success with code
  // 0, and the failed name search.
  ASSERT_EQ(g_converted.size(), 4u);
  expectError(g_converted[0], kInternalError, kInternalConstant, 234, 1);
  expectError(g_converted[1], kInternalError, kInternalConstant, 234, -4);
  EXPECT_EQ(g_converted[2].code, 0);
  expectError(g_converted[3], kInternalError, kInternalConstant, 234, -6);
}

TEST_F(Sysapi, SelfCalibrationResultText) {
  qvsysapi_test::addResource(device(u"r", u"Dev1"));
  auto accessor = make();
  struct Case {
    const char16_t* text;
    // nested holds the expected JSON text of the nested_error member.
    const char* nested;  // "" when nothing is attached
  };
  // The cases expect a signed number at the start of the text or after a colon to become the
  // nested code. A value outside the 32-bit range, an oversized leading number, a bare ": 5", or
  // text without digits yield no nested_error.
  const Case cases[] = {
      {u"failed: -50103", R"([{"code":-50103}])"},
      {u"  -17 at step 3", R"([{"code":-17}])"},
      {u"+42", R"([{"code":42}])"},
      {u"code:\t2147483647", R"([{"code":2147483647}])"},
      {u"code: -2147483648", R"([{"code":-2147483648}])"},
      {u"code: 2147483648", ""},
      {u"code: -99999999999999999999999", ""},
      {u"99999999999: 5", ""},
      {u": 5", ""},
      {u"done", ""},
      {u"done: ok", ""},
      {u"", ""},
  };
  for (const Case& c : cases) {
    // Traced by the expected JSON, because the input text is UTF-16.
    SCOPED_TRACE(std::string(c.nested));
    qvsysapi_test::setSelfCalibrationText(c.text);
    g_converted.clear();
    // A successful calibration still converts one status, which carries the parsed code.
    EXPECT_EQ(accessor->selfCalibrate(vi_), 0);
    ASSERT_EQ(g_converted.size(), 1u);
    EXPECT_EQ(g_converted[0].member("nested_error"), c.nested) << g_converted[0].json;
  }
  // Afterwards the resource is got again by its identifier.
  const auto calls = qvsysapi_test::calls();
  // The second-to-last call is the calibration; the last fetches the resource again and succeeds.
  EXPECT_EQ(calls[calls.size() - 2].call, Call::SelfCalibrate);
  EXPECT_EQ(calls.back().call, Call::GetResource);
  EXPECT_EQ(calls.back().result, 0);

  // A failed calibration carries the number nested in its own description.
  qvsysapi_test::setSelfCalibrationText(u"failed: -50103");
  qvsysapi_test::setResult(Call::SelfCalibrate, -3);
  g_converted.clear();
  EXPECT_EQ(accessor->selfCalibrate(vi_), kInternalError);
  ASSERT_EQ(g_converted.size(), 1u);
  // The service's own result goes under internal_error, while the number parsed from the text
  // still becomes nested_error.
  expectError(g_converted[0], kInternalError, kInternalConstant, 234, -3);
  EXPECT_EQ(g_converted[0].member("nested_error"), R"([{"code":-50103}])");
}

TEST_F(Sysapi, MaintenanceFailures) {
  qvsysapi_test::addResource(device(u"r", u"Dev1"));
  auto accessor = make();
  // A successful self-test converts one status, and unlike self-calibration it attaches no
  // nested_error even though its text has a number.
  qvsysapi_test::setSelfTestText(u"self-test: 3");
  EXPECT_EQ(accessor->selfTest(vi_), 0);
  qvsysapi_test::setResult(Call::SelfTest, 1);
  EXPECT_EQ(accessor->selfTest(vi_), kInternalError);
  // A failed interface query records its own line and no service result, for selfTest as well as
  // for selfCalibrate.
  qvsysapi_test::setResult(Call::QueryInterface, 1);
  EXPECT_EQ(accessor->selfTest(vi_), kInternalError);
  qvsysapi_test::setResult(Call::QueryInterface, -2);
  EXPECT_EQ(accessor->selfCalibrate(vi_), kInternalError);
  // A resource that cannot be got again after the calibration.
  qvsysapi_test::setResult(Call::GetResource, -7);
  EXPECT_EQ(accessor->selfCalibrate(vi_), kInternalError);
  ASSERT_EQ(g_converted.size(), 5u);
  EXPECT_EQ(g_converted[0].code, 0);
  EXPECT_EQ(g_converted[0].member("nested_error"), "");
  expectError(g_converted[1], kInternalError, kInternalConstant, 234, 1);
  expectError(g_converted[2], kInternalError, kInternalConstant, 217);
  expectError(g_converted[3], kInternalError, kInternalConstant, 201);
  // Here the failed re-fetch after calibration reports the fetch's result.
  expectError(g_converted[4], kInternalError, kInternalConstant, 234, -7);
  // Without a resource object the typed reads stop before the service.
  double temperature = 0;
  EXPECT_EQ(accessor->getSelfCalibrationTemperature(vi_, temperature), kInternalError);
  expectError(g_converted.back(), kInternalError, kInternalConstant, 107);
}

TEST_F(Sysapi, SimulatedAnswers) {
  // The simulated accessor's names are "Simulated_" followed by the number it was built with, in
  // decimal; the largest 32-bit unsigned value appears in full below.
  tarvixsdi::SimulatedScopeSysapiImpl accessor(5, &capture);
  EXPECT_EQ(accessor.getConstructionStatus(), 0);
  qvhtl::String name;
  EXPECT_EQ(accessor.getResourceName(vi_, name), 0);
  EXPECT_EQ(name.view(), "Simulated_5");
  EXPECT_EQ(routingName(accessor), "Simulated_5");
  for (auto read :
       {&ScopeSysapiInterface::getSelfCalibrationDate, &ScopeSysapiInterface::getExternalCalibrationDate}) {
    int32_t year = 0, month = 0, day = 0;
    EXPECT_EQ((accessor.*read)(vi_, year, month, day), 0);
    EXPECT_EQ((std::vector<int32_t>{year, month, day}), (std::vector<int32_t>{1999, 12, 21}));
  }
  for (auto read : {&ScopeSysapiInterface::getSelfCalibrationTemperature,
                    &ScopeSysapiInterface::getExternalCalibrationTemperature}) {
    double temperature = 0;
    EXPECT_EQ((accessor.*read)(vi_, temperature), 0);
    EXPECT_EQ(temperature, 25.0);
  }
  EXPECT_EQ(accessor.selfCalibrate(vi_), 0);
  EXPECT_EQ(accessor.selfTest(vi_), 0);
  EXPECT_TRUE(qvsysapi_test::calls().empty());
  tarvixsdi::SimulatedScopeSysapiImpl large(4294967295u, &capture);
  EXPECT_EQ(large.getResourceName(vi_, name), 0);
  EXPECT_EQ(name.view(), "Simulated_4294967295");
}

class CreateSysapi : public Sysapi {
 protected:
  // Removes the load overrides and resets the IVI engine, so later tests start from the normal
  // engine.
  ~CreateSysapi() override {
    qvdynlib_clearLoadOverrides();
    ivibinding::resetIviEngineForTesting();
  }

  // Writes the session's last recorded primary status into primary and returns the error text.
  std::string lastError(ViStatus& primary) {
    ViStatus secondary = 0;
    char text[4096] = {};
    EXPECT_EQ(Ivi_GetErrorInfo(vi_, &primary, &secondary, text), 0);
    return text;
  }
};

TEST_F(CreateSysapi, SimulatedOrReal) {
  std::unique_ptr<ScopeSysapiInterface> holder;
  ViSession simulated = 0;
  // A session opened with Simulate=1 gets the simulated accessor, named after the session handle's
  // number.
  ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &simulated), 0);
  EXPECT_EQ(tarvixsdi::createScopeSysapi(simulated, "Dev1", holder), 0);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(routingName(*holder), "Simulated_" + std::to_string(simulated));
  Ivi_Dispose(simulated);

  qvsysapi_test::addResource(device(u"r", u"Dev1"));
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev1", holder), 0);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(routingName(*holder), "PXI1Slot2");
  // The number of live objects while one real accessor is held; creating another leaves it
  // unchanged, so the old accessor's objects are released.
  const int live = qvsysapi_test::liveObjects();
  // The accessor held before is destroyed.
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev1", holder), 0);
  EXPECT_EQ(qvsysapi_test::liveObjects(), live);
}

TEST_F(CreateSysapi, ConstructionFailureRecordedAndKept) {
  std::unique_ptr<ScopeSysapiInterface> holder;
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev9", holder), kNotFound);
  // A failed construction still hands over the accessor with its status, and the same status
  // becomes the session's last error.
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getConstructionStatus(), kNotFound);
  ViStatus primary = 0;
  lastError(primary);
  EXPECT_EQ(primary, kNotFound);

  // A null resource name searches for "".
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, nullptr, holder), kNotFound);
}

TEST_F(CreateSysapi, NameOutsideTheCodePage) {
  std::unique_ptr<ScopeSysapiInterface> holder;
  // A name that cannot be converted fails before any service call is made.
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev\xff", holder), static_cast<ViStatus>(0xBFFA914D));
  EXPECT_TRUE(qvsysapi_test::calls().empty());
}

TEST_F(CreateSysapi, ConversionMapsAndWrapsCodes) {
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, 1199999, "LANGUAGE", 2, 0, nullptr, nullptr, nullptr), 0);
  qverr::OwnedStatus none;
  // An empty status converts to zero, and the session's recorded primary error stays zero.
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, none.status), 0);
  ViStatus primary = 0;
  lastError(primary);
  EXPECT_EQ(primary, 0);

  // The platform layer's codes move into the driver's range.
  qverr::OwnedStatus memory;
  qverr_setCode(&memory.status, -52000);
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, memory.status), static_cast<ViStatus>(0xBFFA9400));
  lastError(primary);
  EXPECT_EQ(primary, static_cast<ViStatus>(0xBFFA9400));

  // A code of no IVI range travels nested under the internal error.
  qverr::OwnedStatus foreign;
  qverr_setCode(&foreign.status, -50352);
  qverr_setJson(&foreign.status, R"({"error_constant":"x","file":"f","line":3,"component":"c"})");
  // The status is rewritten in place. Its code becomes kInternalError, and the original JSON, with
  // the original code added, becomes a one-element nested_error list.
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, foreign.status), kInternalError);
  EXPECT_EQ(foreign.status.code, kInternalError);
  const Converted converted{foreign.status.code, foreign.status.json};
  EXPECT_EQ(converted.member("nested_error"),
            R"([{"error_constant":"x","file":"f","line":3,"component":"c","code":-50352}])");
  lastError(primary);
  EXPECT_EQ(primary, kInternalError);
}

TEST_F(CreateSysapi, EngineThatDoesNotLoadCountsAsReal) {
  qvsysapi_test::addResource(device(u"r", u"Dev1"));
  ivibinding::resetIviEngineForTesting();
  // Both engine libraries are made to fail loading; creation still builds the real accessor, as
  // the routing name shows.
  qvdynlib_setLoadOverride("qvivi.dll", nullptr);
  qvdynlib_setLoadOverride("ivi.dll", nullptr);
  std::unique_ptr<ScopeSysapiInterface> holder;
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev1", holder), 0);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(routingName(*holder), "PXI1Slot2");
  holder.reset();
  qvdynlib_clearLoadOverrides();
  ivibinding::resetIviEngineForTesting();
}

TEST_F(CreateSysapi, OutOfMemory) {
  qvsysapi_test::addResource(device(u"r", u"Dev1"));
  std::unique_ptr<ScopeSysapiInterface> holder;
  ASSERT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev1", holder), 0);
  // The accessor's allocation is the first after the engine's question.
  qvivi_test::setLogging(false);
  // Counts the allocations Ivi_Simulating makes, then lets that many succeed and fails the next,
  // which the comment above names as the accessor's.
  const long before = qvtest::allocationCount();
  Ivi_Simulating(vi_);
  qvtest::failAllocationAfter(qvtest::allocationCount() - before);
  EXPECT_EQ(tarvixsdi::createScopeSysapi(vi_, "Dev1", holder), static_cast<ViStatus>(0xBFFF003C));
  qvtest::failAllocationAfter(-1);
  qvivi_test::setLogging(true);
  // When out of memory, the holder ends up empty, no service objects stay alive, and the session
  // records the same status.
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(qvsysapi_test::liveObjects(), 0);
  ViStatus primary = 0;
  lastError(primary);
  EXPECT_EQ(primary, static_cast<ViStatus>(0xBFFF003C));
}

}  // namespace
