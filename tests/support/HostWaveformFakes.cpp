/*
 * Implements waveform and collection fakes that append each call to a shared log and return
 * injected statuses, 0 by default. A waveform's resize reallocates zeroed storage that describe
 * then hands out.
 */
#include "HostWaveformFakes.h"

#include <algorithm>

namespace qvtest {

int32_t FakeHostWaveform::status(const char* operation) const {
  const auto found = statuses_.find(operation);
  return found != statuses_.end() ? found->second : 0;
}

int32_t FakeHostWaveform::release() {
  log_.push_back(name_ + ".release()");
  return status("release");
}

int32_t FakeHostWaveform::resize(uint64_t samples) {
  log_.push_back(name_ + ".resize(" + std::to_string(samples) + ")");
  const int32_t result = status("resize");
  // A negative status leaves the sample count and storage untouched.
  if (result >= 0) {
    samples_ = samples;
    // Rounds the bytes up to whole doubles plus one spare: 3 samples of 16 bytes give 55 / 8 + 1 =
    // 7 doubles.
    storage_.assign((samples * elementSize_ + sizeof(double) - 1) / sizeof(double) + 1, 0.0);
  }
  return result;
}

int32_t FakeHostWaveform::describe(int32_t selector, tarvixcommon::tWaveformDescriptor* descriptor) {
  log_.push_back(name_ + ".describe(" + std::to_string(selector) + ")");
  const int32_t result = status("describe");
  if (result >= 0) descriptor->storage = storage_.data();
  return result;
}

int32_t FakeHostWaveform::setTiming(const tarvixcommon::tWaveformDescriptor* descriptor) {
  log_.push_back(name_ + ".setTiming()");
  timing_ = *descriptor;
  return status("setTiming");
}

int32_t FakeHostCollection::getElement(int32_t index, tarvixcommon::iHostWaveform** element) {
  log_.push_back("collection.getElement(" + std::to_string(index) + ")");
  const auto found = statuses_.find("getElement");
  // A negative status returns before the output is set, and an out-of-range index yields null.
  if (found != statuses_.end() && found->second < 0) return found->second;
  *element = index >= 0 && static_cast<size_t>(index) < elements_.size() ? elements_[index].get() : nullptr;
  return found != statuses_.end() ? found->second : 0;
}

int32_t FakeHostCollection::resize(int32_t selector, int32_t count, uint64_t samples) {
  log_.push_back("collection.resize(" + std::to_string(selector) + "," + std::to_string(count) + "," +
                 std::to_string(samples) + ")");
  const auto found = statuses_.find("resize");
  if (found != statuses_.end() && found->second < 0) return found->second;
  // Only newly created elements take this size.
  const size_t element = selector == tarvixcommon::kCollectionComplexScaled ? 16 : 8;
  // Growing keeps existing elements, shrinking destroys trailing ones, and a negative count
  // empties the collection.
  elements_.resize(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (!elements_[i])
      elements_[i] = std::make_unique<FakeHostWaveform>(log_, "w" + std::to_string(i), element);
  }
  return found != statuses_.end() ? found->second : 0;
}

}  // namespace qvtest
