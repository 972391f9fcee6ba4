/*
 * Gives measurements a common way to compute and report their value. evaluate reads the engine's
 * input record and caches the value until invalidate is called. fetch binds the caller's buffer as
 * the engine output for a single call, after the preprocess step runs. Every measurement shares
 * the engine's status code, so one failure makes the later evaluate and fetch calls return 1.0
 * until the status is reset. baseArrayMeas keeps its own result array and copies it into the bound
 * output after each evaluation.
 */
#include "measurements/baseMeas.h"

#include <algorithm>

#include "measurements/measAlloc.h"
#include "measurements/measEngine.h"
#include "measurements/measSettings.h"
#include "measurements/measStats.h"
#include "measurements/measStatus.h"

namespace qvmeas {

// Sets engine first because status(), settings() and output() all dereference it. Returns 0 on
// success and 1 when the input table cannot be reset.
uint32_t baseMeas::init(measEngine* e, baseMeas* defaultObject, uint32_t buckets) {
  engine = e;
  return inputs.reset(buckets, defaultObject) ? 0 : 1;
}

baseMeas::~baseMeas() { delete stats; }

uint32_t baseMeas::enableStats(int32_t mode) {
  // Any previous statistics are discarded, even when the mode is refused. Only mode 1 is accepted.
  delete stats;
  stats = nullptr;
  if (mode != 1) return kMeasBadStatisticsMode;
  stats = tryNew<measStats>();
  return stats == nullptr ? kMeasOutOfMemory : kMeasSuccess;
}

uint32_t baseMeas::setInput(uint32_t key, baseMeas* object) {
  if (!inputs.insert(key, object)) {
    status() = kMeasOutOfMemory;
    return kMeasOutOfMemory;
  }
  // The status is shared, so a successful insert clears an earlier failure of any measurement.
  status() = kMeasSuccess;
  return kMeasSuccess;
}

double baseMeas::evaluate() {
  if (status() != kMeasSuccess) return 1.0;
  if (valid) return value;
  // Setting valid before compute means a call to evaluate made during compute returns the stored
  // value instead of computing again.
  valid = true;
  const measArray& in = *engine->input;
  value = compute(in.data, in.count, in.xIncrement, in.initialX);
  // A failed compute stays invalid, so the next evaluate computes again once the status is
  // cleared.
  if (status() != kMeasSuccess) valid = false;
  return value;
}

double baseMeas::fetch(uint32_t size, double* buffer, uint32_t* count, double* initialX, double* xIncrement) {
  engine->preprocess->evaluate();
  // A chain that ended at a running step holding no record has made nothing to measure, but what
  // its running steps hold still answers.
  if (engine->endedAtAnEmptyStep() && engine->answersForAStep(this)) status() = kMeasSuccess;
  if (status() != kMeasSuccess) return 1.0;
  measArray& out = engine->output;
  out.data = buffer;
  out.capacity = size;
  const bool shape = count != nullptr && initialX != nullptr && xIncrement != nullptr;
  // Passing size 0 with all three shape pointers is a size query and does not evaluate. For
  // example, size 100 with n = 250 reports 100.
  if (size != 0 || !shape) evaluate();
  if (shape) {
    // Only an array measured here has an axis: a size query or a failure leaves the caller's
    // zeros, not the axis of whatever the engine computed before.
    if (size != 0 && status() == kMeasSuccess) {
      *initialX = out.initialX;
      *xIncrement = out.xIncrement;
    }
    const uint32_t n = outputLength(engine->input->count);
    *count = (size != 0 && size < n) ? size : n;
  }
  // The caller's buffer never stays bound to the engine.
  out.data = nullptr;
  out.capacity = 0;
  if (status() != kMeasSuccess) return 1.0;
  // A value enters the statistics at most once per invalidation, and only when the engine reports
  // the record as new to statsTaken_. Statistics are enabled lazily from the settings' mode.
  if (statsPending) {
    if (stats == nullptr) status() = enableStats(settings().statisticsMode);
    if (stats != nullptr && takesRecord(statsTaken_)) stats->add(value);
    statsPending = false;
  }
  return value;
}

void baseMeas::getStats(double* mean, double* stdev, double* min, double* max, uint32_t* count) {
  if (status() != kMeasSuccess) return;
  // When statistics were never enabled, the outputs are left as they are and the status becomes
  // kMeasConstructionFailed.
  if (stats == nullptr) {
    status() = kMeasConstructionFailed;
    return;
  }
  stats->get(mean, stdev, min, max, count);
}

void baseMeas::invalidate() {
  valid = false;
  statsPending = true;
}

bool baseMeas::isValid() { return valid; }

void baseMeas::clearStats() {
  if (stats != nullptr) stats->reset();
  statsTaken_.restart(engine->clearCount());
}

double baseMeas::setValue(double v) {
  value = v;
  // The value is stored even while the status is failing, but it is marked valid only on success.
  if (status() == kMeasSuccess) valid = true;
  return v;
}

uint32_t baseMeas::outputLength(uint32_t inputCount) { return inputCount; }

uint32_t baseMeas::resultLength() {
  status() = kMeasUnknownId;
  return 1;
}

double baseMeas::resultAt(uint32_t) { return fail(kMeasUnknownId); }

double baseMeas::resultX(uint32_t) { return fail(kMeasUnknownId); }

bool baseMeas::holdsNoRecord() { return false; }

// Returns a reference to the engine's single status, which every measurement reads and writes.
uint32_t& baseMeas::status() const { return engine->status; }

const measSettings& baseMeas::settings() const { return *engine->settings; }

measArray& baseMeas::output() const { return engine->output; }

bool baseMeas::takesRecord(measTakenRecords& taken) const {
  bool isNew = false;
  if (const uint32_t code = engine->takeRecord(taken, &isNew); code != kMeasSuccess) status() = code;
  return isNew;
}

// Returns 1.0 so that compute can end with return fail(code); 1.0 is the same value evaluate and
// fetch return on failure.
double baseMeas::fail(uint32_t code) const {
  engine->status = code;
  return 1.0;
}

double baseArrayMeas::evaluate() {
  const double v = baseMeas::evaluate();
  if (status() != kMeasSuccess) return 1.0;
  measArray& out = output();
  out.initialX = result.initialX;
  out.xIncrement = result.xIncrement;
  // A count beyond the bound buffer would let a chain step's successor read past it.
  const uint32_t n = std::min(result.count, out.capacity);
  out.count = out.data != nullptr ? n : result.count;
  if (n != 0) std::copy(result.data, result.data + n, out.data);
  return v;
}

uint32_t baseArrayMeas::copyRunning(const baseArrayMeas& from) {
  value = from.value;
  // A source that has no data is copied as an empty result.
  const uint32_t n = from.result.data != nullptr ? from.result.count : 0;
  if (result.reserve(n) != kMeasSuccess) return kMeasOutOfMemory;
  if (n != 0) std::copy(from.result.data, from.result.data + n, result.data);
  result.count = n;
  result.initialX = from.result.initialX;
  result.xIncrement = from.result.xIncrement;
  return kMeasSuccess;
}

uint32_t baseArrayMeas::resultLength() { return valid ? result.count : 0; }

double baseArrayMeas::resultAt(uint32_t i) { return valid ? result.data[i] : 0.0; }

double baseArrayMeas::resultX(uint32_t i) { return i * result.xIncrement + result.initialX; }

uint32_t beginOutput(measArray& out, uint32_t length, double xIncrement, double initialX) {
  out.xIncrement = xIncrement;
  out.initialX = initialX;
  // The count is clipped to the bound capacity; when no buffer is bound, callers may write 0
  // elements.
  out.count = std::min(length, out.capacity);
  return out.count;
}

}  // namespace qvmeas
