// The session-state machine's interfaces: the moves, the state, and the hardware's done answer.
#pragma once

#include <cstdint>

// Powers of two, not a count.
enum AttributeSessionState : int32_t {
  kSessionStateUnverified = 1,
  kSessionStateVerified = 2,
  kSessionStateCommitted = 4,
  kSessionStateRunning = 8,
};

namespace amiss {

// Implemented by the session's delegate (single steps) and by the transition object (whole moves).
class SessionStateTransitionInterface {
 public:
  virtual ~SessionStateTransitionInterface() = default;
  virtual void verify() = 0;
  virtual void invalidate() = 0;
  virtual void commit() = 0;
  virtual void uncommit() = 0;
  virtual void initiate() = 0;
  virtual void abort() = 0;
};

class SessionStateAccessorInterface {
 public:
  virtual ~SessionStateAccessorInterface() = default;
  virtual AttributeSessionState getState() = 0;
};

class HardwareIsDoneInterface {
 public:
  virtual ~HardwareIsDoneInterface() = default;
  // The hardware has finished the running acquisition.
  virtual bool isDone() = 0;
};

}  // namespace amiss
