/*
 * Completes the generic scope expert's graph for one device model by adding builders to the verify
 * and commit roots that the base class owns. Free functions turn a coerced input into a coerced
 * output. Bound through adapters, they supply impedance-dependent offset limits, range lists and
 * bandwidths, and the reference clock destinations allowed for each source. Per channel, the
 * constructor also adds a high-pass filter choice and hardware commits for the filter and
 * interleaving correction, then adds device-wide constants. Builders are deleted from both roots
 * if construction throws and again in the destructor, before this class's own nodes are destroyed.
 */
#include "expert/MoonriseExpert.h"

#include <utility>

#include "atat/CompareWithTolerance.h"
#include "dsi/builders/VectorChoiceBuilder.h"
#include "expert/AuxPfiTerminalName.h"
#include "expert/ScopeSessionAttributes.h"
#include "hardware/MoonriseHardwareInterface.h"
#include "midt/builders/FunctionBuilders.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/ConstBuilder.h"

namespace qv7391API {

namespace {

using qvsdo::ClockingTerminal;
using DoubleList = midt::types::DoubleVector;
using ClockAdapter =
    qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<ClockingTerminal>&,
                                midt::CoercedWriterAccessor<midt::types::ClockingTerminalVector>&)>;
using ImpedanceListAdapter = qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<double>&,
                                                         midt::CoercedWriterAccessor<DoubleList>&)>;
using ImpedanceValueAdapter =
    qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<double>&, midt::CoercedWriterAccessor<double>&)>;
using OffsetAdapter =
    qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<double>&, midt::CoercedReaderAccessor<double>&,
                                midt::CoercedWriterAccessor<double>&)>;
using ZeroAdapter = qvsdo::BuilderAdapter1<void(midt::CoercedWriterAccessor<double>&)>;

// Used both to match the coerced impedance and, with kOneMegaOhm, as the only two entries of the
// allowed impedance list.
constexpr double kFiftyOhm = 50.0;
constexpr double kOneMegaOhm = 1e6;

// compareWithTolerance returns 0 for equal values, so an impedance that came back through coercion
// as, say, 999999.9999999 still selects the 1e6 branch.
bool is(double impedance, double value) { return atat::compareWithTolerance(impedance, value) == 0; }

template <class B, class... Args>
void add(qvsdo::BuilderRoot& root, Args&&... args) {
  // Every builder takes the root's vertex as its first constructor argument, and the root takes
  // ownership through the unique_ptr.
  root.addBuilder(std::make_unique<B>(&root.vertex(), std::forward<Args>(args)...));
}

template <class T>
void addConst(qvsdo::BuilderRoot& root, const T& value, midt::CoercedWriterRecruiterInterface<T>& output) {
  // The value is fixed when the builder is made; each resolve writes the same value to output.
  add<qvsdo::ConstBuilder<T>>(root, value, output);
}

}  // namespace

// Each channel gets its own frequency node, but all channels share one allowed-frequency list.
HighPassFilterNodeGroup::HighPassFilterNodeGroup(uint32_t channelCount)
    : allowedFrequencies("Allowed HighPass Filter Frequencies") {
  // The nodes sit behind unique_ptr, so the builders that hold references to them stay valid even
  // if the vector grows.
  frequencies.reserve(channelCount);
  for (uint32_t i = 0; i < channelCount; ++i) {
    frequencies.push_back(std::make_unique<midt::IntermediateNode<double>>("HighPass Filter Frequency"));
  }
}

HighPassFilterNodeGroup::~HighPassFilterNodeGroup() = default;

void maximumOffsetForImpedance(midt::CoercedReaderAccessor<double>& range,
                               midt::CoercedReaderAccessor<double>& impedance,
                               midt::CoercedWriterAccessor<double>& maximumOffset) {
  // The impedance is read first because it decides whether the range is read at all; the range is
  // read only in the 1 MΩ case.
  const double ohms = impedance.getCoerced();
  if (is(ohms, kOneMegaOhm)) {
    const double volts = range.getCoerced();
    // Ranges above 1 V get 250 − range/2: a 10 V range gives 245 and a 100 V range gives 200. A
    // range of exactly 1 V, or any smaller one, gives a flat 5.
    maximumOffset.setCoerced(volts > 1.0 ? 250.0 - volts / 2 : 5.0);
  } else if (is(ohms, kFiftyOhm)) {
    // At 50 Ω no offset is allowed.
    maximumOffset.setCoerced(0.0);
  }
}

void allowedRangesForImpedance(midt::CoercedReaderAccessor<double>& impedance,
                               midt::CoercedWriterAccessor<DoubleList>& ranges) {
  const double ohms = impedance.getCoerced();
  if (is(ohms, kFiftyOhm)) {
    // At 50 Ω the list stops at 5, while 1 MΩ adds the 10 to 100 ranges. VerticalRangeBuilder in
    // the base expert chooses from whichever list is written here.
    ranges.setCoerced({0.25, 0.5, 1, 2.5, 5});
  } else if (is(ohms, kOneMegaOhm)) {
    ranges.setCoerced({0.25, 0.5, 1, 2.5, 5, 10, 25, 50, 100});
  }
}

void allowedBandwidthsForImpedance(midt::CoercedReaderAccessor<double>& impedance,
                                   midt::CoercedWriterAccessor<DoubleList>& bandwidths) {
  const double ohms = impedance.getCoerced();
  if (is(ohms, kFiftyOhm)) {
    // The two lists share their lower three entries and differ only in the top one. That top entry
    // is the value defaultBandwidthForImpedance writes for the same impedance.
    bandwidths.setCoerced({2e7, 3e7, 1.5e8, 4e8});
  } else if (is(ohms, kOneMegaOhm)) {
    bandwidths.setCoerced({2e7, 3e7, 1.5e8, 3e8});
  }
}

void defaultBandwidthForImpedance(midt::CoercedReaderAccessor<double>& impedance,
                                  midt::CoercedWriterAccessor<double>& bandwidth) {
  const double ohms = impedance.getCoerced();
  if (is(ohms, kFiftyOhm)) {
    bandwidth.setCoerced(4e8);
  } else if (is(ohms, kOneMegaOhm)) {
    bandwidth.setCoerced(3e8);
  }
}

// Bound to the device's analog delay for bandwidth, so that delay is zero for every bandwidth.
void writeZeroValue(midt::CoercedWriterAccessor<double>& output) { output.setCoerced(0.0); }

void allowedClockTerminalsForSource(
    midt::CoercedReaderAccessor<ClockingTerminal>& source,
    midt::CoercedWriterAccessor<midt::types::ClockingTerminalVector>& allowed) {
  // Any source other than PxiClk, including NoSource, leaves NoSource as the only destination.
  if (source.getCoerced() == qvsdo::kClockingTerminalPxiClk) {
    allowed.setCoerced({qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalClkOut,
                        qvsdo::kClockingTerminalAux0ClkOut});
  } else {
    allowed.setCoerced({qvsdo::kClockingTerminalNoSource});
  }
}

// The base constructor builds the whole generic graph first. highPassFilter_ is then sized to the
// channel count before the body adds rules that reference its nodes.
MoonriseExpert::MoonriseExpert(qvsdo::ScopeSessionAttributes& attributes, MoonriseHardwareInterface& hardware,
                               rocout::RoCoSessionInterface* routing, const std::string& routingDeviceName,
                               int32_t frameworkSession)
    : ScopeExpert(attributes, &hardware, routing, routingDeviceName, frameworkSession, &auxPfiTerminalName),
      highPassFilter_(attributes.channelCount),
      moonriseHardware_(&hardware) {
  // A throw partway through, such as out_of_range from a channel lookup, would otherwise destroy
  // highPassFilter_ while builders in the base's roots still point at its nodes.
  try {
    for (uint32_t channel = 0; channel < attributes.channelCount; ++channel) addChannelRules(channel);
    addDeviceConstants();
  } catch (...) {
    deleteBuilders();
    throw;
  }
}

// The body runs before highPassFilter_ is destroyed, so no builder outlives the nodes it reads.
MoonriseExpert::~MoonriseExpert() { deleteBuilders(); }

void MoonriseExpert::deleteBuilders() {
  // Only the commit and verify roots are cleared, which are the two roots this class adds builders
  // to.
  commitRoot().deleteBuilders();
  verifyRoot().deleteBuilders();
}

void MoonriseExpert::addChannelRules(uint32_t index) {
  // at() throws std::out_of_range if the index is beyond any of the four per-channel groups.
  qvsdo::ChannelAttributeGroup& channel = *attributes().channels.at(index);
  qvsdo::ChannelCommitNodeGroup& settings = *commitSettings().channels.at(index);
  qvsdo::ChannelNodeGroup& vertices = *deviceVertices().channels.at(index);
  midt::IntermediateNode<double>& frequency = *highPassFilter_.frequencies.at(index);
  qvsdo::BuilderRoot& verify = verifyRoot();
  // Copied into the commit lambdas below together with the channel index. The lambdas therefore
  // depend on the hardware outliving the commit root's builders.
  MoonriseHardwareInterface* hardware = moonriseHardware_;

  // Feeds vertices.maximumOffset, the limit VerticalOffsetBuilder in the base expert applies to
  // the channel's offset.
  add<OffsetAdapter>(verify, settings.verticalRangeSetting, settings.impedanceSetting, vertices.maximumOffset,
                     &maximumOffsetForImpedance);
  add<ImpedanceListAdapter>(verify, settings.impedanceSetting, vertices.allowedVerticalRanges,
                            &allowedRangesForImpedance);
  // The base expert's VectorChoiceBuilder picks impedanceSetting from this list, and the rules
  // above read that setting.
  addConst<DoubleList>(verify, {kFiftyOhm, kOneMegaOhm}, vertices.allowedImpedances);
  add<ImpedanceListAdapter>(verify, settings.impedanceSetting, vertices.allowedBandwidths,
                            &allowedBandwidthsForImpedance);
  add<ImpedanceValueAdapter>(verify, settings.impedanceSetting, vertices.defaultBandwidth,
                             &defaultBandwidthForImpedance);
  // Picks the channel's filter frequency from the shared allowed list (0, 90 or 450) and writes it
  // to the per-channel intermediate node read by the commit action below.
  add<dsi::VectorChoiceBuilder<double>>(verify, channel.highPassFilterFrequency,
                                        highPassFilter_.allowedFrequencies, frequency);
  // On commit, the coerced frequency goes to the hardware for this channel index only.
  add<midt::UnaryActionBuilder<double>>(
      commitRoot(), [hardware, index](double hertz) { hardware->setHighPassFilter(index, hertz); },
      frequency);
  // Reads the user attribute directly; no verify rule coerces it first.
  add<midt::UnaryActionBuilder<bool>>(
      commitRoot(),
      [hardware, index](bool enable) { hardware->setInterleavingCorrectionEnabled(index, enable); },
      channel.interleavingOffsetCorrectionEnabled);
}

void MoonriseExpert::addDeviceConstants() {
  qvsdo::DeviceNodeGroup& d = deviceVertices();
  qvsdo::BuilderRoot& verify = verifyRoot();

  // The base expert's fpga clock rate and holdoff rules read this ratio together with the sample
  // clock rate.
  addConst<int32_t>(verify, 8, d.sampleClockToFpgaClockRatio);
  addConst<double>(verify, 1e9, d.onboardSampleClockRate);
  // The external clock range is pinned to a single point at the onboard rate.
  addConst<qvsdo::Interval>(verify, qvsdo::Interval{1e9, 1e9}, d.externalClockRateRange);
  add<ZeroAdapter>(verify, d.analogDelayForBandwidth, &writeZeroValue);
  addConst<double>(verify, 1.2372e-6, d.ioConnectorAnalogDelay);
  addConst<uint32_t>(verify, 39, d.triggerInterpolatorRearmTime);
  addConst<uint32_t>(verify, 57, d.minimumReferenceToReferenceHoldoffCycles);
  addConst<uint32_t>(verify, 5, d.lastPretriggerSampleToReadyForReferenceTime);
  addConst<uint32_t>(verify, 10, d.deadTimeBetweenRecords);
  addConst<double>(verify, 0.0, d.minimumStartToReferenceHoldoff);
  // The allowed destinations follow the resolved reference clock source, so the export choice made
  // later is checked against the source already chosen.
  add<ClockAdapter>(verify, d.referenceClockSource, d.allowedReferenceClockDestinations,
                    &allowedClockTerminalsForSource);
  addConst<midt::types::ClockingTerminalVector>(
      verify,
      {qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalPxiClk, qvsdo::kClockingTerminalAux0ClkIn,
       qvsdo::kClockingTerminalClkIn},
      d.allowedReferenceClockSources);
  addConst<midt::types::ClockingTerminalVector>(
      verify,
      {qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalInternalTimebase,
       qvsdo::kClockingTerminalClkIn, qvsdo::kClockingTerminalPxieDstarA},
      d.allowedSampleClockSources);
  addConst<midt::types::ClockingTerminalVector>(verify, {qvsdo::kClockingTerminalNoSource},
                                                d.allowedSampleClockDestinations);
  addConst<midt::types::TriggerCouplingVector>(
      verify, {qvsdo::kTriggerCouplingDc, qvsdo::kTriggerCouplingHfReject, qvsdo::kTriggerCouplingLfReject},
      d.allowedTriggerCouplings);
  // Fills the list that each channel's VectorChoiceBuilder above chooses from.
  addConst<DoubleList>(verify, {0.0, 90.0, 450.0}, highPassFilter_.allowedFrequencies);
}

}  // namespace qv7391API
