// How the engine spends the time between two polls.
#pragma once

#include <cstdint>

namespace qvmrecacq {

class WaitStrategyInterface {
 public:
  virtual void setKind(int32_t kind) = 0;
  virtual void wait() = 0;
  virtual ~WaitStrategyInterface() = default;
};

class WaitStrategy : public WaitStrategyInterface {
 public:
  enum Kind : int32_t { kYield = 0, kSleep = 1, kBusy = 2 };

  // Kinds: 0 yield the processor, 1 sleep 1 ms, 2 poll at once.
  void setKind(int32_t kind) override;
  void wait() override;
  int32_t kind() const { return kind_; }

 private:
  int32_t kind_ = kYield;
};

}  // namespace qvmrecacq
