/*
 * Checks how a device session is built from a capabilities object: defaults taken from the
 * capabilities, range tables exposed as addresses on read-only attributes, readable version and
 * dependency-graph strings, a clean unwind when construction throws, and release by reference
 * count. DeviceRig builds a session over recording board and routing objects and reads attributes
 * from its registry. ChosenCapabilities changes the vertical ranges at impedance 1 and can make a
 * chosen read of the maximum sample rate throw.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DeviceDefaults.h"
#include "RaisedError.h"
#include "SessionRig.h"
#include "TempFiles.h"
#include "platform/Folders.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvsdo/api/MoonriseSession.h"
#include "qvsdo/api/SessionFactory.h"

namespace sessiontest {
namespace {

using qvsdo::RangeTable;
using qvsdo::RangeTableEntry;
using qvtest::raised;

constexpr int32_t kNotSettable = static_cast<int32_t>(0xBFFA000D);

// The capabilities are initialized before any session reads them.
std::shared_ptr<hsaiGroupB::GroupBDevCaps> initializedCapabilities() {
  auto capabilities = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
  capabilities->initialize();
  return capabilities;
}

// The 1 GS/s model with other vertical ranges at 50 ohms, and a maximum sample rate that can fail.
class ChosenCapabilities : public hsaiGroupB::Moonrise1GSpsDevCaps {
 public:
  ChosenCapabilities() { initialize(); }
  std::vector<double> getValidVerticalRanges(int32_t impedance) const override {
    if (impedance == 1) return {0.25, 0.5, 1, 2.5, 5};
    return Moonrise1GSpsDevCaps::getValidVerticalRanges(impedance);
  }
  double getMaximumSampleRate() const override {
    // rateReads counts every call, including those a test makes itself; it throws only on call
    // number failRateReadAt, and 0 never matches since counting starts at 1.
    if (++rateReads == failRateReadAt) throw std::runtime_error("capabilities refuse");
    return Moonrise1GSpsDevCaps::getMaximumSampleRate();
  }
  mutable int rateReads = 0;
  int failRateReadAt = 0;
};

struct DeviceRig {
  // board and routing are declared before session, so their own initializers have run by the time
  // the session is built with them.
  explicit DeviceRig(std::shared_ptr<hsaiGroupB::GroupBDevCaps> caps = initializedCapabilities())
      : capabilities(std::move(caps)),
        session(std::make_unique<qv7391API::MoonriseSession>(board, routing, capabilities, kResource,
                                                             kRoutingDevice, 0)) {}

  template <class T>
  iattr::PublicAPIAttributeInterface<T>& attribute(int32_t id, const char* channel = nullptr) {
    return session->registry().getPublicAttribute<T>(id, channel);
  }
  const RangeTable& table(int32_t id) {
    // The attribute's value is the table's address stored as an integer.
    return *reinterpret_cast<const RangeTable*>(static_cast<uintptr_t>(attribute<uint64_t>(id).getValue()));
  }

  std::shared_ptr<qvtest::RecordingHardware> board = makeRecordingBoard();
  std::shared_ptr<qvtest::RecordingRoutingSession> routing =
      std::make_shared<qvtest::RecordingRoutingSession>();
  std::shared_ptr<hsaiGroupB::GroupBDevCaps> capabilities;
  std::unique_ptr<qv7391API::MoonriseSession> session;
};

TEST(MoonriseSession, DefaultsFromTheCapabilitiesAreTheModelsDefaults) {
  const qvsdo::AttributeDefaults made = qv7391API::makeAttributeDefaults(*initializedCapabilities());
  const qvsdo::AttributeDefaults expected = qvtest::deviceDefaults();
  EXPECT_EQ(made.inputImpedance, expected.inputImpedance);
  EXPECT_EQ(made.verticalRange, expected.verticalRange);
  EXPECT_EQ(made.binarySampleWidth, expected.binarySampleWidth);
  EXPECT_EQ(made.resolution, expected.resolution);
  EXPECT_EQ(made.timebaseRate, expected.timebaseRate);
  EXPECT_EQ(made.sampleRate, expected.sampleRate);
  EXPECT_EQ(made.risRate, expected.risRate);
  EXPECT_EQ(made.offsetCorrection, expected.offsetCorrection);
}

TEST(MoonriseSession, ASimulatedSessionCarriesTheCapabilitiesDefaults) {
  auto capabilities = initializedCapabilities();
  qv7391API::MoonriseSession* session = qv7391API::createSimulatedSession("SimDev", 7391);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->getResourceName(), "SimDev");
  EXPECT_EQ(session->routingDeviceName(), "SimDev");
  EXPECT_EQ(session->sessionId(), 0);
  atat::AttributeRegistry& r = session->registry();
  // The desired vertical range on each channel is expected to be the last range valid at impedance
  // 2.
  const std::vector<double> ranges = capabilities->getValidVerticalRanges(2);
  for (const char* channel : {"0", "1"}) {
    EXPECT_EQ(r.getPublicAttribute<double>(1250103, channel).getDesiredValue(), 1e6);
    EXPECT_EQ(r.getPublicAttribute<double>(1250001, channel).getDesiredValue(), ranges.back());
    EXPECT_TRUE(r.getPublicAttribute<bool>(1150376, channel).getDesiredValue());
  }
  EXPECT_EQ(r.getPublicAttribute<int32_t>(1150005, nullptr).getDesiredValue(), 16);
  EXPECT_EQ(r.getPublicAttribute<int32_t>(1150102, nullptr).getDesiredValue(), capabilities->getResolution());
  for (int32_t id : {1150088, 10734}) {
    EXPECT_EQ(r.getPublicAttribute<double>(id, nullptr).getDesiredValue(), capabilities->getSampleRate())
        << id;
  }
  for (int32_t id : {1250010, 1150073, 1150074}) {
    EXPECT_EQ(r.getPublicAttribute<double>(id, nullptr).getDesiredValue(),
              capabilities->getMaximumSampleRate())
        << id;
  }
  // Routing goes nowhere: only the board's export stops.
  session->releaseAllRoutes();
  session->commit();
  EXPECT_EQ(session->getState(), kSessionStateCommitted);
  qv7391API::releaseSession(session);
}

// Each row must match, and then comes the end marker: zero values and a cmdString whose bits are
// all ones.
void expectRows(const RangeTable& table, const std::vector<qvsdo::RangeTableRow>& rows) {
  EXPECT_EQ(table.type, 2);
  EXPECT_EQ(table.hasMin, 1);
  EXPECT_EQ(table.hasMax, 1);
  EXPECT_EQ(table.customInfo, nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const RangeTableEntry& entry = table.rangeValues[i];
    EXPECT_EQ(entry.discreteOrMinValue, rows[i].minimum);
    EXPECT_EQ(entry.maxValue, rows[i].maximum);
    EXPECT_EQ(entry.coercedValue, rows[i].coerced);
    EXPECT_EQ(entry.cmdString, nullptr);
  }
  const RangeTableEntry& end = table.rangeValues[rows.size()];
  EXPECT_EQ(end.discreteOrMinValue, 0.0);
  EXPECT_EQ(end.maxValue, 0.0);
  EXPECT_EQ(end.coercedValue, 0.0);
  EXPECT_EQ(end.cmdString, reinterpret_cast<char*>(~uintptr_t{0}));
}

TEST(MoonriseSession, RangeTablesFollowTheCapabilities) {
  DeviceRig rig(std::make_shared<ChosenCapabilities>());
  // Ranges 0.25 to 5 give rows from the previous range up to each value, coerced to that value,
  // plus a last row from 5 up to 1e8 that coerces to 5.
  expectRows(rig.table(1150514),
             {{0, 0.25, 0.25}, {0.25, 0.5, 0.5}, {0.5, 1, 1}, {1, 2.5, 2.5}, {2.5, 5, 5}, {5, 1e8, 5}});
  expectRows(rig.table(1150515), std::vector<qvsdo::RangeTableRow>(6, {0.05, 0.05, 0.05}));

  std::vector<qvsdo::RangeTableRow> high;
  double previous = 0.0;
  // Built the same way from the ranges at impedance 2.
  for (double v : rig.capabilities->getValidVerticalRanges(2)) {
    high.push_back({previous, v, v});
    previous = v;
  }
  high.push_back({previous, 1e8, previous});
  expectRows(rig.table(1150446), high);
  expectRows(rig.table(1150448), std::vector<qvsdo::RangeTableRow>(high.size(), {0.05, 0.05, 0.05}));

  ASSERT_EQ(rig.capabilities->getMaximumSampleRate(), 1e9);
  // With a maximum of 1e9 the rate table has fifteen rows, from [0, 20000] up to [5e8, 1e9], and
  // the end marker at index 15.
  const RangeTable& rates = rig.table(1150447);
  EXPECT_EQ(rates.rangeValues[0].discreteOrMinValue, 0.0);
  EXPECT_EQ(rates.rangeValues[0].maxValue, 20000.0);
  EXPECT_EQ(rates.rangeValues[0].coercedValue, 20000.0);
  EXPECT_EQ(rates.rangeValues[1].discreteOrMinValue, 20000.0);
  EXPECT_EQ(rates.rangeValues[14].discreteOrMinValue, 500000000.0);
  EXPECT_EQ(rates.rangeValues[14].maxValue, 1e9);
  EXPECT_EQ(rates.rangeValues[14].coercedValue, 1e9);
  EXPECT_EQ(rates.rangeValues[15].cmdString, reinterpret_cast<char*>(~uintptr_t{0}));
  expectRows(rig.table(1150449), {{75, 150, 100},
                                  {150, 250, 200},
                                  {250, 750, 500},
                                  {750, 1250, 1000},
                                  {1250, 1750, 1500},
                                  {1750, 2250, 2000}});

  // Each table attribute refuses a write with kNotSettable, and its address survives a commit.
  for (int32_t id : {1150446, 1150447, 1150448, 1150449, 1150514, 1150515}) {
    SCOPED_TRACE(id);
    const uint64_t address = rig.attribute<uint64_t>(id).getValue();
    EXPECT_EQ(raised([&] { rig.attribute<uint64_t>(id).setValue(0); }).code, kNotSettable);
    rig.session->commit();
    EXPECT_EQ(rig.attribute<uint64_t>(id).getValue(), address);
  }
}

TEST(MoonriseSession, TheVersionAndTheGraphAreReadable) {
  qvtest::TempFolder shared;
  const std::string registry = shared.write(
      "registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" +
                          shared.path().string() + "\n");
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", registry.c_str());
  {
    DeviceRig rig;
    // With no version file in the shared folder the version reads "N/A"; the graph string is the
    // serialized dependency tree.
    EXPECT_EQ(rig.attribute<std::string>(1150513).getValue(), "N/A");
    EXPECT_EQ(rig.attribute<std::string>(1150263).getValue(),
              rig.session->expert().serializeDependencyTree());
    EXPECT_NE(rig.attribute<std::string>(1150263).getValue().find("digraph"), std::string::npos);
  }
  // The shared folder is found through the registry file named by the environment variable, so
  // writing the version file there changes what a new session reads.
  shared.write(std::string(qv7391API::kModuleInfoFolder) + "/version/qv7391.txt", "24.1.0");
  DeviceRig rig;
  EXPECT_EQ(rig.attribute<std::string>(1150513).getValue(), "24.1.0");
}

TEST(MoonriseSession, AFailingStepUnwindsWhatWasBuilt) {
  // The third read comes from the range tables, after the graph is built.
  for (int failAt : {1, 3}) {
    SCOPED_TRACE(failAt);
    auto capabilities = std::make_shared<ChosenCapabilities>();
    capabilities->failRateReadAt = failAt;
    auto board = makeRecordingBoard();
    auto routing = std::make_shared<qvtest::RecordingRoutingSession>();
    EXPECT_THROW(qv7391API::MoonriseSession(board, routing, capabilities, kResource, kRoutingDevice, 0),
                 std::runtime_error);
    EXPECT_EQ(board.use_count(), 1);
    EXPECT_EQ(routing.use_count(), 1);
    EXPECT_EQ(capabilities.use_count(), 1);
  }
}

TEST(MoonriseSession, ReleaseDropsOneReferenceAndTheLastDeletes) {
  // Releasing null does nothing.
  qv7391API::releaseSession(nullptr);
  qv7391API::MoonriseSession* session = qv7391API::createSimulatedSession("SimDev", 0);
  // A new session holds one reference, so adding one gives 2; the first release leaves the session
  // readable and the last of the next two deletes it.
  EXPECT_EQ(session->addReference(), 2u);
  qv7391API::releaseSession(session);
  EXPECT_EQ(session->getResourceName(), "SimDev");
  EXPECT_EQ(session->addReference(), 2u);
  qv7391API::releaseSession(session);
  qv7391API::releaseSession(session);
}

}  // namespace
}  // namespace sessiontest
