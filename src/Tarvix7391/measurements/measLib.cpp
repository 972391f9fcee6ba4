#include "measurements/measLib.h"

#include "measurements/measStatus.h"

namespace qvmeas {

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

uint32_t measLib::fetchScalar(int32_t id, double* value) {
  if (value == nullptr) return kMeasNullOutput;
  // An engine that could not be built has no objects to ask.
  if (!engine.usable()) return kMeasConstructionFailed;
  if (const uint32_t refused = checkOtherChannel(id)) return refused;
  syncSettings();
  dirty = false;
  return engine.measureScalar(id, value);
}

uint32_t measLib::fetchScalarStats(int32_t id, double* value, double* mean, double* stdev, double* min,
                                   double* max, uint32_t* count) {
  if (value == nullptr || mean == nullptr || stdev == nullptr || min == nullptr || max == nullptr ||
      count == nullptr) {
    return kMeasNullOutput;
  }
  if (!engine.usable()) return kMeasConstructionFailed;
  if (const uint32_t refused = checkOtherChannel(id)) return refused;
  syncSettings();
  dirty = false;
  return engine.measureScalarStats(id, value, mean, stdev, min, max, count);
}

uint32_t measLib::fetchArray(int32_t id, uint32_t size, double* buffer, uint32_t* count, double* initialX,
                             double* xIncrement) {
  // A size without a buffer would be written through a null pointer.
  if (count == nullptr || initialX == nullptr || xIncrement == nullptr || (buffer == nullptr && size != 0)) {
    return kMeasNullOutput;
  }
  if (!engine.usable()) return kMeasConstructionFailed;
  if (const uint32_t refused = checkOtherChannel(id)) return refused;
  syncSettings();
  if (size != 0 || buffer != nullptr) dirty = false;
  return engine.measureArray(id, size, buffer, count, initialX, xIncrement);
}

uint32_t measLib::inputCount() { return input->count; }

double measLib::inputInitialX() { return input->initialX; }

double measLib::inputXIncrement() { return input->xIncrement; }

void measLib::syncSettings() {
  if (!dirty && settings.equals(*engine.settings)) return;
  engine.invalidateAll();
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
