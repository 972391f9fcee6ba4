/*
 * Ties attribute reads and writes to the session state: a read of an Unverified session verifies
 * it first, a set or reset is refused while the session runs and the hardware is not done, and
 * each finished set or reset invalidates the session. Both templates are instantiated for every
 * type in QV_SMART_STATE_TYPES.
 */
#include "amiss/SmartStateAccessors.h"

#include "errors/Exception.h"

namespace amiss {
namespace {

// State and done are asked in two separately locked calls; any state below Running passes without
// consulting the hardware.
void refuseWhileRunning(int32_t code, SmartSessionStateTransition& transition,
                        const iattr::AttributeInfoBaseInterface& attribute) {
  if (transition.getState() != kSessionStateRunning) return;
  if (transition.isDone()) return;
  qverr_raise(code, "errorDeviceIsRunning", "amiss/attributes/SmartStateSetter", 87,
              [&](qverr_JsonCursor& cursor) {
                cursor.addUInt32Usage("kUsageTypeAttributeIdentifier", attribute.getId());
              });
}

}  // namespace

template <class T>
void SmartStateGetter<T>::update(iattr::AttributeInterface<T>&) {
  // verify checks the state again under its own hold of the lock.
  if (transition_->getState() == kSessionStateUnverified) transition_->verify();
}

template <class T>
void SmartStateSetter<T>::beforeSet(iattr::AttributeInterface<T>& attribute) {
  refuseWhileRunning(deviceRunningCode_, *transition_, attribute);
}

template <class T>
void SmartStateSetter<T>::beforeReset(iattr::AttributeInterface<T>& attribute) {
  refuseWhileRunning(deviceRunningCode_, *transition_, attribute);
}

template <class T>
void SmartStateSetter<T>::afterSet(iattr::AttributeInterface<T>&) {
  transition_->invalidate();
}

template <class T>
void SmartStateSetter<T>::afterReset(iattr::AttributeInterface<T>&) {
  transition_->invalidate();
}

#define QV_DEFINE_SMART_STATE(T)      \
  template class SmartStateGetter<T>; \
  template class SmartStateSetter<T>;
QV_SMART_STATE_TYPES(QV_DEFINE_SMART_STATE)
#undef QV_DEFINE_SMART_STATE

}  // namespace amiss
