/*
 * Adapts a command-control object to the transition interface. The command-control methods forward
 * each call unchanged to the wrapped control, including the caller's status, and leave checking
 * that status to the caller. The transition methods instead make their own status and call the
 * matching write, start, reset or abort through run. They throw when that status reports an error,
 * and each configure call maps to the write of the same settings, passing force along.
 */
#include "qvmrecacq/TransitionableCommandControl.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace qvmrecacq {

namespace {

// One command-control call with a fresh status record, thrown when it ends negative.
template <class... Args, class... Passed>
void run(CommandControlInterface* control, void (CommandControlInterface::*op)(Args...), Passed&&... args) {
  // Args comes from the member pointer and Passed from the call, so an lvalue bool forwards to a
  // bool parameter without the two deductions clashing; the status is always the first argument.
  nQVAPALS100::tStatus status;
  // Chosen at compile time; the no-argument form serves start, reset and abort.
  if constexpr (sizeof...(Passed) == 0) {
    (control->*op)(status);
  } else {
    (control->*op)(status, std::forward<Passed>(args)...);
  }
  qverr_throwIfApalErrorUnlessUnwinding(status);
}

}  // namespace

void TransitionableCommandControl::getTraits(HardwareTraits& traits, nQVAPALS100::tStatus& status,
                                             bool refresh) {
  // Passthrough: errors stay in status and are not thrown here.
  control_->getTraits(traits, status, refresh);
}
void TransitionableCommandControl::readMemoryTraits(nQVAPALS100::tStatus& status) {
  control_->readMemoryTraits(status);
}
void TransitionableCommandControl::readSampleTraits(nQVAPALS100::tStatus& status) {
  control_->readSampleTraits(status);
}
void TransitionableCommandControl::setAcquisitionSettings(const AcquisitionSettings& settings,
                                                          nQVAPALS100::tStatus& status) {
  control_->setAcquisitionSettings(settings, status);
}
void TransitionableCommandControl::setRecordSettings(const RecordSettings& settings,
                                                     nQVAPALS100::tStatus& status) {
  control_->setRecordSettings(settings, status);
}
void TransitionableCommandControl::setSampleSettings(const SampleSettings& settings,
                                                     nQVAPALS100::tStatus& status) {
  control_->setSampleSettings(settings, status);
}
void TransitionableCommandControl::setImmediateTriggerSettings(const ImmediateTriggerSettings& settings,
                                                               nQVAPALS100::tStatus& status) {
  control_->setImmediateTriggerSettings(settings, status);
}
void TransitionableCommandControl::setArbitrationSettings(const ArbitrationSettings& settings,
                                                          nQVAPALS100::tStatus& status) {
  control_->setArbitrationSettings(settings, status);
}
void TransitionableCommandControl::setReadGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) {
  control_->setReadGrantTime(clocks, status);
}
void TransitionableCommandControl::setWriteGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) {
  control_->setWriteGrantTime(clocks, status);
}
void TransitionableCommandControl::invalidateSampleSettings(nQVAPALS100::tStatus& status) {
  control_->invalidateSampleSettings(status);
}
// force goes to the control as given.
void TransitionableCommandControl::writeAll(nQVAPALS100::tStatus& status, bool force) {
  control_->writeAll(status, force);
}
void TransitionableCommandControl::writeRecordSettings(nQVAPALS100::tStatus& status, bool force) {
  control_->writeRecordSettings(status, force);
}
void TransitionableCommandControl::writeSampleSettings(nQVAPALS100::tStatus& status, bool force) {
  control_->writeSampleSettings(status, force);
}
void TransitionableCommandControl::writeImmediateTriggerSettings(nQVAPALS100::tStatus& status, bool force) {
  control_->writeImmediateTriggerSettings(status, force);
}
void TransitionableCommandControl::writeArbitrationSettings(nQVAPALS100::tStatus& status, bool force) {
  control_->writeArbitrationSettings(status, force);
}
void TransitionableCommandControl::writeReadGrantTime(nQVAPALS100::tStatus& status, bool force) {
  control_->writeReadGrantTime(status, force);
}
void TransitionableCommandControl::writeWriteGrantTime(nQVAPALS100::tStatus& status, bool force) {
  control_->writeWriteGrantTime(status, force);
}
void TransitionableCommandControl::start(nQVAPALS100::tStatus& status) { control_->start(status); }
void TransitionableCommandControl::reset(nQVAPALS100::tStatus& status) { control_->reset(status); }
void TransitionableCommandControl::abort(nQVAPALS100::tStatus& status) { control_->abort(status); }
void TransitionableCommandControl::requestStatus(nQVAPALS100::tStatus& status) {
  control_->requestStatus(status);
}
void TransitionableCommandControl::writeFetchRequest(const FetchRequestRecord& request,
                                                     nQVAPALS100::tStatus& status) {
  control_->writeFetchRequest(request, status);
}
void TransitionableCommandControl::readOverflowFlag(bool* overflow, nQVAPALS100::tStatus& status) {
  control_->readOverflowFlag(overflow, status);
}
void TransitionableCommandControl::readStatusBit2(bool* bit2, nQVAPALS100::tStatus& status) {
  control_->readStatusBit2(bit2, status);
}

void TransitionableCommandControl::configureAll(bool force) {
  // Writes every settings group at once, where each configure call below writes one group.
  run(control_, &CommandControlInterface::writeAll, force);
}
void TransitionableCommandControl::configureRecords(bool force) {
  run(control_, &CommandControlInterface::writeRecordSettings, force);
}
void TransitionableCommandControl::configureSamples(bool force) {
  run(control_, &CommandControlInterface::writeSampleSettings, force);
}
void TransitionableCommandControl::configureImmediateTriggers(bool force) {
  run(control_, &CommandControlInterface::writeImmediateTriggerSettings, force);
}
void TransitionableCommandControl::configureArbitration(bool force) {
  run(control_, &CommandControlInterface::writeArbitrationSettings, force);
}
void TransitionableCommandControl::configureReadGrantTime(bool force) {
  run(control_, &CommandControlInterface::writeReadGrantTime, force);
}
void TransitionableCommandControl::configureWriteGrantTime(bool force) {
  run(control_, &CommandControlInterface::writeWriteGrantTime, force);
}
// start is the only command run on initiate, and no state is checked here.
void TransitionableCommandControl::initiate() { run(control_, &CommandControlInterface::start); }
void TransitionableCommandControl::reset() {
  // The cast names the reset that takes only a status, giving run a single member pointer whose
  // parameter list it can deduce.
  run(control_,
      static_cast<void (CommandControlInterface::*)(nQVAPALS100::tStatus&)>(&CommandControlInterface::reset));
}
// Same cast, for abort.
void TransitionableCommandControl::abort() {
  run(control_,
      static_cast<void (CommandControlInterface::*)(nQVAPALS100::tStatus&)>(&CommandControlInterface::abort));
}

}  // namespace qvmrecacq
