#pragma once

#include <cstdint>

#include "measurements/measArray.h"
#include "measurements/measDependencies.h"
#include "measurements/measRecord.h"

namespace qvmeas {

class measEngine;
class measStats;
struct measSettings;

// One measurement: evaluated lazily and cached per record, its statistics fed once per record at its
// first fetch, its inputs and partners looked up by key. A computation hands by-products to partners
// through setValue, which then answer from their cache.
class baseMeas {
 public:
  baseMeas() = default;
  baseMeas(const baseMeas&) = delete;
  baseMeas& operator=(const baseMeas&) = delete;

  virtual uint32_t init(measEngine* engine, baseMeas* defaultObject, uint32_t buckets);
  virtual ~baseMeas();
  virtual uint32_t enableStats(int32_t mode);
  virtual uint32_t setInput(uint32_t key, baseMeas* object);
  virtual double evaluate();
  virtual double fetch(uint32_t size, double* buffer, uint32_t* count, double* initialX, double* xIncrement);
  virtual void getStats(double* mean, double* stdev, double* min, double* max, uint32_t* count);
  virtual void invalidate();
  virtual bool isValid();
  virtual void clearStats();
  virtual double setValue(double v);
  virtual uint32_t outputLength(uint32_t inputCount);
  virtual uint32_t resultLength();
  virtual double resultAt(uint32_t i);
  virtual double resultX(uint32_t i);
  // True for a running result (an accumulating histogram, the array average) that has taken no
  // record since it last started anew: as a step it has nothing to pass on.
  virtual bool holdsNoRecord();
  virtual double compute(const double* data, uint32_t count, double xIncrement, double initialX) = 0;

 protected:
  uint32_t& status() const;
  const measSettings& settings() const;
  measArray& output() const;
  baseMeas* input(uint32_t key) const { return inputs.find(key); }
  double evaluateInput(uint32_t key) const { return input(key)->evaluate(); }
  void push(uint32_t key, double v) const { input(key)->setValue(v); }
  // Sets the engine status and yields the failure value of every computation.
  double fail(uint32_t code) const;
  // Ends an array transformation: not cached, so every evaluation writes the output again.
  double transformed() {
    valid = false;
    return 1.0;
  }
  // Whether a running result takes the engine's record: false for one it has taken before, or
  // with status 4 when memory runs out.
  bool takesRecord(measTakenRecords& taken) const;

  double value = 0.0;
  bool valid = false;
  bool statsPending = true;
  measEngine* engine = nullptr;
  measStats* stats = nullptr;
  measDependencies inputs;

 private:
  // The records whose value the statistics hold: one value per record, however often the record
  // is measured again.
  measTakenRecords statsTaken_;
};

// A measurement with a result array of its own (histogram bins, spectrum, running average) that stays
// cached and is copied into the engine's output on every evaluation.
class baseArrayMeas : public baseMeas {
 public:
  double evaluate() override;
  uint32_t resultLength() override;
  double resultAt(uint32_t i) override;
  double resultX(uint32_t i) override;
  // The spectrum fills its phase partner's array directly.
  measArray& resultArray() { return result; }
  // Takes `from`'s value and result array, so that a copy of an engine goes on from where the
  // original is. 0, or 4 when the array cannot be allocated.
  uint32_t copyRunning(const baseArrayMeas& from);

 protected:
  measArray result;
};

// Array transformations write min(outputLength, capacity) elements into the engine's output, are not
// cached and answer 1.0; this starts that output with the given axis and returns the element count.
uint32_t beginOutput(measArray& out, uint32_t length, double xIncrement, double initialX);

}  // namespace qvmeas
