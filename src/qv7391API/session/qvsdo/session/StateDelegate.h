// The work behind each move of the session-state machine, and its question whether a running
// acquisition has finished.
#pragma once

#include <vector>

#include "amiss/SessionStateInterfaces.h"
#include "qvsdo/FetchParameters.h"
#include "qvsdo/fetch/ChannelReadPointer.h"

namespace qvsdo {

class HardwareInterface;
class RecordTimestampMap;
class ScopeExpert;

class StateDelegate : public amiss::SessionStateTransitionInterface, public FetchVerifyInterface {
 public:
  // Everything pointed to belongs to the session and outlives the delegate.
  StateDelegate(HardwareInterface* hardware, ScopeExpert* expert,
                std::vector<ChannelReadPointer>* readPointers, bool initiated,
                RecordTimestampMap* recordTimestamps);
  StateDelegate(const StateDelegate&) = delete;
  StateDelegate& operator=(const StateDelegate&) = delete;

  void verify() override;
  // Going back to Unverified leaves nothing to undo.
  void invalidate() override {}
  void commit() override;
  // Ends the previous acquisition's data: fetches need a new initiate.
  void uncommit() override;
  void initiate() override;
  void abort() override;

  // Set by initiate, cleared by uncommit; a commit leaves it, so an aborted acquisition can still
  // be fetched after a new commit.
  bool isInitiated() const { return initiated_; }

  void fetchVerify(FetchParameters& parameters) override;

  // Set once by the device session, right after its graph is built.
  void setExpert(ScopeExpert* expert) { expert_ = expert; }
  ScopeExpert* getExpert() const { return expert_; }

 private:
  ScopeExpert& expert(int32_t line) const;

  HardwareInterface* hardware_;
  ScopeExpert* expert_;
  std::vector<ChannelReadPointer>* readPointers_;
  bool initiated_;
  RecordTimestampMap* recordTimestamps_;
};

class HardwareIsDone : public amiss::HardwareIsDoneInterface {
 public:
  // The hardware belongs to the session and outlives the test.
  explicit HardwareIsDone(HardwareInterface* hardware) : hardware_(hardware) {}

  // Never throws: a board that cannot answer is taken as done, so that it can be set up again.
  bool isDone() override;

 private:
  HardwareInterface* hardware_;
};

}  // namespace qvsdo
