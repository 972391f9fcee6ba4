// The parties of the acquisition state machine: transitionables told about each transition,
// the sources and receivers of settings and hardware traits, and the state check.
#pragma once

#include <cstdint>

#include "qvmrecacq/EngineRecords.h"

namespace qvmrecacq {

class StateManagerInterface {
 public:
  // Kinds: 0 any state, 1 configured, 2 prepared or initiated, 3 initiated.
  virtual void assertState(uint32_t requiredKind) = 0;
  virtual ~StateManagerInterface() = default;
};

class TransitionableInterface {
 public:
  virtual void configureAll(bool force) = 0;
  virtual void configureRecords(bool force) = 0;
  virtual void configureSamples(bool force) = 0;
  virtual void configureImmediateTriggers(bool force) = 0;
  virtual void configureArbitration(bool force) = 0;
  virtual void configureReadGrantTime(bool force) = 0;
  virtual void configureWriteGrantTime(bool force) = 0;
  virtual void prepare() = 0;
  virtual void initiate() = 0;
  virtual void reset() = 0;
  virtual void abort() = 0;
  virtual ~TransitionableInterface() = default;
};

class SettingProviderInterface {
 public:
  virtual void getAcquisitionSettings(AcquisitionSettings& settings) = 0;
  virtual void getEngineSettings(EngineSettings& settings) = 0;
  virtual ~SettingProviderInterface() = default;
};

class SettingReceiverInterface {
 public:
  virtual void setAcquisitionSettings(const AcquisitionSettings& settings) = 0;
  virtual void setEngineSettings(const EngineSettings& settings) = 0;
  virtual ~SettingReceiverInterface() = default;
};

class HWTraitProviderInterface {
 public:
  virtual void getTraits(HardwareTraits& traits, bool refresh) = 0;
  virtual ~HWTraitProviderInterface() = default;
};

class HWTraitReceiverInterface {
 public:
  virtual void setTraits(const HardwareTraits& traits) = 0;
  virtual ~HWTraitReceiverInterface() = default;
};

}  // namespace qvmrecacq
