// Commit, initiate and the done question of the synchronization library, over the session's state
// machine.
#pragma once

#include "ajelch/MtickSessionInterfaces.h"

namespace amiss {
class SmartSessionStateTransition;
class HardwareIsDoneInterface;
}  // namespace amiss

namespace qvsdo {

class MtickControllerImpl : public ajelch::MtickController {
 public:
  // Both belong to the session and outlive the controller.
  MtickControllerImpl(amiss::SmartSessionStateTransition& stateMachine,
                      amiss::HardwareIsDoneInterface& hardwareIsDone);

  void initiate(qverr::Status* status) override;
  void commit(qverr::Status* status) override;
  bool isDone(qverr::Status* status) override;

 private:
  amiss::SmartSessionStateTransition& stateMachine_;
  amiss::HardwareIsDoneInterface& hardwareIsDone_;
};

}  // namespace qvsdo
