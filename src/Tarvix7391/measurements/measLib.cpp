#include "measurements/measLib.h"

#include <cstring>
#include <initializer_list>

#include "measurements/measAlloc.h"
#include "measurements/measStatus.h"

namespace qvmeas {

namespace {

// Copies of libraries, each on its own record of NaN samples, naming each other where the
// originals do: whatever runs on them (chains, running averages, the other channel's steps)
// leaves the originals as they were.
class NaNCopies {
 public:
  NaNCopies(uint32_t samples, double xIncrement) : samples_(samples), xIncrement_(xIncrement) {}
  NaNCopies(const NaNCopies&) = delete;
  NaNCopies& operator=(const NaNCopies&) = delete;
  ~NaNCopies() {
    while (first_ != nullptr) {
      Node* next = first_->next;
      delete first_;
      first_ = next;
    }
  }

  // The copy of `original` (null for null); null when memory runs out.
  measLib* of(const measLib* original) {
    if (original == nullptr) return nullptr;
    for (Node* n = first_; n != nullptr; n = n->next) {
      if (n->original == original) return &n->library;
    }
    Node* node = tryNew<Node>(original, first_);
    if (node == nullptr) return nullptr;
    first_ = node;
    measLib& copy = node->library;
    measArray& input = node->input;
    if (input.reserve(samples_) != kMeasSuccess || copy.engine.copyState(original->engine) != kMeasSuccess) {
      return nullptr;
    }
    // All-ones bytes, which read as NaN.
    if (samples_ > 0) std::memset(input.data, 0xFF, samples_ * sizeof(double));
    input.count = samples_;
    input.initialX = 0.0;
    input.xIncrement = xIncrement_;
    copy.settings = original->settings;
    copy.usesOtherChannel = original->usesOtherChannel;
    // Registered before the libraries it names are copied, so a pair that names each other ends.
    bool complete = named(copy.settings, original->settings);
    for (uint32_t i = 0; complete && i < copy.engine.chainLength(); ++i) {
      complete = named(copy.engine.stepSettings(i), original->engine.stepSettings(i));
    }
    return complete ? &copy : nullptr;
  }

 private:
  struct Node {
    Node(const measLib* o, Node* n) : original(o), library(&input), next(n) {}
    const measLib* original;
    measArray input;
    measLib library;
    Node* next;
  };

  // Points a copy's settings at the copy of the library the original's name; false when it
  // cannot be made.
  bool named(measSettings& copied, const measSettings& original) {
    copied.otherChannel = of(original.otherChannel);
    return original.otherChannel == nullptr || copied.otherChannel != nullptr;
  }

  uint32_t samples_;
  double xIncrement_;
  Node* first_ = nullptr;
};

}  // namespace

measLib::measLib(measArray* in) : input(in), engine(in) { settings.setDefaults(); }

void measLib::markDirty() { dirty = true; }

bool measLib::isDirty() { return dirty; }

bool measLib::isTwoChannelMeasurement(int32_t id) {
  switch (id) {
    case 1014:
    case 1018:
    case 4012:
    case 4013:
    case 4014:
    case 4015:
      return true;
    default:
      return false;
  }
}

uint32_t measLib::checkOtherChannel(int32_t id) {
  if (!isTwoChannelMeasurement(id)) return kMeasSuccess;
  // No other channel is no second channel either.
  if (settings.otherChannel == this || settings.otherChannel == nullptr) return kMeasOtherChannelIsThis;
  if (settings.otherChannel != nullptr && settings.otherChannel->usesOtherChannel != 0) {
    return kMeasOtherChannelChained;
  }
  return kMeasSuccess;
}

bool measLib::companionChanged() const {
  const measLib* companion = settings.otherChannel;
  if (companion == nullptr || companion == this) return false;
  return companion != seenCompanion_ || companion->revision_ != seenRevision_ || companion->dirty ||
         !companion->settings.equals(*companion->engine.settings);
}

void measLib::followCompanion(int32_t id) {
  if (!restsOnCompanion(id) || !companionChanged()) return;
  if (usesOtherChannel != 0) {
    engine.invalidateAll();
    ++revision_;
    return;
  }
  // Without a two-channel step only the time delay and the phase delay built on it are kept; the
  // channel operations are computed on every fetch.
  for (const uint32_t twoChannel : {1014u, 1018u}) engine.table.find(twoChannel)->invalidate();
}

void measLib::noteCompanion(int32_t id) {
  if (!restsOnCompanion(id)) return;
  seenCompanion_ = settings.otherChannel;
  seenRevision_ = seenCompanion_ != nullptr ? seenCompanion_->revision_ : 0;
}

uint32_t measLib::concluded(int32_t id, uint32_t status) {
  noteCompanion(id);
  if (engine.takeUnfinishedInput()) dirty = true;
  return status;
}

void measLib::nameRecord(const measRecordId& id) {
  recordsNamed_ = true;
  engine.record = id;
}

uint32_t measLib::fetchScalar(int32_t id, double* value) {
  if (value == nullptr) return kMeasNullOutput;
  // An engine that could not be built has no objects to ask.
  if (!engine.usable()) return kMeasConstructionFailed;
  if (const uint32_t refused = checkOtherChannel(id)) return refused;
  followCompanion(id);
  syncSettings();
  dirty = false;
  const uint32_t status = engine.measureScalar(id, value);
  return concluded(id, status);
}

uint32_t measLib::fetchScalarStats(int32_t id, double* value, double* mean, double* stdev, double* min,
                                   double* max, uint32_t* count) {
  if (value == nullptr || mean == nullptr || stdev == nullptr || min == nullptr || max == nullptr ||
      count == nullptr) {
    return kMeasNullOutput;
  }
  if (!engine.usable()) return kMeasConstructionFailed;
  if (const uint32_t refused = checkOtherChannel(id)) return refused;
  followCompanion(id);
  syncSettings();
  dirty = false;
  const uint32_t status = engine.measureScalarStats(id, value, mean, stdev, min, max, count);
  return concluded(id, status);
}

uint32_t measLib::fetchArray(int32_t id, uint32_t size, double* buffer, uint32_t* count, double* initialX,
                             double* xIncrement) {
  // A size without a buffer would be written through a null pointer.
  if (count == nullptr || initialX == nullptr || xIncrement == nullptr || (buffer == nullptr && size != 0)) {
    return kMeasNullOutput;
  }
  if (!engine.usable()) return kMeasConstructionFailed;
  if (const uint32_t refused = checkOtherChannel(id)) return refused;
  followCompanion(id);
  syncSettings();
  if (size != 0 || buffer != nullptr) dirty = false;
  const uint32_t status = engine.measureArray(id, size, buffer, count, initialX, xIncrement);
  return concluded(id, status);
}

uint32_t measLib::querySizeOnNaN(int32_t id, uint32_t samples, double xIncrement, uint32_t* count) const {
  if (count == nullptr) return kMeasNullOutput;
  *count = 0;
  if (!engine.usable()) return kMeasConstructionFailed;
  NaNCopies copies(samples, xIncrement);
  measLib* copy = copies.of(this);
  if (copy == nullptr) return kMeasOutOfMemory;
  double initialX = 0.0;
  double increment = 0.0;
  return copy->fetchArray(id, 0, nullptr, count, &initialX, &increment);
}

uint32_t measLib::inputCount() { return input->count; }

double measLib::inputInitialX() { return input->initialX; }

double measLib::inputXIncrement() { return input->xIncrement; }

void measLib::syncSettings() {
  if (!dirty && settings.equals(*engine.settings)) return;
  // Each acquisition of its own: a running result holds at most one unnamed record.
  if (dirty && !recordsNamed_) engine.record = {++refills_, {}};
  engine.invalidateAll();
  ++revision_;
  engine.settings->copy(settings);
}

uint32_t measLib::addProcessing(int32_t id) {
  if (!engine.usable()) return kMeasConstructionFailed;
  if (isTwoChannelMeasurement(id)) {
    if (const uint32_t refused = checkOtherChannel(id)) return refused;
    usesOtherChannel = 1;
  }
  syncSettings();
  return engine.addStep(id);
}

}  // namespace qvmeas
