// The acquisition state machine: carries out the engine's transitions and tells the listeners.
#pragma once

#include <cstdint>
#include <vector>

#include "qvmrecacq/StateInterfaces.h"

namespace qvmrecacq {

// It is a transitionable itself, so callers drive it through TransitionableInterface while it
// passes each call on; it also answers the state checks.
class StateManager : public StateManagerInterface, public TransitionableInterface {
 public:
  // Nothing behind the pointers is owned.
  StateManager(std::vector<TransitionableInterface*> transitionables, SettingProviderInterface* settings,
               std::vector<SettingReceiverInterface*> settingReceivers, HWTraitProviderInterface* traits,
               std::vector<HWTraitReceiverInterface*> traitReceivers);

  void assertState(uint32_t requiredKind) override;
  // Gives the traits to every trait receiver; handOut uses it too, and as a public method it can
  // also be called on its own.
  void broadcastTraits(const HardwareTraits& traits);

  void configureAll(bool force) override;
  void configureRecords(bool force) override;
  void configureSamples(bool force) override;
  void configureImmediateTriggers(bool force) override;
  void configureArbitration(bool force) override;
  void configureReadGrantTime(bool force) override;
  void configureWriteGrantTime(bool force) override;
  void prepare() override;
  void initiate() override;
  void reset() override;
  void abort() override;

  uint32_t acquisitionState() const { return acquisitionState_; }
  bool recordsConfigured() const { return recordsConfigured_; }
  bool samplesConfigured() const { return samplesConfigured_; }

 private:
  void handOut();
  template <class Call>
  void configure(Call call, bool force);
  template <class Call>
  void tellAll(Call call);

  // Told in this order on every transition.
  std::vector<TransitionableInterface*> transitionables_;
  SettingProviderInterface* settings_;
  std::vector<SettingReceiverInterface*> settingReceivers_;
  HWTraitProviderInterface* traits_;
  std::vector<HWTraitReceiverInterface*> traitReceivers_;
  // Starts unconfigured; only the configure calls, prepare, initiate and reset change it.
  uint32_t acquisitionState_ = kUnconfigured;
  // Set by the matching configure call or by configureAll, cleared by reset, and kept through
  // prepare and initiate.
  bool recordsConfigured_ = false;
  bool samplesConfigured_ = false;
};

}  // namespace qvmrecacq
