// Host waveform objects and collections as the graphical run-time passes them to the fetch
// destinations: calls logged as "name.operation(arguments)", statuses injectable per operation.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugin/HostData.h"

namespace qvtest {

using CallLog = std::vector<std::string>;

class FakeHostWaveform final : public tarvixcommon::iHostWaveform {
 public:
  FakeHostWaveform(CallLog& log, std::string name, size_t elementSize = 8)
      : log_(log), name_(std::move(name)), elementSize_(elementSize) {}

  // The status of every later call of `operation` ("release", "resize", "describe", "setTiming").
  void inject(const std::string& operation, int32_t status) { statuses_[operation] = status; }

  int32_t release() override;
  int32_t resize(uint64_t samples) override;
  int32_t describe(int32_t selector, tarvixcommon::tWaveformDescriptor* descriptor) override;
  int32_t setTiming(const tarvixcommon::tWaveformDescriptor* descriptor) override;

  uint64_t samples() const { return samples_; }
  const double* data() const { return reinterpret_cast<const double*>(storage_.data()); }
  // The descriptor of the last set timing.
  const tarvixcommon::tWaveformDescriptor& timing() const { return timing_; }

 private:
  int32_t status(const char* operation) const;

  CallLog& log_;
  std::string name_;
  size_t elementSize_;
  std::map<std::string, int32_t> statuses_;
  std::vector<double> storage_;
  uint64_t samples_ = 0;
  tarvixcommon::tWaveformDescriptor timing_{};
};

// Elements are named "w0", "w1", ... and log into the collection's log.
class FakeHostCollection final : public tarvixcommon::iHostWaveformCollection {
 public:
  explicit FakeHostCollection(CallLog& log) : log_(log) {}

  void inject(const std::string& operation, int32_t status) { statuses_[operation] = status; }

  int32_t getElement(int32_t index, tarvixcommon::iHostWaveform** element) override;
  int32_t resize(int32_t selector, int32_t count, uint64_t samples) override;

  FakeHostWaveform& element(size_t index) { return *elements_.at(index); }
  size_t size() const { return elements_.size(); }

 private:
  CallLog& log_;
  std::map<std::string, int32_t> statuses_;
  std::vector<std::unique_ptr<FakeHostWaveform>> elements_;
};

}  // namespace qvtest
