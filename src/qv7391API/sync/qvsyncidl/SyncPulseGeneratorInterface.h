// Emits one sync pulse per request.
#pragma once

namespace qvsyncidl {

class SyncPulseGeneratorInterface {
 public:
  virtual ~SyncPulseGeneratorInterface() = default;
  virtual void generatePulse() = 0;
};

}  // namespace qvsyncidl
