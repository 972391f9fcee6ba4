// Owns the session state and performs every move between states through the session's delegate.
#pragma once

#include <cstdint>
#include <mutex>

#include "amiss/SessionStateInterfaces.h"

namespace qverr {
struct Status;
}

namespace amiss {

class SmartSessionStateTransition : public SessionStateTransitionInterface,
                                    public SessionStateAccessorInterface,
                                    public HardwareIsDoneInterface {
 public:
  // The provider and the delegate are not owned and must outlive the object.
  SmartSessionStateTransition(int32_t deviceRunningCode, HardwareIsDoneInterface* hardwareIsDone,
                              SessionStateTransitionInterface* delegate,
                              AttributeSessionState state = kSessionStateUnverified);
  SmartSessionStateTransition(const SmartSessionStateTransition&) = delete;
  SmartSessionStateTransition& operator=(const SmartSessionStateTransition&) = delete;
  ~SmartSessionStateTransition() override = default;

  void verify() override;
  void invalidate() override;
  void commit() override;
  void uncommit() override;
  void initiate() override;
  void abort() override;

  AttributeSessionState getState() override;
  bool isDone() override;

 private:
  using Step = void (SessionStateTransitionInterface::*)();

  // Refuses to leave Running while the hardware acquires. Runs under the transition lock, so
  // it asks the provider itself rather than through the locking isDone.
  void guard(int32_t line);
  // Runs a step of a backward move and merges its error into `collected`.
  void collectStep(qverr::Status& collected, Step step);

  int32_t deviceRunningCode_;
  HardwareIsDoneInterface* hardwareIsDone_;
  SessionStateTransitionInterface* delegate_;
  std::mutex lock_;
  AttributeSessionState state_;
};

}  // namespace amiss
