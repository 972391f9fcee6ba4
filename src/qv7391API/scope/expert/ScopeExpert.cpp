/*
 * Builds a scope session's dependency graph in three builder roots. The verify root coerces user
 * attributes into settings and device vertices, the commit root sends resolved settings to the
 * hardware, and the fetch root computes fetch parameters. The constructor rejects a null hardware
 * or routing pointer, adds the builders group by group, and then installs a clocking commit
 * builder as the commit root's first builder. commit() forces a full re-send and resets the device
 * when the sample clock is not locked, then commits exported terminals and imported routes before
 * resolving the commit root. Most rules are plain functions bound through an adapter chosen by
 * their parameter count, and a derived expert adds its own builders to the same roots.
 */
#include "expert/ScopeExpert.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dsi/builders/BandwidthBuilder.h"
#include "dsi/builders/VectorChoiceBuilder.h"
#include "dsi/builders/VerticalOffsetBuilder.h"
#include "dsi/builders/VerticalRangeBuilder.h"
#include "expert/ExpertRules.h"
#include "expert/ScopeSessionAttributes.h"
#include "hardware/HardwareInterface.h"
#include "midt/Serializer.h"
#include "midt/builders/DefaultEnforcerBuilder.h"
#include "midt/builders/FunctionBuilders.h"
#include "qvsdo/builders/ActualRangeBuilder.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/ClockingBuilders.h"
#include "qvsdo/builders/CommitBuilders.h"
#include "qvsdo/builders/FetchBuilders.h"
#include "qvsdo/builders/FunctionUtilities.h"
#include "qvsdo/builders/GreaterThanZeroBuilder.h"
#include "qvsdo/builders/HoldoffBuilder.h"
#include "qvsdo/builders/HorizontalBuilders.h"
#include "qvsdo/builders/MemoryVerificationBuilder.h"
#include "qvsdo/builders/MtickBuilder.h"
#include "qvsdo/builders/MuxBuilder.h"
#include "qvsdo/builders/TriggerBuilders.h"
#include "qvsdo/builders/Utilities.h"
#include "qvsdo/builders/VerticalRules.h"

namespace qvsdo {

namespace {

// Passed as the code argument to each DefaultEnforcerBuilder that enforceDefault adds.
constexpr int32_t kDefaultEnforcerCode = static_cast<int32_t>(0xBFFA0010);

// Used in the member initializer list, so a null pointer ends construction with
// std::invalid_argument carrying the given text instead of being stored.
template <class T>
T* required(T* pointer, const char* what) {
  if (pointer == nullptr) throw std::invalid_argument(what);
  return pointer;
}

// Maps a rule's function type to the BuilderAdapterN whose N is its parameter count, from 1 to 6.
// A rule with more parameters has no specialization and does not compile.
template <class F>
struct AdapterOf;
template <class A1>
struct AdapterOf<void(A1&)> {
  using type = BuilderAdapter1<void(A1&)>;
};
template <class A1, class A2>
struct AdapterOf<void(A1&, A2&)> {
  using type = BuilderAdapter2<void(A1&, A2&)>;
};
template <class A1, class A2, class A3>
struct AdapterOf<void(A1&, A2&, A3&)> {
  using type = BuilderAdapter3<void(A1&, A2&, A3&)>;
};
template <class A1, class A2, class A3, class A4>
struct AdapterOf<void(A1&, A2&, A3&, A4&)> {
  using type = BuilderAdapter4<void(A1&, A2&, A3&, A4&)>;
};
template <class A1, class A2, class A3, class A4, class A5>
struct AdapterOf<void(A1&, A2&, A3&, A4&, A5&)> {
  using type = BuilderAdapter5<void(A1&, A2&, A3&, A4&, A5&)>;
};
template <class A1, class A2, class A3, class A4, class A5, class A6>
struct AdapterOf<void(A1&, A2&, A3&, A4&, A5&, A6&)> {
  using type = BuilderAdapter6<void(A1&, A2&, A3&, A4&, A5&, A6&)>;
};

// Builds the builder below the root's vertex and hands it to the root at once.
template <class B, class... Args>
void add(BuilderRoot& root, Args&&... args) {
  root.addBuilder(std::make_unique<B>(&root.vertex(), std::forward<Args>(args)...));
}

// A rule bound into the adapter of its arity; the recruiters follow the rule's parameters.
template <class... A, class... R>
void adapt(BuilderRoot& root, void (*rule)(A&...), R&... recruiters) {
  // A... is deduced from the rule's reference parameters. The recruiters must come in the same
  // order as those parameters and are passed before the rule pointer. For example, adapt(root,
  // &reciprocal, rate, period) yields a BuilderAdapter2.
  add<typename AdapterOf<void(A & ...)>::type>(root, recruiters..., rule);
}

template <class T>
void enforceDefault(BuilderRoot& root, midt::DesiredReaderAttributeRecruiterInterface<T>& attribute) {
  // Every enforcer gets the same code, kDefaultEnforcerCode.
  add<midt::DefaultEnforcerBuilder<T>>(root, attribute, kDefaultEnforcerCode);
}

template <class T>
void copy(BuilderRoot& root, midt::CoercedReaderRecruiterInterface<T>& input,
          midt::CoercedWriterRecruiterInterface<T>& output) {
  // Passes the coerced input through copyValue<T> unchanged; it is used where a value must appear
  // under a second node.
  add<midt::UnaryFunctionBuilder<T, T>>(root, &copyValue<T>, input, output);
}

// Returns one pointer per channel in channel order, so position i is channel i. The pointers point
// into the session attributes and last only as long as those do.
template <class Member>
std::vector<midt::CoercedReaderRecruiterInterface<bool>*> perChannel(ScopeSessionAttributes& attributes,
                                                                     Member member) {
  std::vector<midt::CoercedReaderRecruiterInterface<bool>*> readers;
  readers.reserve(attributes.channels.size());
  for (auto& channel : attributes.channels) readers.push_back(&((*channel).*member));
  return readers;
}

// Same ordering as perChannel but over device vertices. MuxBuilder then indexes the result by the
// analog trigger channel.
template <class T, class Member>
std::vector<midt::CoercedReaderRecruiterInterface<T>*> perChannelVertex(DeviceNodeGroup& device,
                                                                        Member member) {
  std::vector<midt::CoercedReaderRecruiterInterface<T>*> readers;
  readers.reserve(device.channels.size());
  for (auto& channel : device.channels) readers.push_back(&((*channel).*member));
  return readers;
}

}  // namespace

// exportedTerminals_ receives verifyRoot_'s vertex in its initializer, so verifyRoot_ must be
// declared, and therefore constructed, before it. terminalAlias goes to both the imported routes
// and the exported terminals.
ScopeExpert::ScopeExpert(ScopeSessionAttributes& attributes, HardwareInterface* hardware,
                         rocout::RoCoSessionInterface* routing, const std::string& routingDeviceName,
                         int32_t frameworkSession, const TerminalAlias& terminalAlias)
    : attributes_(&attributes),
      commitSettings_(attributes.channelCount),
      deviceVertices_(attributes.channelCount),
      hardware_(required(hardware, "the scope expert needs a hardware interface")),
      routing_(required(routing, "the scope expert needs a routing session")),
      importedRoutes_(*routing_, routingDeviceName, terminalAlias),
      verifyRoot_("Verify Root Node"),
      exportedTerminals_(attributes.exportedTerminals, &verifyRoot_.vertex(), *routing_, routingDeviceName,
                         terminalAlias),
      commitRoot_("Commit Root Node"),
      fetchRoot_("Fetch Root Node"),
      frameworkSession_(frameworkSession) {
  // Channel builders are added first, so the device-wide builders that follow can read per-channel
  // vertices, such as the trigger muxes over nominalUserRange.
  for (uint32_t channel = 0; channel < attributes.channelCount; ++channel) addChannelBuilders(channel);
  addDeviceDefaultEnforcers();
  addHorizontalTimingBuilders();
  addTriggerBuilders();
  addFetchBuilders();
  addClockingBuilders();
  addSynchronizationBuilders(routingDeviceName);

  RecordsNodeGroup& records = commitSettings_.records;
  // Installed apart from the builders list; invalidate() collects it explicitly next to that list.
  // It reads the resolved clock sources and the reference and sample clock rates.
  commitRoot_.setFirstBuilder(std::make_unique<ClockingCommitBuilder>(
      &commitRoot_.vertex(), *hardware_, deviceVertices_.referenceClockSource, records.referenceClockRate,
      deviceVertices_.sampleClockSource, records.sampleClockRate));
}

ScopeExpert::~ScopeExpert() = default;

void ScopeExpert::invalidate() {
  // Marking the root alone would leave its builders resolved, and the next commit would send
  // only what changed to a board that may have lost everything.
  std::vector<midt::BuilderInterface*> builders{commitRoot_.firstBuilder()};
  // Collects the first builder and every added builder into one list so a single loop can mark
  // them all.
  for (const auto& builder : commitRoot_.builders()) builders.push_back(builder.get());
  for (midt::BuilderInterface* builder : builders) {
    // Builders that are not a BuilderBase fail the dynamic_cast and are left unmarked.
    if (auto* base = dynamic_cast<midt::BuilderBase*>(builder)) base->getDependency()->markResolveRequired();
  }
  commitRoot_.markResolveRequired();
  // Imported routes and exported terminals are released here so the next commit() commits them
  // again instead of assuming they still exist.
  for (ImportedRoute* route : importedRoutes_.routes()) route->release();
  for (DestinationRouteNode* node : exportedTerminals_.nodes()) node->releaseAll();
}

void ScopeExpert::commit() {
  // An unlocked sample clock triggers invalidate() before the reset, so the commit root resolves
  // every builder afterwards rather than only changed ones.
  if (!hardware_->isSampleClockLocked()) {
    invalidate();
    hardware_->resetDevice();
  }
  // Routing is committed before commitRoot_.resolve(), so the hardware commits run after the route
  // commits.
  exportedTerminals_.commit();
  for (ImportedRoute* route : importedRoutes_.routes()) route->commit();
  commitRoot_.resolve();
}

// Resolves only the fetch root and returns a reference into commitSettings_. Each later call
// overwrites the same object, so callers see the newest values through an older reference.
const FetchParameters& ScopeExpert::resolveFetchParameters() {
  fetchRoot_.resolve();
  return commitSettings_.fetchParameters;
}

std::string ScopeExpert::serializeDependencyTree() {
  // After the first call the cached text is returned without serializing again, so builders added
  // later do not appear. If serialization produced empty text, every call would serialize again.
  if (!graphText_.empty()) return graphText_;
  midt::SerializerNaming naming;
  // Identifiers arrive unsigned; negative ones print with their sign.
  naming.attributeName = [](uint32_t id) { return int32ToText(static_cast<int32_t>(id)); };
  midt::Serializer serializer(std::move(naming));
  // The roots are serialized into one document in a fixed order: verify, commit, fetch.
  verifyRoot_.vertex().serialize(serializer);
  commitRoot_.vertex().serialize(serializer);
  fetchRoot_.vertex().serialize(serializer);
  graphText_ = serializer.document();
  return graphText_;
}

void ScopeExpert::addChannelBuilders(uint32_t index) {
  ChannelAttributeGroup& channel = *attributes_->channels.at(index);
  ChannelCommitNodeGroup& settings = *commitSettings_.channels.at(index);
  // All three lookups use at(), so a channel index beyond any group throws std::out_of_range.
  ChannelNodeGroup& vertices = *deviceVertices_.channels.at(index);

  ScopeSessionAttributes& a = *attributes_;
  ChannelScalingNodeGroup& scaling = *commitSettings_.fetch.channelScaling.at(index);

  // Probe attenuation must be greater than zero before the range and offset builders below read
  // vertices.probeAttenuation.
  adapt(verifyRoot_, &requireGreaterThanZero, channel.probeAttenuation, vertices.probeAttenuation);
  // The allowed ranges come from the derived expert's impedance rules, so the range setting
  // depends on the coerced impedance.
  add<dsi::VerticalRangeBuilder>(verifyRoot_, channel.verticalRange, vertices.allowedVerticalRanges,
                                 vertices.probeAttenuation, settings.verticalRangeSetting);
  // The offset is limited by vertices.maximumOffset, which the derived expert computes from the
  // coerced range and impedance.
  add<dsi::VerticalOffsetBuilder>(verifyRoot_, channel.verticalOffset, vertices.probeAttenuation,
                                  vertices.maximumOffset, settings.verticalOffsetSetting);
  // This commit builder receives the whole per-channel settings group rather than single nodes.
  add<ChannelCommitBuilder>(commitRoot_, index, *hardware_, settings);
  // The bandwidth builder coerces the user's maximum input frequency in place against the allowed
  // list and default. The copy on the next line then carries the coerced value into
  // bandwidthSetting.
  add<dsi::BandwidthBuilder>(verifyRoot_, channel.maxInputFrequency, vertices.allowedBandwidths,
                             vertices.defaultBandwidth);
  copy<double>(verifyRoot_, channel.maxInputFrequency, settings.bandwidthSetting);
  add<dsi::VectorChoiceBuilder<VerticalCoupling>>(verifyRoot_, channel.verticalCoupling,
                                                  allowedValues_.allowedCouplings, settings.couplingSetting);
  add<dsi::VectorChoiceBuilder<double>>(verifyRoot_, channel.inputImpedance, vertices.allowedImpedances,
                                        settings.impedanceSetting);
  // nominalRange is built from the coerced settings, while nominalUserRange below is built from
  // the raw user range and offset. The trigger muxes select from nominalUserRange.
  add<midt::BinaryFunctionBuilder<double, double, Interval>>(
      verifyRoot_, &intervalFromRangeAndOffset, settings.verticalRangeSetting, settings.verticalOffsetSetting,
      vertices.nominalRange);
  add<midt::BinaryFunctionBuilder<double, double, Interval>>(verifyRoot_, &intervalFromRangeAndOffset,
                                                             channel.verticalRange, channel.verticalOffset,
                                                             vertices.nominalUserRange);
  add<ActualRangeBuilder>(verifyRoot_, index, *hardware_, settings, vertices.probeAttenuation,
                          vertices.actualRange);
  // The same function runs in both roots. At fetch time it uses bitsInFetch, which depends on the
  // fetch data type. At verify time it uses binarySampleWidth and writes the user-visible binary
  // gain and offset.
  adapt(fetchRoot_, &offsetAndLsbFromRange, vertices.actualRange, deviceVertices_.bitsInFetch, scaling.gain,
        scaling.offset);
  adapt(verifyRoot_, &offsetAndLsbFromRange, vertices.actualRange, a.acquisition.binarySampleWidth,
        channel.binaryGain, channel.binaryOffset);
  adapt(verifyRoot_, &gainAndOffsetFromRanges, vertices.actualRange, vertices.nominalUserRange,
        a.acquisition.binarySampleWidth, channel.rangeGain, channel.rangeCentreOffset);
  // highResolution drives both the digital correction setting and, through selectResolutionBits,
  // the datapath resolution that the trigger mux reads.
  copy<bool>(verifyRoot_, channel.highResolution, settings.digitalCorrectionEnabled);
  adapt(verifyRoot_, &selectResolutionBits, channel.highResolution, vertices.datapathResolution);
  copy<double>(verifyRoot_, channel.digitalRangeAdjust, settings.digitalRangeAdjust);
  // These attributes get only a default enforcer; no other builder added here reads them.
  enforceDefault<bool>(verifyRoot_, channel.tisEnabled);
  enforceDefault<bool>(verifyRoot_, channel.ddcEnabled);
  enforceDefault<ChannelTerminalConfiguration>(verifyRoot_, channel.terminalConfiguration);
  enforceDefault<bool>(verifyRoot_, channel.ditherEnabled);
  enforceDefault<bool>(verifyRoot_, channel.bandpassFilterEnabled);
  enforceDefault<double>(verifyRoot_, channel.accessoryGain);
  enforceDefault<double>(verifyRoot_, channel.accessoryOffset);
}

void ScopeExpert::addDeviceDefaultEnforcers() {
  ScopeSessionAttributes& a = *attributes_;
  // Each of these device-wide attributes is covered only by a default enforcer.
  enforceDefault<int32_t>(verifyRoot_, a.acquisition.binarySampleWidth);
  enforceDefault<double>(verifyRoot_, a.device.maximumBandwidth);
  enforceDefault<int32_t>(verifyRoot_, a.device.preferredPacketSize);
  enforceDefault<bool>(verifyRoot_, a.horizontal.flag1150119);
  enforceDefault<bool>(verifyRoot_, a.device.flag1150355);
}

void ScopeExpert::addHorizontalTimingBuilders() {
  ScopeSessionAttributes& a = *attributes_;
  DeviceNodeGroup& d = deviceVertices_;
  RecordsNodeGroup& records = commitSettings_.records;
  TriggerNodeGroup& trigger = commitSettings_.trigger;
  ChannelMaskNodeGroup& mask = commitSettings_.channelMask;
  HardwareInterface* hardware = hardware_;

  // The export terminal is taken from allowedSampleClockDestinations, which the derived expert
  // supplies.
  adapt(verifyRoot_, &resolveClockingTerminal, d.allowedSampleClockDestinations,
        a.clocking.exportedSampleClockTerminal, d.sampleClockExportTerminal);
  adapt(verifyRoot_, &isAnalogTriggerType, a.horizontal.enableTdc, trigger.triggerType,
        trigger.highResolutionTrigger);
  adapt(verifyRoot_, &referencePositionRange, a.horizontal.referencePosition);
  // Splits the actual record length by reference position into the pre- and posttrigger counts
  // read by the next three rules.
  adapt(verifyRoot_, &splitRecordByReferencePercent, a.horizontal.referencePosition,
        a.horizontal.actualRecordLength, d.pretriggerSamples, d.posttriggerSamples);
  adapt(verifyRoot_, &reciprocal, records.sampleClockRate, a.horizontal.sampleClockPeriod);
  copy<uint64_t>(verifyRoot_, d.pretriggerSamples, records.pretriggerSamples);
  // The posttrigger count is adjusted with the residual delay written by splitTriggerDelay below,
  // while the pretrigger count is copied unchanged.
  adapt(verifyRoot_, &posttriggerSamplesWithResidualDelay, d.posttriggerSamples,
        a.horizontal.actualSampleRate, commitSettings_.fetch.residualDelay, records.posttriggerSamples);
  // Reads the same per-channel channelEnabled flags as EnabledChannelMask in addTriggerBuilders;
  // one builder writes the count, the other the set.
  add<NumberOfEnabledChannels>(verifyRoot_, perChannel(a, &ChannelAttributeGroup::channelEnabled),
                               mask.enabledChannels);
  // Writes minimumReferenceToReferenceHoldoffTime, the minimum the first HoldoffBuilder below
  // enforces.
  adapt(verifyRoot_, &recordDuration, trigger.highResolutionTrigger, records.fpgaClockRate,
        d.triggerInterpolatorRearmTime, d.minimumReferenceToReferenceHoldoffCycles,
        d.minimumReferenceToReferenceHoldoffTime);
  // Both holdoffs use the same HoldoffBuilder type with their own minimum and user attribute. The
  // results feed the trigger holdoff commit in addSynchronizationBuilders.
  add<HoldoffBuilder<uint64_t, 64>>(verifyRoot_, d.minimumReferenceToReferenceHoldoffTime,
                                    records.sampleClockRate, d.sampleClockToFpgaClockRatio,
                                    a.trigger.triggerHoldoff, records.referenceToReferenceHoldoff);
  add<HoldoffBuilder<uint64_t, 64>>(verifyRoot_, d.minimumStartToReferenceHoldoff, records.sampleClockRate,
                                    d.sampleClockToFpgaClockRatio, a.trigger.startToRefTriggerHoldoff,
                                    records.startToReferenceHoldoff);
  enforceDefault<double>(verifyRoot_, a.trigger.endOfRecordToAdvanceHoldoff);
  // The user delay is split into a whole count written to trigger.triggerDelay and a residual
  // written to fetch.residualDelay. The next rule combines them back into the fetch trigger delay.
  adapt(verifyRoot_, &splitTriggerDelay, a.trigger.triggerDelay, trigger.triggerDelay, records.fpgaClockRate,
        commitSettings_.fetch.residualDelay);
  adapt(verifyRoot_, &appliedTriggerDelay, trigger.triggerDelay, records.fpgaClockRate,
        commitSettings_.fetch.residualDelay, commitSettings_.fetch.triggerDelay);
  // Only the whole count reaches the hardware; the residual is handled through the posttrigger and
  // fetch values.
  add<midt::UnaryActionBuilder<uint64_t>>(
      commitRoot_, [hardware](uint64_t clocks) { hardware->commitTriggerDelay(clocks); },
      trigger.triggerDelay);
  // Converts the constant long and short auto-trigger wait times to fpga clock counts.
  adapt(verifyRoot_, &secondsToClockCounts, records.fpgaClockRate, allowedValues_.autoTriggerLongWaitTime,
        allowedValues_.autoTriggerShortWaitTime, trigger.autoTriggerLongWaitTime,
        trigger.autoTriggerShortWaitTime);
  adapt(verifyRoot_, &checkRecordCountForTriggerModifier, a.trigger.triggerModifier,
        a.horizontal.numberOfRecords);
  // Reads recordPadding and enabledChannelSet, which are written by synchronization and trigger
  // builders added later in the constructor, so the order in which builders are added does not
  // limit what they read.
  add<RecordsCommitBuilder>(commitRoot_, *hardware_, records.numberOfRecords, records.pretriggerSamples,
                            records.posttriggerSamples, a.horizontal.enableRecordsBeyondMemory,
                            mask.enabledChannelSet, d.recordPadding);
  add<ReferenceTriggerCommitBuilder>(commitRoot_, *hardware_, trigger);
  add<midt::UnaryActionBuilder<CalSignal>>(
      commitRoot_, [hardware](CalSignal signal) { hardware->commitCalSignal(signal); }, a.device.calSignal);
  // The interleave factor is read by the memory verification builder and by
  // MtickRefToRefHoldoffBuilder.
  adapt(verifyRoot_, &roundUpToPowerOfTwo, mask.enabledChannels, mask.interleaveFactor);
}

void ScopeExpert::addTriggerBuilders() {
  ScopeSessionAttributes& a = *attributes_;
  TriggerAttributeGroup& t = a.trigger;
  DeviceNodeGroup& d = deviceVertices_;
  TriggerNodeGroup& trigger = commitSettings_.trigger;
  ConstantNodeGroup& allowed = allowedValues_;

  // The coerced trigger type drives slope, window mode, allowed sources, the digital source route
  // and every level check below.
  add<dsi::VectorChoiceBuilder<TriggerType>>(verifyRoot_, t.triggerType, allowed.allowedTriggerTypes,
                                             trigger.triggerType);
  add<TriggerSlopeBuilder>(verifyRoot_, t.triggerSlope, trigger.triggerType, trigger.triggerSlope);
  add<TriggerWindowModeBuilder>(verifyRoot_, t.triggerWindowMode, trigger.triggerType, trigger.windowMode);
  add<dsi::VectorChoiceBuilder<TriggerCoupling>>(verifyRoot_, t.triggerCoupling, d.allowedTriggerCouplings,
                                                 trigger.triggerCoupling);
  add<dsi::VectorChoiceBuilder<TriggerModifier>>(verifyRoot_, t.triggerModifier,
                                                 allowed.allowedTriggerModifiers, trigger.autoTrigger);
  // Input and output are the same attribute, so the value is coerced in place against the allowed
  // list.
  add<dsi::VectorChoiceBuilder<CalSignal>>(verifyRoot_, a.device.calSignal, allowed.allowedCalSignals,
                                           a.device.calSignal);
  add<dsi::VectorChoiceBuilder<AcquisitionType>>(verifyRoot_, a.acquisition.acquisitionType,
                                                 allowed.allowedAcquisitionTypes,
                                                 a.acquisition.acquisitionType);
  // The allowed sources depend on the channel count and trigger type. The choice on the next line
  // is made only from that list.
  add<AllowedTriggerSourcesBuilder>(verifyRoot_, a.channelCount, t.triggerType, d.allowedTriggerSources);
  add<dsi::VectorChoiceBuilder<std::string>>(verifyRoot_, t.triggerSource, d.allowedTriggerSources,
                                             trigger.triggerSource);
  // Writes the reference trigger's imported route source, which commit() commits before the commit
  // root resolves.
  adapt(verifyRoot_, &digitalTriggerSourceName, trigger.triggerSource, trigger.triggerType,
        importedRoutes_.referenceTrigger.sourceRoute);
  enforceDefault<std::string>(verifyRoot_, a.device.powerOutputTerminal);
  adapt(verifyRoot_, &checkWindowTriggerLevels, t.triggerType, t.triggerWindowLowLevel,
        t.triggerWindowHighLevel);
  // The parsed channel index selects one channel's vertices in each of the three muxes below.
  adapt(verifyRoot_, &parseChannelNumber, trigger.triggerSource, trigger.analogTriggerChannel);
  add<MuxBuilder<Interval>>(verifyRoot_, trigger.analogTriggerChannel,
                            perChannelVertex<Interval>(d, &ChannelNodeGroup::nominalUserRange),
                            trigger.triggerChannelNominalRange);
  add<MuxBuilder<Interval>>(verifyRoot_, trigger.analogTriggerChannel,
                            perChannelVertex<Interval>(d, &ChannelNodeGroup::actualRange),
                            trigger.triggerChannelActualRange);
  add<MuxBuilder<uint32_t>>(verifyRoot_, trigger.analogTriggerChannel,
                            perChannelVertex<uint32_t>(d, &ChannelNodeGroup::datapathResolution),
                            d.triggerLevelResolution);
  // Each level rule receives the trigger type, so all of them are added and each decides from the
  // type whether it applies.
  adapt(verifyRoot_, &edgeTriggerLevelRange, t.triggerType, trigger.triggerChannelNominalRange,
        t.triggerLevel);
  adapt(verifyRoot_, &hysteresisTriggerLevelLimits, t.triggerType, trigger.triggerChannelNominalRange,
        t.triggerLevel);
  // The same window rule checks the low and high levels separately, each against the selected
  // channel's nominal range.
  adapt(verifyRoot_, &windowTriggerLevelRange, t.triggerType, trigger.triggerChannelNominalRange,
        t.triggerWindowLowLevel);
  adapt(verifyRoot_, &windowTriggerLevelRange, t.triggerType, trigger.triggerChannelNominalRange,
        t.triggerWindowHighLevel);
  adapt(verifyRoot_, &hysteresisTriggerLevelRange, t.triggerType, t.triggerSlope,
        trigger.triggerChannelNominalRange, t.triggerLevel, t.triggerHysteresis);
  adapt(verifyRoot_, &coerceTriggerHysteresis, t.triggerType, trigger.triggerChannelNominalRange,
        t.triggerHysteresis, d.triggerHysteresis);
  // Chooses between the user's override and the device-computed level that
  // AnalogTriggerLevelBuilder writes further down.
  adapt(verifyRoot_, &userValueOrDefault, t.lowThresholdOverride, d.triggerLowLevel, trigger.triggerLowLevel);
  adapt(verifyRoot_, &userValueOrDefault, t.highThresholdOverride, d.triggerHighLevel,
        trigger.triggerHighLevel);
  // Reads the whole trigger attribute group plus the coerced hysteresis, actual range and level
  // resolution of the selected channel.
  add<AnalogTriggerLevelBuilder>(verifyRoot_, t, d.triggerHysteresis, trigger.triggerChannelActualRange,
                                 d.triggerLevelResolution, d.triggerLowLevel, d.triggerHighLevel);
  add<EnabledChannelMask>(verifyRoot_, perChannel(a, &ChannelAttributeGroup::channelEnabled),
                          commitSettings_.channelMask.enabledChannelSet);
}

void ScopeExpert::addFetchBuilders() {
  ScopeSessionAttributes& a = *attributes_;
  FetchAttributeGroup& f = a.fetch;
  FetchNodeGroup& fetch = commitSettings_.fetch;
  DeviceNodeGroup& d = deviceVertices_;
  HardwareInterface* hardware = hardware_;

  // Fetch rules sit on the fetch root, so they resolve only when resolveFetchParameters() runs,
  // not on commit.
  add<dsi::VectorChoiceBuilder<FetchRelativeTo>>(fetchRoot_, f.relativeTo,
                                                 allowedValues_.allowedFetchRelativeTo, fetch.relativeTo);
  enforceDefault<FetchRecordMode>(fetchRoot_, f.recordMode);
  add<dsi::VectorChoiceBuilder<FetchDataType>>(fetchRoot_, f.dataType, allowedValues_.allowedFetchDataTypes,
                                               fetch.dataType);
  // bitsInFetch feeds the per-channel fetch scaling added in addChannelBuilders.
  adapt(fetchRoot_, &fetchDataTypeBits, f.dataType, d.bitsInFetch);
  // The requested record range is resolved against the number of records committed for
  // acquisition.
  adapt(fetchRoot_, &resolveFetchRecordRange, f.recordNumber, f.numberOfRecords,
        commitSettings_.records.numberOfRecords, fetch.firstRecord, fetch.numberOfRecords);
  adapt(fetchRoot_, &resolveFetchNumberOfSamples, f.numberOfSamples, a.horizontal.actualRecordLength,
        fetch.numberOfSamples);
  copy<int64_t>(fetchRoot_, f.offset, fetch.offset);
  add<EnabledChannelMask>(fetchRoot_, perChannel(a, &ChannelAttributeGroup::fetchChannel), fetch.channelSet);
  add<NumberOfEnabledChannels>(fetchRoot_, perChannel(a, &ChannelAttributeGroup::fetchChannel),
                               fetch.numberOfChannels);
  // The FIFO depth is a hardware setting, so it is computed on the verify root and committed on
  // the next line, unlike the fetch-root rules around it. The DMA timeout also reads it.
  adapt(verifyRoot_, &dataTransferBlockSizeInBytes, a.acquisition.dataTransferBlockSize,
        a.acquisition.binarySampleWidth, d.fetchFifoDepth);
  add<midt::UnaryActionBuilder<uint32_t>>(
      commitRoot_, [hardware](uint32_t bytes) { hardware->commitFetchFifoDepth(bytes); }, d.fetchFifoDepth);
  // The waveform count is derived from the resolved record count and fetch channel count.
  adapt(fetchRoot_, &multiplyCounts, fetch.numberOfRecords, fetch.numberOfChannels, f.numberOfWaveforms);
  copy<double>(fetchRoot_, a.horizontal.actualSampleRate, fetch.decimatedSampleRate);
  copy<double>(fetchRoot_, commitSettings_.records.sampleClockRate, fetch.timestampClockFrequency);
  enforceDefault<bool>(fetchRoot_, f.interleavedData);
  enforceDefault<bool>(fetchRoot_, f.interleavedIqData);
}

void ScopeExpert::addClockingBuilders() {
  ScopeSessionAttributes& a = *attributes_;
  DeviceNodeGroup& d = deviceVertices_;
  RecordsNodeGroup& records = commitSettings_.records;
  HardwareInterface* hardware = hardware_;
  // One default slope is shared by the start, advance and arm reference trigger commits.
  auto& slope = allowedValues_.defaultTriggerSlope;
  using TriggerCommit = midt::BinaryActionBuilder<TriggerType, TriggerSlope>;

  // The resolved reference clock source is read by the clocking commit builder, the rate rule, the
  // export destinations and the sample clock offset commit.
  adapt(verifyRoot_, &resolveClockingTerminal, d.allowedReferenceClockSources,
        a.clocking.referenceClockSource, d.referenceClockSource);
  add<midt::UnaryFunctionBuilder<ClockingTerminal, bool>>(verifyRoot_, &isNoSource, d.referenceClockSource,
                                                          a.internalTiming.referenceClockSourceFlag);
  add<midt::UnaryFunctionBuilder<uint32_t, int32_t>>(verifyRoot_, &dmaTimeoutForFifoDepth, d.fetchFifoDepth,
                                                     commitSettings_.fetch.transferTimeout);
  adapt(verifyRoot_, &referenceClockRateForSource, d.referenceClockSource, a.clocking.referenceClockRate,
        records.referenceClockRate);
  adapt(verifyRoot_, &resolveClockingTerminal, d.allowedSampleClockSources,
        a.clocking.sampleClockTimebaseSource, d.sampleClockSource);
  add<MemoryVerificationBuilder>(verifyRoot_, *hardware_, a.horizontal, records.numberOfRecords,
                                 records.pretriggerSamples, commitSettings_.channelMask.interleaveFactor,
                                 a.horizontal.enableRecordsBeyondMemory, d.recordPadding,
                                 d.mtickPretriggerSamples, d.mtickPosttriggerSamples);
  // Each trigger type comes from its source name through triggerTypeFromSourceName added below.
  add<TriggerCommit>(
      commitRoot_, [hardware](TriggerType type, TriggerSlope s) { hardware->commitStartTrigger(type, s); },
      d.startTriggerType, slope);
  add<TriggerCommit>(
      commitRoot_, [hardware](TriggerType type, TriggerSlope s) { hardware->commitAdvanceTrigger(type, s); },
      d.advanceTriggerType, slope);
  add<TriggerCommit>(
      commitRoot_,
      [hardware](TriggerType type, TriggerSlope s) { hardware->commitArmReferenceTrigger(type, s); },
      d.armReferenceTriggerType, slope);
  // Each of the three trigger sources yields both a trigger type and its imported route's source;
  // the route source also depends on that type.
  adapt(verifyRoot_, &triggerTypeFromSourceName, a.startTriggerSource.startTriggerSource, d.startTriggerType);
  adapt(verifyRoot_, &digitalTriggerSourceName, a.startTriggerSource.startTriggerSource, d.startTriggerType,
        importedRoutes_.startTrigger.sourceRoute);
  adapt(verifyRoot_, &triggerTypeFromSourceName, a.trigger.advanceTriggerSource, d.advanceTriggerType);
  adapt(verifyRoot_, &digitalTriggerSourceName, a.trigger.advanceTriggerSource, d.advanceTriggerType,
        importedRoutes_.advanceTrigger.sourceRoute);
  adapt(verifyRoot_, &triggerTypeFromSourceName, a.trigger.armReferenceTriggerSource,
        d.armReferenceTriggerType);
  adapt(verifyRoot_, &digitalTriggerSourceName, a.trigger.armReferenceTriggerSource,
        d.armReferenceTriggerType, importedRoutes_.armTrigger.sourceRoute);
  adapt(verifyRoot_, &sampleClockOffsetRange, d.onboardSampleClockRate,
        a.sampleClockOffset.absoluteSampleClockOffset,
        commitSettings_.synchronization.absoluteSampleClockOffset);
  adapt(verifyRoot_, &resolveHorizontalTiming, a.horizontal.minSampleRate, a.horizontal.minNumberOfPoints,
        a.horizontal.timePerRecord, d.userRequestedSampleRate);
  // externalSampleClockInUse drives the decimation and rate muxes, the record length scaling and
  // the external clock checks that follow.
  add<midt::UnaryFunctionBuilder<ClockingTerminal, bool>>(verifyRoot_, &isNotNoSource, d.sampleClockSource,
                                                          d.externalSampleClockInUse);
  add<midt::UnaryFunctionBuilder<bool, bool>>(verifyRoot_, &negate, d.externalSampleClockInUse,
                                              a.internalTiming.externalSampleClockFlagA);
  add<midt::UnaryFunctionBuilder<bool, bool>>(verifyRoot_, &negate, d.externalSampleClockInUse,
                                              a.internalTiming.externalSampleClockFlagB);
  // The same check is applied twice with different pairs: reference source against sample source,
  // then sample source against the reference export terminal.
  adapt(verifyRoot_, &checkRefClockSourceGivenSampleClockSource, d.referenceClockSource, d.sampleClockSource);
  adapt(verifyRoot_, &checkRefClockSourceGivenSampleClockSource, d.sampleClockSource,
        d.referenceClockExportTerminal);
  adapt(verifyRoot_, &decimationForMinSampleRate, d.userRequestedSampleRate,
        allowedValues_.maximumAllowableDecimation, d.externalSampleClockInUse, d.onboardSampleClockRate,
        d.internalDecimationFactor);
  // Selects, depending on externalSampleClockInUse, between the internally computed decimation and
  // the user divisor, and between the onboard rate and the user timebase rate.
  add<BooleanMuxBuilder<int32_t>>(verifyRoot_, d.externalSampleClockInUse, d.internalDecimationFactor,
                                  a.clocking.sampleClockTimebaseDivisor, records.decimationFactor);
  add<BooleanMuxBuilder<double>>(verifyRoot_, d.externalSampleClockInUse, d.onboardSampleClockRate,
                                 a.clocking.sampleClockTimebaseRate, records.sampleClockRate);
  // The fpga clock rate is derived from the sample clock rate and the device's sample-to-fpga
  // ratio. Trigger delay, holdoff and mtick rules all read it.
  adapt(verifyRoot_, &divideRateByDivisor, records.sampleClockRate, d.sampleClockToFpgaClockRatio,
        records.fpgaClockRate);
  adapt(verifyRoot_, &divideRateByDivisor, records.sampleClockRate, records.decimationFactor,
        a.horizontal.actualSampleRate);
  adapt(verifyRoot_, &scaleRecordLengthToRate, d.externalSampleClockInUse, d.userRequestedSampleRate,
        a.horizontal.actualSampleRate, a.horizontal.minNumberOfPoints, a.horizontal.actualRecordLength);
  // Checks the user timebase rate against the device's external clock range when an external clock
  // is in use.
  adapt(verifyRoot_, &externalClockRateRange, d.externalSampleClockInUse, d.sampleClockSource,
        d.onboardSampleClockRate, d.externalClockRateRange, a.clocking.sampleClockTimebaseRate);
  adapt(verifyRoot_, &requireUnitValue, d.externalSampleClockInUse, a.clocking.sampleClockTimebaseMultiplier);
  adapt(verifyRoot_, &checkDivisorRange, d.externalSampleClockInUse,
        allowedValues_.maximumAllowableDecimation, a.clocking.sampleClockTimebaseDivisor);
  // The sync pulse route source is either the user's clock sync pulse source or the internal
  // alternate source, chosen by useAlternateSyncPulseSource.
  add<BooleanMuxBuilder<std::string>>(
      verifyRoot_, a.internalClocking.useAlternateSyncPulseSource, a.clocking.clockSyncPulseSource,
      a.internalClocking.alternateSyncPulseSource, importedRoutes_.syncPulse.sourceRoute);
}

void ScopeExpert::addSynchronizationBuilders(const std::string& routingDeviceName) {
  ScopeSessionAttributes& a = *attributes_;
  InternalTimingAttributeGroup& timing = a.internalTiming;
  InternalClockingAttributeGroup& clocking = a.internalClocking;
  DeviceNodeGroup& d = deviceVertices_;
  RecordsNodeGroup& records = commitSettings_.records;
  SynchronizationNodeGroup& sync = commitSettings_.synchronization;
  HardwareInterface* hardware = hardware_;
  // The static_cast wraps a negative session to a large unsigned value: -1 becomes 4294967295.
  const auto session = static_cast<uint32_t>(frameworkSession_);
  using TerminalPathBuilder = midt::UnaryFunctionBuilder<std::string, std::string>;
  using DiffersFromNoSource = midt::UnaryFunctionBuilder<ClockingTerminal, bool>;

  // The positive and negative duty-cycle counts are sent to the mtick generator by a commit action
  // below.
  adapt(verifyRoot_, &mtickDutyCycleCounts, timing.mtickPeriod, timing.mtickDutyCycle,
        sync.mtickPositiveDutyCycle, sync.mtickNegativeDutyCycle);
  add<DiffersFromNoSource>(verifyRoot_, &isNotNoSource, d.referenceClockSource,
                           clocking.referenceClockSourceFlag);
  // The two rounding rules take the same inputs in different orders and write to different
  // attribute groups.
  adapt(verifyRoot_, &roundToCounts, a.clocking.sampleClockTimebaseRate, records.decimationFactor,
        records.referenceClockRate, a.internalSync.roundedTimebaseRate,
        a.internalSync.referenceClockRateTimesDecimation);
  adapt(verifyRoot_, &roundToCountsReversed, a.clocking.sampleClockTimebaseRate, records.decimationFactor,
        timing.fpgaClockRate, timing.fpgaClockRateTimesDecimation, timing.roundedTimebaseRate);
  copy<double>(verifyRoot_, a.horizontal.actualSampleRate, timing.actualSampleRateCopy);
  copy<double>(verifyRoot_, records.fpgaClockRate, timing.fpgaClockRate);
  copy<double>(verifyRoot_, records.sampleClockRate, timing.sampleClockRate);
  adapt(verifyRoot_, &mtickPretriggerSamples, records.fpgaClockRate, allowedValues_.pipelineDelay,
        timing.mtickPipelineDelayGranularity, timing.mtickPipelineDelayMaximum,
        timing.mtickPipelineDelayCount);
  adapt(verifyRoot_, &mtickTotalDelay, d.ioConnectorAnalogDelay, allowedValues_.numberOfPipelinedStages,
        records.fpgaClockRate, d.analogDelayForBandwidth, a.internalSync.totalInputDelay);
  adapt(verifyRoot_, &mtickPeriodFromRate, records.sampleClockRate, timing.sampleClockPeriod);
  add<midt::UnaryFunctionBuilder<int32_t, double>>(verifyRoot_, &intToDouble, d.sampleClockToFpgaClockRatio,
                                                   timing.sampleToFpgaClockRatio);
  // Each of the three builders turns an allowed terminal name into its exported terminal attribute
  // using the routing device name.
  add<TerminalPathBuilder>(verifyRoot_, TerminalPath(routingDeviceName), allowedValues_.syncPulseTerminal,
                           clocking.exportedSyncPulseTerminal);
  add<TerminalPathBuilder>(verifyRoot_, TerminalPath(routingDeviceName),
                           allowedValues_.startTriggerEventInTopography,
                           clocking.exportedStartTriggerTerminal);
  add<TerminalPathBuilder>(verifyRoot_, TerminalPath(routingDeviceName),
                           allowedValues_.referenceTriggerEventInTopography,
                           clocking.exportedReferenceTriggerTerminal);
  // The mtick and master flags for the start and reference triggers are committed together by
  // MtickTriggerCommitBuilder.
  add<MtickTriggerBuilder>(verifyRoot_, timing.mtickStartTriggerMaster, session, sync.startTriggerIsMtick,
                           sync.isStartTriggerMaster);
  add<MtickTriggerBuilder>(verifyRoot_, timing.mtickReferenceTriggerMaster, session,
                           sync.referenceTriggerIsMtick, sync.isReferenceTriggerMaster);
  copy<double>(verifyRoot_, records.referenceClockRate, timing.referenceClockRateCopy);
  add<DiffersFromNoSource>(verifyRoot_, &isNotNoSource, d.referenceClockExportTerminal,
                           clocking.referenceClockExportFlag);
  adapt(verifyRoot_, &mtickStartToRefHoldoff, a.horizontal.actualSampleRate, records.fpgaClockRate,
        a.trigger.startToRefTriggerHoldoff, d.mtickPretriggerSamples,
        d.lastPretriggerSampleToReadyForReferenceTime, timing.effectiveStartToRefHoldoff);
  add<MtickRefToRefHoldoffBuilder>(
      verifyRoot_, a.horizontal.actualSampleRate, records.fpgaClockRate, a.trigger.triggerHoldoff,
      d.mtickPretriggerSamples, d.mtickPosttriggerSamples, d.lastPretriggerSampleToReadyForReferenceTime,
      d.deadTimeBetweenRecords, timing.minimumRefToRefHoldoff, a.channelCount, d.sampleClockToFpgaClockRatio,
      commitSettings_.channelMask.interleaveFactor);
  // recordPadding is also read by the records commit and the memory verification builder.
  adapt(verifyRoot_, &mtickRecordPadding, sync.referenceTriggerIsMtick, timing.mtickPeriod,
        records.decimationFactor, d.sampleClockToFpgaClockRatio, d.recordPadding);
  adapt(verifyRoot_, &checkMtickTriggerSource, sync.referenceTriggerIsMtick, sync.startTriggerIsMtick,
        d.externalSampleClockInUse, a.clocking.sampleClockTimebaseSource);
  add<minMtickTimebaseAdjustmentBuilder>(verifyRoot_, a.sampleClockOffset.absoluteSampleClockOffset,
                                         timing.sampleClockPeriod, timing.minimumMtickTimebaseAdjustment);
  // The export terminal is taken from the allowed destinations, which the derived expert derives
  // from the resolved reference clock source. It is committed on the next line.
  adapt(verifyRoot_, &resolveClockingTerminal, d.allowedReferenceClockDestinations,
        a.clocking.outputClockSource, d.referenceClockExportTerminal);
  add<ExportedReferenceClockBuilder>(commitRoot_, *hardware_, d.referenceClockExportTerminal);
  // The cast keeps only the low 16 bits; a factor of 70000 reaches the hardware as 4464.
  add<midt::UnaryActionBuilder<int32_t>>(
      commitRoot_,
      [hardware](int32_t factor) { hardware->commitDecimationFactor(static_cast<uint16_t>(factor)); },
      records.decimationFactor);
  // Both holdoffs are committed in a single hardware call, so either one changing resends the
  // pair.
  add<midt::BinaryActionBuilder<uint64_t, uint64_t>>(
      commitRoot_,
      [hardware](uint64_t startToReference, uint64_t referenceToReference) {
        hardware->commitTriggerHoldoffs(startToReference, referenceToReference);
      },
      records.startToReferenceHoldoff, records.referenceToReferenceHoldoff);
  // The resolution is cast to unsigned, so a negative value wraps before reaching the hardware.
  add<midt::BinaryActionBuilder<int32_t, double>>(
      commitRoot_,
      [hardware](int32_t resolution, double value) {
        hardware->commitResolution(static_cast<uint32_t>(resolution), value);
      },
      a.acquisition.resolution, a.device.simulatedNoiseLevel);
  add<midt::BinaryActionBuilder<uint32_t, uint32_t>>(
      commitRoot_, [hardware](uint32_t high, uint32_t low) { hardware->configureMtickGenerator(high, low); },
      sync.mtickPositiveDutyCycle, sync.mtickNegativeDutyCycle);
  add<MtickTriggerCommitBuilder>(commitRoot_, *hardware_, sync.startTriggerIsMtick, sync.isStartTriggerMaster,
                                 sync.referenceTriggerIsMtick, sync.isReferenceTriggerMaster);
  // The offset commit also reads whether an external clock is in use and which reference clock
  // source was resolved.
  add<AbsoluteSampleClockOffsetCommitBuilder>(commitRoot_, *hardware_, sync.absoluteSampleClockOffset,
                                              d.externalSampleClockInUse, d.referenceClockSource);
}

}  // namespace qvsdo
