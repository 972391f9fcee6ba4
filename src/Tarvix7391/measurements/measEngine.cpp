/*
 * Builds one channel's table of measurement objects from a fixed ID list and wires each object's
 * inputs and partners from a static table. It then serves scalar, statistics and array requests by
 * looking an object up and fetching from it. A processing chain of steps, each with its own
 * settings snapshot, is run by runChain, which swaps every step's output into the input. The
 * status field is shared and sticky: requests reset it and read it back after fetching. Clearing
 * statistics and running steps invalidate every object except the chain runner, so results are
 * recomputed from the current input.
 */
#include "measurements/measEngine.h"

#include <cmath>

#include "measurements/arrayMeas.h"
#include "measurements/edgeMeas.h"
#include "measurements/filterMeas.h"
#include "measurements/histogramMeas.h"
#include "measurements/levelMeas.h"
#include "measurements/measAlloc.h"
#include "measurements/measKeys.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"
#include "measurements/refLevelMeas.h"
#include "measurements/spectrumMeas.h"
#include "measurements/timeMeas.h"

namespace qvmeas {

namespace {

// Every ID of the table, in the order the objects are made.
constexpr uint32_t kIds[] = {
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    16,   17,   18,   19,   500,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
    1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007,
    2008, 2009, 2010, 2011, 3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011,
    4000, 4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 4010, 4011, 4012, 4013, 4014, 4015,
    4016, 4017, 4018, 4019, 4020, 4021, 4022, 4023, 4024, 4025, 4026, 4027};
// Ties the length of the ID list to kTableSlots, so an ID added without raising the slot count
// fails to compile.
static_assert(sizeof(kIds) / sizeof(kIds[0]) == measEngine::kTableSlots);

// One wiring row: the object of `id` receives the object of `target` as its input under `key`.
struct Wire {
  uint32_t id;
  uint32_t key;
  uint32_t target;
};

// Inputs and partners by measurement; the rows of 2000-2011 also wire 3000-3011 on the time histogram.
constexpr Wire kWiring[] = {
    {0, kKeyStartLevel, 1000},
    {0, kKeyEndLevel, 1002},
    {1, kKeyStartLevel, 1002},
    {1, kKeyEndLevel, 1000},
    {2, kKeyPeriod, 3},
    {3, kKeyMidRefVolts, 1001},
    {5, kKeyMinuend, 6},
    {5, kKeySubtrahend, 7},
    {6, kKeyMinimum, 7},
    {7, kKeyMaximum, 6},
    {8, kKeyLastAcqHistogram, 4001},
    {8, kKeyTop, 1007},
    {9, kKeyLastAcqHistogram, 4001},
    {9, kKeyBase, 1006},
    {11, kKeyMidRefVolts, 1001},
    {11, kKeyWidthPositive, 12},
    {12, kKeyMidRefVolts, 1001},
    {12, kKeyWidthNegative, 11},
    {13, kKeyDutyPositive, 14},
    {14, kKeyPeriod, 3},
    {14, kKeyWidthPositive, 12},
    {15, kKeyMinuend, 8},
    {15, kKeySubtrahend, 9},
    {16, kKeyPeriod, 3},
    {17, kKeyPeriod, 3},
    {18, kKeyLowRefVolts, 1000},
    {18, kKeyMidRefVolts, 1001},
    {18, kKeyHighRefVolts, 1002},
    {18, kKeyHigh, 8},
    {18, kKeyLow, 9},
    {18, kKeyAmplitude, 15},
    {19, kKeyLowRefVolts, 1000},
    {19, kKeyHighRefVolts, 1002},
    {19, kKeyHigh, 8},
    {19, kKeyLow, 9},
    {19, kKeyAmplitude, 15},
    {1000, kKeyAmplitude, 15},
    {1000, kKeyLow, 9},
    {1000, kKeyPeakToPeak, 5},
    {1000, kKeyMinimum, 7},
    {1000, kKeyBase, 1006},
    {1000, kKeyTopMinusBase, 1017},
    {1001, kKeyAmplitude, 15},
    {1001, kKeyLow, 9},
    {1001, kKeyPeakToPeak, 5},
    {1001, kKeyMinimum, 7},
    {1001, kKeyBase, 1006},
    {1001, kKeyTopMinusBase, 1017},
    {1002, kKeyAmplitude, 15},
    {1002, kKeyLow, 9},
    {1002, kKeyPeakToPeak, 5},
    {1002, kKeyMinimum, 7},
    {1002, kKeyBase, 1006},
    {1002, kKeyTopMinusBase, 1017},
    {1003, kKeyAverage, 10},
    {1004, kKeyPeriod, 3},
    {1004, kKeyCycleAverage, 17},
    {1006, kKeyLow, 9},
    {1006, kKeyMinimum, 7},
    {1007, kKeyHigh, 8},
    {1007, kKeyMaximum, 6},
    {1008, kKeyAmpSpectrum, 4003},
    {1008, kKeyFftAmplitude, 1009},
    {1009, kKeySource, 1008},
    {1010, kKeyStartLevel, 1002},
    {1010, kKeyEndLevel, 1000},
    {1010, kKeyEdgeTime, 0},
    {1011, kKeyStartLevel, 1000},
    {1011, kKeyEndLevel, 1002},
    {1011, kKeyEdgeTime, 1},
    {1012, kKeyDcEstimate, 1013},
    {1014, kKeyMidRefVolts, 1001},
    {1015, kKeyMidRefVolts, 1001},
    {1016, kKeyPeriod, 1015},
    {1017, kKeyMinuend, 1007},
    {1017, kKeySubtrahend, 1006},
    {1018, kKeyTimeDelay, 1014},
    {1018, kKeyPeriod, 3},
    {2000, kKeyHistogram, 4004},
    {2000, kKeyHistStdev, 2001},
    {2000, kKeyHistHits, 2004},
    {2000, kKeyHistMax, 2005},
    {2000, kKeyHistMin, 2006},
    {2000, kKeyHistMode, 2010},
    {2001, kKeySource, 2000},
    {2002, kKeyMinuend, 2005},
    {2002, kKeySubtrahend, 2006},
    {2003, kKeySource, 2007},
    {2004, kKeySource, 2000},
    {2005, kKeySource, 2000},
    {2006, kKeySource, 2000},
    {2007, kKeyHistMean, 2000},
    {2007, kKeyHistStdev, 2001},
    {2007, kKeyHistHits, 2004},
    {2007, kKeyHistogram, 4004},
    {2007, kKeyHistMedian, 2003},
    {2007, kKeyHistWithin2, 2008},
    {2007, kKeyHistWithin3, 2009},
    {2008, kKeySource, 2007},
    {2009, kKeySource, 2007},
    {2010, kKeySource, 2000},
    {2011, kKeySource, 4004},
    {4001, kKeyMinimum, 7},
    {4001, kKeyPeakToPeak, 5},
    {4002, kKeyAmpSpectrum, 4003},
    {4003, kKeyPhaseSpectrum, 4002},
    {4004, kKeyNewHits, 2011},
    {4005, kKeyNewHits, 3011},
    {4019, kKeyDbSpectrum, 4003},
    {4019, kKeyFftAmplitude, 1009},
};

// The time histogram's twin of a voltage-histogram statistics ID or its histogram.
uint32_t timeTwin(uint32_t id) { return id == 4004 ? 4005 : id + 1000; }
// IDs whose wiring rows are repeated for their time-histogram twins: {2000, kKeyHistogram, 4004}
// also wires 3000 to 4005, and {2007, kKeyHistMedian, 2003} wires 3007 to 3003.
bool voltageStatistic(uint32_t id) { return id >= 2000 && id <= 2011; }

// Several IDs share one class (0 and 1; 5, 15, 1017, 2002 and 3002), so what sets them apart is
// only their wiring. A null return, whether for an unknown ID or a failed allocation, is treated
// as out of memory by the constructor.
baseMeas* create(uint32_t id) {
  switch (id) {
    case 0:
    case 1:
      return tryNew<measRiseFallTime>();
    case 2:
    case 1016:
      return tryNew<measFrequency>();
    case 3:
      return tryNew<measPeriod>();
    case 8:
      return tryNew<measVoltageHi>();
    case 9:
      return tryNew<measVoltageLo>();
    case 11:
      return tryNew<measWidthNegative>();
    case 12:
      return tryNew<measWidthPositive>();
    case 13:
      return tryNew<measDutyCycleNegative>();
    case 14:
      return tryNew<measDutyCyclePositive>();
    case 16:
      return tryNew<measVoltageCycleRMS>();
    case 17:
      return tryNew<measVoltageCycleAverage>();
    case 18:
      return tryNew<measOvershoot>();
    case 19:
      return tryNew<measPreshoot>();
    case 1000:
      return tryNew<measLowRefVolts>();
    case 1001:
      return tryNew<measMidRefVolts>();
    case 1002:
      return tryNew<measHighRefVolts>();
    case 1003:
      return tryNew<measArea>();
    case 1004:
      return tryNew<measCycleArea>();
    case 1005:
      return tryNew<measIntegral>();
    case 1006:
      return tryNew<measVoltageBase>();
    case 1007:
      return tryNew<measVoltageTop>();
    case 1010:
    case 1011:
      return tryNew<measSlewRate>();
    case 1012:
      return tryNew<measACEstimate>();
    case 1013:
      return tryNew<measDCEstimate>();
    case 1014:
      return tryNew<measTimeDelay>();
    case 1015:
      return tryNew<measAvgPeriod>();
    case 1018:
      return tryNew<measPhaseDelay>();
    case 4:
      return tryNew<measVoltageRMS>();
    case 5:
    case 15:
    case 1017:
    case 2002:
    case 3002:
      return tryNew<measDifference>();
    case 6:
      return tryNew<measVoltageMax>();
    case 7:
      return tryNew<measVoltageMin>();
    case 10:
      return tryNew<measVoltageAverage>();
    case 500:
      return tryNew<doPreprocess>();
    case 1009:
    case 2001:
    case 2003:
    case 2004:
    case 2005:
    case 2006:
    case 2008:
    case 2009:
    case 2010:
    case 2011:
    case 3001:
    case 3003:
    case 3004:
    case 3005:
    case 3006:
    case 3008:
    case 3009:
    case 3010:
    case 3011:
      return tryNew<measExploiter>();
    case 2000:
    case 3000:
      return tryNew<measHistogramMean>();
    case 2007:
    case 3007:
      return tryNew<measHistogramMeanPlusStdev>();
    case 4000:
      return tryNew<measPreprocessed>();
    case 4001:
      return tryNew<measHistogram>();
    case 4004:
      return tryNew<measRunVoltageHistogram>();
    case 4005:
      return tryNew<measRunTimeHistogram>();
    case 1008:
      return tryNew<measFFTFrequency>();
    case 4002:
      return tryNew<measPhaseSpectrum>();
    case 4003:
      return tryNew<measAmpSpectrum>();
    case 4006:
      return tryNew<measArrayIntegral>();
    case 4007:
      return tryNew<measDerivative>();
    case 4008:
      return tryNew<measInverse>();
    case 4009:
      return tryNew<measHanningWindow>();
    case 4010:
      return tryNew<measFlatTopWindow>();
    case 4011:
      return tryNew<measPolyInterpolate>();
    case 4012:
      return tryNew<measMultChannels>();
    case 4013:
      return tryNew<measAddChannels>();
    case 4014:
      return tryNew<measSubChannels>();
    case 4015:
      return tryNew<measDivChannels>();
    case 4016:
      return tryNew<measArrayAverage>();
    case 4017:
      return tryNew<measButterworthFilter>();
    case 4018:
      return tryNew<measChebyshevFilter>();
    case 4019:
      return tryNew<measDbConversion>();
    case 4020:
      return tryNew<measHammingWindow>();
    case 4021:
      return tryNew<measFIRFilter>();
    case 4022:
      return tryNew<measBesselFilter>();
    case 4023:
      return tryNew<measTriangleWindow>();
    case 4024:
      return tryNew<measBlackmanWindow>();
    case 4025:
      return tryNew<measArrayOffset>();
    case 4026:
      return tryNew<measArrayGain>();
    case 4027:
      return tryNew<measImpulse>();
    default:
      return nullptr;  // every ID of the table has its class above
  }
}

}  // namespace

// `invalid` is initialized before the table is reserved and before any object is made, because
// both take its address.
measEngine::measEngine(measArray* in) : input(in) {
  own_ = tryNew<measSettings>();
  settings = own_;
  if (own_ == nullptr || invalid.init(this, nullptr, 1) != 0 || table.reserve(kTableSlots, &invalid) != 0) {
    status = kMeasOutOfMemory;
  }
  // The loop runs only while status is still success, so the first failure ends it.
  for (uint32_t i = 0; status == kMeasSuccess && i < kTableSlots; ++i) {
    baseMeas* m = create(kIds[i]);
    // An object that cannot be initialized is not yet in the table, so it is deleted here.
    if (m == nullptr || m->init(this, &invalid, 4) != 0) {
      delete m;
      status = kMeasOutOfMemory;
      break;
    }
    // When the table refuses the object it is deleted here, and insert's code becomes the status,
    // which stops the loop.
    const uint32_t inserted = table.insert(kIds[i], m);
    if (inserted != 0) {
      delete m;
      status = inserted;
    }
  }
  // Any failure collapses to kMeasConstructionFailed. preprocess stays null, so usable() is false
  // and every request is refused.
  if (status != kMeasSuccess) {
    status = kMeasConstructionFailed;
    return;
  }
  auto wire = [this](uint32_t id, uint32_t key, uint32_t target) {
    return table.find(id)->setInput(key, table.find(target)) == kMeasSuccess;
  };
  for (const Wire& w : kWiring) {
    // A wiring failure returns before preprocess is set, so the engine stays unusable.
    if (!wire(w.id, w.key, w.target)) return;
    if (voltageStatistic(w.id) && !wire(timeTwin(w.id), w.key, timeTwin(w.target))) return;
  }
  // Setting preprocess last marks construction as complete; usable() tests only this pointer.
  preprocess = table.find(kChainRunnerId);
}

// The chain's snapshots are freed first, then every slot's object, then the engine's own settings.
measEngine::~measEngine() {
  clearProcessing();
  for (uint32_t slot = 0; slot < table.slotCount(); ++slot) delete table.objectAt(slot);
  delete own_;
}

// Checked in order: an empty input, then an x increment of zero or less, then the settings
// themselves.
uint32_t measEngine::inputCheck() const {
  if (input->holdsNoSamples()) return kMeasNoWaveform;
  if (input->xIncrement <= 0.0) return kMeasBadXIncrement;
  return settings->validate();
}

// A step keeps a copy of the settings as they are now, so later changes to the engine's settings
// leave it alone. ID 4000 is accepted without adding a step, and at 100 steps the chain is full.
uint32_t measEngine::addStep(int32_t id) {
  if (!usable()) return kMeasConstructionFailed;
  status = kMeasSuccess;
  if (id == kPreprocessedId) return kMeasSuccess;
  if (chainLength_ >= kMaxChainSteps) return kMeasChainFull;
  measSettings* snapshot = tryNew<measSettings>(*settings);
  if (snapshot == nullptr) return kMeasOutOfMemory;
  // The step's ID is stored next to its object pointer because copyState rebuilds the pointers
  // from the IDs: another engine's objects are not this one's.
  steps_[chainLength_] = table.find(static_cast<uint32_t>(id));
  stepIds_[chainLength_] = id;
  snapshots_[chainLength_] = snapshot;
  chainLength_ += 1;
  return kMeasSuccess;
}

uint32_t measEngine::copyState(const measEngine& from) {
  if (!usable() || !from.usable()) return kMeasConstructionFailed;
  // The old chain is freed first, so the copied steps replace it rather than being appended to it.
  clearProcessing();
  for (uint32_t i = 0; i < from.chainLength_; ++i) {
    measSettings* snapshot = tryNew<measSettings>(*from.snapshots_[i]);
    if (snapshot == nullptr) return kMeasOutOfMemory;
    steps_[i] = table.find(static_cast<uint32_t>(from.stepIds_[i]));
    stepIds_[i] = from.stepIds_[i];
    snapshots_[i] = snapshot;
    // The length grows one step at a time, so a failed snapshot leaves a chain of exactly the
    // steps copied so far, which clearProcessing later frees.
    chainLength_ = i + 1;
  }
  // The objects of these IDs are of the classes `create` makes for them.
  for (uint32_t id : {4004u, 4005u}) {
    auto* histogram = static_cast<measRunVoltageHistogram*>(table.find(id));
    if (histogram->copyRunning(*static_cast<const measRunVoltageHistogram*>(from.table.find(id))) !=
        kMeasSuccess)
      return kMeasOutOfMemory;
  }
  // The array average's running result is copied like the histograms'. Any failure of copyRunning
  // is reported as out of memory.
  auto* average = static_cast<measArrayAverage*>(table.find(4016));
  if (average->copyRunning(*static_cast<const measArrayAverage*>(from.table.find(4016))) != kMeasSuccess)
    return kMeasOutOfMemory;
  // Copied last, and only once every running copy has succeeded.
  impulseGenerated = from.impulseGenerated;
  return kMeasSuccess;
}

// Only the snapshots are freed; the step objects belong to the table and are just forgotten here.
void measEngine::clearProcessing() {
  for (uint32_t i = 0; i < chainLength_; ++i) {
    delete snapshots_[i];
    snapshots_[i] = nullptr;
    steps_[i] = nullptr;
  }
  chainLength_ = 0;
}

uint32_t measEngine::clearStats(int32_t id) {
  status = kMeasSuccess;
  // The clear is counted before any statistics restart; takeRecord hands this count on as
  // clearsBefore.
  ledger_.countClear();
  if (id == kAllMeasurements) {
    for (uint32_t slot = 0; slot < table.slotCount(); ++slot) {
      if (baseMeas* m = table.objectAt(slot)) m->clearStats();
    }
  } else {
    // A single ID goes straight to its object through table.find.
    table.find(static_cast<uint32_t>(id))->clearStats();
  }
  // What a cleared running result answered and pushed (hits, bins, an average) no longer holds:
  // every result is computed again on the input as it is, which the chain made and keeps.
  invalidateAllBut(preprocess);
  // Returns the status, which a clearStats call may have set.
  return status;
}

// isNew is false from the start, so a failure in the ledger or in take leaves it false.
uint32_t measEngine::takeRecord(measTakenRecords& taken, bool* isNew) {
  *isNew = false;
  uint64_t clearsBefore = 0;
  const uint32_t noted = ledger_.note(record, &clearsBefore);
  return noted != kMeasSuccess ? noted : taken.take(record, clearsBefore, isNew);
}

// Only steps with IDs 4004, 4005 and 4016 are considered. With a 4005 step in the chain, that step
// and 3000 through 3011 answer for it.
bool measEngine::answersForAStep(const baseMeas* m) const {
  for (uint32_t i = 0; i < chainLength_; ++i) {
    const auto id = static_cast<uint32_t>(stepIds_[i]);
    if (id != 4004 && id != 4005 && id != 4016) continue;
    if (steps_[i] == m) return true;
    // The statistics of the bins: 2000-2011 of the voltage histogram, 3000-3011 of the time one.
    const uint32_t statistics = id == 4004 ? 2000 : id == 4005 ? 3000 : 0;
    // For 4016 `statistics` is 0 and nothing is scanned. For 4004, s runs over 2000 through 2011,
    // which is 12 IDs.
    for (uint32_t s = statistics; statistics != 0 && s <= statistics + 11; ++s) {
      if (table.find(s) == m) return true;
    }
  }
  return false;
}

bool measEngine::isStep(const baseMeas* m) const {
  for (uint32_t i = 0; i < chainLength_; ++i) {
    if (steps_[i] == m) return true;
  }
  return false;
}

void measEngine::invalidateAll() { invalidateAllBut(nullptr); }

// Empty slots and the kept object are skipped.
void measEngine::invalidateAllBut(const baseMeas* kept) {
  for (uint32_t slot = 0; slot < table.slotCount(); ++slot) {
    baseMeas* m = table.objectAt(slot);
    if (m != nullptr && m != kept) m->invalidate();
  }
}

// ID 4000 answers success with 0. status is checked again after the fetch because the fetch may
// change it. A NaN result is still stored, but reported as kMeasNaNResult.
uint32_t measEngine::measureScalar(int32_t id, double* value) {
  *value = 0.0;
  if (!usable()) return kMeasConstructionFailed;
  if (id == kPreprocessedId) return kMeasSuccess;
  status = inputCheck();
  if (status != kMeasSuccess) return status;
  // A size of 0 and null outputs ask the object for its scalar only.
  const double x = table.find(static_cast<uint32_t>(id))->fetch(0, nullptr, nullptr, nullptr, nullptr);
  if (status != kMeasSuccess) return status;
  *value = x;
  return std::isnan(x) ? kMeasNaNResult : kMeasSuccess;
}

uint32_t measEngine::measureScalarStats(int32_t id, double* value, double* mean, double* stdev, double* min,
                                        double* max, uint32_t* count) {
  *value = *mean = *stdev = *min = *max = 0.0;
  *count = 0;
  if (!usable()) return kMeasConstructionFailed;
  if (id == kPreprocessedId) return kMeasSuccess;
  status = inputCheck();
  if (status != kMeasSuccess) return status;
  baseMeas* m = table.find(static_cast<uint32_t>(id));
  const double x = m->fetch(0, nullptr, nullptr, nullptr, nullptr);
  double tMean = 0.0, tStdev = 0.0, tMin = 0.0, tMax = 0.0;
  uint32_t tCount = 0;
  // Stats are gathered before the single status check, so a failure during either the fetch or the
  // stats leaves every output at zero.
  m->getStats(&tMean, &tStdev, &tMin, &tMax, &tCount);
  if (status != kMeasSuccess) return status;
  *value = x;
  *mean = tMean;
  *stdev = tStdev;
  *min = tMin;
  *max = tMax;
  *count = tCount;
  // A NaN in the value or in any statistic gives the NaN status, with every value still written.
  const bool nan =
      std::isnan(x) || std::isnan(tMean) || std::isnan(tStdev) || std::isnan(tMin) || std::isnan(tMax);
  return nan ? kMeasNaNResult : kMeasSuccess;
}

uint32_t measEngine::measureArray(int32_t id, uint32_t size, double* buffer, uint32_t* count,
                                  double* initialX, double* xIncrement) {
  *count = 0;
  *initialX = 0.0;
  *xIncrement = 0.0;
  // Unlike the scalar requests, ID 4000 is not answered early here; it reaches its object like any
  // other ID.
  if (!usable()) return kMeasConstructionFailed;
  status = inputCheck();
  if (status != kMeasSuccess) return status;
  table.find(static_cast<uint32_t>(id))->fetch(size, buffer, count, initialX, xIncrement);
  // The status may have been set during the fetch.
  return status;
}

void measEngine::runChain() {
  // Each step runs with its own snapshot as the settings; the engine's pointer is put back after
  // the loop, however the loop ends.
  measSettings* saved = settings;
  endedAtAnEmptyStep_ = false;
  uint32_t done = 0;
  for (; done < chainLength_; ++done) {
    settings = snapshots_[done];
    // The settings a step keeps were copied when it was added, unchecked: they pass the check a
    // measurement's settings pass before anything is sized from them.
    if (const uint32_t refused = settings->validate(); refused != kMeasSuccess) {
      status = refused;
      break;
    }
    baseMeas* step = steps_[done];
    runningStep_ = step;
    // The step's output length is derived from the current input's count, which earlier steps may
    // have changed.
    const uint32_t n = step->outputLength(input->count);
    if (status != kMeasSuccess) break;  // a step's settings leave no length
    // reserve reuses the output buffer when it is large enough, so most steps allocate nothing.
    if (output.reserve(n) != kMeasSuccess) {
      status = kMeasOutOfMemory;
      break;
    }
    step->evaluate();
    // What the step evaluated on its input (itself, the extremes a histogram spans, the spectrum
    // and its largest bin a dB conversion reads, the partners they pushed into) holds for that input
    // only: the next step and every measurement after the chain compute it again on the step's result.
    invalidateAllBut(preprocess);
    // Every measurement after the chain reads the input as a record of samples, as it reads a
    // fetched one: a step that leaves no samples makes no record, nor does a running step that holds
    // no record (its zero bins or zeros are no record's).
    if (status == kMeasSuccess && step->holdsNoRecord()) endedAtAnEmptyStep_ = true;
    if (status == kMeasSuccess && (endedAtAnEmptyStep_ || output.holdsNoSamples())) status = kMeasNoWaveform;
    if (status != kMeasSuccess) break;
    // The step's result becomes the input, and the old input's buffer becomes the output for the
    // next step to fill.
    swapArrays(*input, output);
  }
  // At least one step had already replaced the input before the failure.
  if (status != kMeasSuccess && done != 0) unfinishedInput_ = true;
  // Cleared so that inputIsRecordOf goes back to treating every step as a step rather than as the
  // running one.
  runningStep_ = nullptr;
  settings = saved;
  // Frees whichever buffer was left in output by the last swap.
  output.release();
}

}  // namespace qvmeas
