/*
 * Tracks whether an acquisition is unconfigured, configured, prepared or initiated, and passes
 * every transition on to the listed transitionables in vector order. Each configure call first
 * hands the current engine settings and hardware traits to their receivers, then forwards to the
 * transitionables. The state turns configured only once records and samples have both been
 * configured. prepare requires a configured state and initiate a prepared or initiated one; reset
 * needs none and returns to unconfigured. State changes come after the forwarding, so a
 * transitionable that throws leaves the state as it was.
 */
#include "qvmrecacq/StateManager.h"

#include <utility>

#include "errors/ApalStatus.h"
#include "qvmrecacq/EngineErrors.h"

namespace qvmrecacq {

namespace {
constexpr const char* kFile = "qvmrecacq/StateManager";
}  // namespace

StateManager::StateManager(std::vector<TransitionableInterface*> transitionables,
                           SettingProviderInterface* settings,
                           std::vector<SettingReceiverInterface*> settingReceivers,
                           HWTraitProviderInterface* traits,
                           std::vector<HWTraitReceiverInterface*> traitReceivers)
    : transitionables_(std::move(transitionables)),
      settings_(settings),
      settingReceivers_(std::move(settingReceivers)),
      traits_(traits),
      traitReceivers_(std::move(traitReceivers)) {}

// Kind 1 accepts any state but unconfigured, so prepared and initiated pass too. Kind 2 accepts
// prepared or initiated. An unknown kind raises invalid parameter.
void StateManager::assertState(uint32_t requiredKind) {
  switch (requiredKind) {
    case 0:
      return;
    case 1:
      if (acquisitionState_ != kUnconfigured) return;
      QVMRECACQ_RAISE(kErrorAcquisitionUnconfigured, kFile, 167, "acquisition must be configured");
    case 2:
      if (acquisitionState_ == kPrepared || acquisitionState_ == kInitiated) return;
      QVMRECACQ_RAISE(kErrorInitiateNotCalled, kFile, 174, "acquisition is not prepared for initiate");
    case 3:
      if (acquisitionState_ == kInitiated) return;
      QVMRECACQ_RAISE(kErrorInitiateNotCalled, kFile, 180, "acquisition is not initiated");
    default:
      raiseEngineError(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, 185,
                       "illegal acquisitionState value");
  }
}

void StateManager::broadcastTraits(const HardwareTraits& traits) {
  for (HWTraitReceiverInterface* receiver : traitReceivers_) receiver->setTraits(traits);
}

void StateManager::handOut() {
  EngineSettings settings{};
  // Without a provider, the receivers still get default-initialized settings or traits; traits are
  // read without refresh.
  if (settings_ != nullptr) settings_->getEngineSettings(settings);
  for (SettingReceiverInterface* receiver : settingReceivers_) receiver->setEngineSettings(settings);
  HardwareTraits traits{};
  if (traits_ != nullptr) traits_->getTraits(traits, false);
  broadcastTraits(traits);
}

template <class Call>
void StateManager::tellAll(Call call) {
  // Stops at the first transitionable that throws; those after it are not called.
  for (TransitionableInterface* t : transitionables_) (t->*call)();
}

template <class Call>
void StateManager::configure(Call call, bool force) {
  // Settings and traits reach their receivers before any transitionable is told to configure.
  handOut();
  for (TransitionableInterface* t : transitionables_) (t->*call)(force);
}

void StateManager::configureAll(bool force) {
  configure(&TransitionableInterface::configureAll, force);
  recordsConfigured_ = samplesConfigured_ = true;
  acquisitionState_ = kConfigured;
}

void StateManager::configureRecords(bool force) {
  configure(&TransitionableInterface::configureRecords, force);
  recordsConfigured_ = true;
  // The state becomes configured once both records and samples are in, in either order.
  if (samplesConfigured_) acquisitionState_ = kConfigured;
}

void StateManager::configureSamples(bool force) {
  configure(&TransitionableInterface::configureSamples, force);
  samplesConfigured_ = true;
  if (recordsConfigured_) acquisitionState_ = kConfigured;
}

void StateManager::configureImmediateTriggers(bool force) {
  // The remaining configure calls leave the state and the flags unchanged.
  configure(&TransitionableInterface::configureImmediateTriggers, force);
}

void StateManager::configureArbitration(bool force) {
  configure(&TransitionableInterface::configureArbitration, force);
}

void StateManager::configureReadGrantTime(bool force) {
  configure(&TransitionableInterface::configureReadGrantTime, force);
}

void StateManager::configureWriteGrantTime(bool force) {
  configure(&TransitionableInterface::configureWriteGrantTime, force);
}

void StateManager::prepare() {
  assertState(1);
  tellAll(&TransitionableInterface::prepare);
  acquisitionState_ = kPrepared;
}

void StateManager::initiate() {
  assertState(2);
  tellAll(&TransitionableInterface::initiate);
  acquisitionState_ = kInitiated;
}

void StateManager::reset() {
  // No state check: reset works from any state and clears both flags.
  tellAll(&TransitionableInterface::reset);
  recordsConfigured_ = samplesConfigured_ = false;
  acquisitionState_ = kUnconfigured;
}

// Abort changes neither the state nor the flags.
void StateManager::abort() { tellAll(&TransitionableInterface::abort); }

}  // namespace qvmrecacq
