/*
 * Measurements with no signal math of their own: one answers every call with the unknown-ID
 * status, one returns a value another computation pushes into it, and one runs the engine's
 * processing chain.
 */
#include "measurements/specialMeas.h"

#include "measurements/measEngine.h"
#include "measurements/measStatus.h"

namespace qvmeas {

uint32_t invalidMeas::setInput(uint32_t, baseMeas*) {
  status() = kMeasUnknownId;
  return kMeasUnknownId;
}

double invalidMeas::evaluate() { return fail(kMeasUnknownId); }

double invalidMeas::fetch(uint32_t, double*, uint32_t*, double*, double*) { return fail(kMeasUnknownId); }

uint32_t invalidMeas::resultLength() {
  status() = kMeasUnknownId;
  return 1;
}

double invalidMeas::resultAt(uint32_t) { return fail(kMeasUnknownId); }

double invalidMeas::resultX(uint32_t) { return fail(kMeasUnknownId); }

double invalidMeas::compute(const double*, uint32_t, double, double) { return 1.0; }

double measExploiter::compute(const double*, uint32_t, double, double) {
  // Evaluating key 61 is what pushes this object's value; that call's own result is dropped.
  evaluateInput(61);
  return value;
}

double doPreprocess::compute(const double*, uint32_t, double, double) {
  engine->runChain();
  return 1.0;
}

}  // namespace qvmeas
