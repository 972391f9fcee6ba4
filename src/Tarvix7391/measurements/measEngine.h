#pragma once

#include <cstdint>

#include "measurements/measArray.h"
#include "measurements/measRecord.h"
#include "measurements/measTable.h"
#include "measurements/specialMeas.h"

namespace qvmeas {

struct measSettings;

// Owns the measurement objects of one channel, the processing chain with a settings snapshot per step,
// and the sticky status of the operation in progress.
class measEngine {
 public:
  static constexpr uint32_t kMaxChainSteps = 100;
  static constexpr uint32_t kTableSlots = 92;
  static constexpr int32_t kPreprocessedId = 4000;
  static constexpr int32_t kChainRunnerId = 500;
  static constexpr int32_t kAllMeasurements = 10000;

  explicit measEngine(measArray* input);
  measEngine(const measEngine&) = delete;
  measEngine& operator=(const measEngine&) = delete;
  ~measEngine();

  uint32_t addStep(int32_t id);
  void clearProcessing();
  // Takes `from`'s chain (each step with a copy of its settings), the running results of the array
  // average and the accumulating histograms, and whether an impulse was generated: on the same
  // input and settings this engine then computes what `from` would. 0, or 4 when memory runs out.
  uint32_t copyState(const measEngine& from);
  // The settings chain step i works with.
  measSettings& stepSettings(uint32_t i) { return *snapshots_[i]; }
  const measSettings& stepSettings(uint32_t i) const { return *snapshots_[i]; }
  // Starts the statistics of `id` (kAllMeasurements for all) anew, and with them the running
  // results of the accumulating histograms and the array average, steps of the chain or not: from
  // then on they take only records this engine first takes after the clear, each once. The record
  // held stays as the chain made it: every result answers again from it, counting nothing of it,
  // and the chain does not run again for the clear.
  uint32_t clearStats(int32_t id);
  // Whether the running result whose taken records are `taken` takes the record the input holds:
  // 0 with `isNew` false for a record it took before or one taken here before its last clear, 4
  // when memory runs out.
  uint32_t takeRecord(measTakenRecords& taken, bool* isNew);
  // The statistics clears so far, which a cleared running result starts after.
  uint64_t clearCount() const { return ledger_.clears(); }
  uint32_t measureScalar(int32_t id, double* value);
  uint32_t measureScalarStats(int32_t id, double* value, double* mean, double* stdev, double* min,
                              double* max, uint32_t* count);
  uint32_t measureArray(int32_t id, uint32_t size, double* buffer, uint32_t* count, double* initialX,
                        double* xIncrement);

  // The chain runner's work: every step in order on the input, each with its own settings. A step
  // whose settings a measurement would refuse ends it with that status before it runs; one that
  // leaves no samples, or a running step that holds no record (none entered it since it started
  // anew), ends it with status 7: the input is never replaced by an empty record.
  void runChain();
  // True after a chain run that ended at a running step holding no record.
  bool endedAtAnEmptyStep() const { return endedAtAnEmptyStep_; }
  // Whether `m` answers for what a running step of the chain holds, not for the record the chain
  // makes: the step itself, and of a histogram step the statistics of its bins.
  bool answersForAStep(const baseMeas* m) const;
  // True once after a chain run that failed after a step had rewritten the input: the input is
  // neither the record as fetched nor as the whole chain makes it.
  bool takeUnfinishedInput() {
    const bool unfinished = unfinishedInput_;
    unfinishedInput_ = false;
    return unfinished;
  }
  // Whether `m` is a step of the chain.
  bool isStep(const baseMeas* m) const;
  // Whether the input is a record for `m`, a running result that takes records: for a step of the
  // chain only while the chain runs that step, for any other measurement only outside a chain run.
  // Elsewhere the input is what the chain made of the records, which the step has taken already.
  bool inputIsRecordOf(const baseMeas* m) const {
    return runningStep_ != nullptr ? m == runningStep_ : !isStep(m);
  }
  // Marks every object of the table for recomputation.
  void invalidateAll();
  // False when construction failed: such an engine answers every request with status 5.
  bool usable() const { return preprocess != nullptr; }
  uint32_t chainLength() const { return chainLength_; }

  measArray* input;
  // The record the input holds, which the running results take once.
  measRecordId record;
  measSettings* settings = nullptr;
  measArray output;
  baseMeas* preprocess = nullptr;
  uint32_t status = 0;
  bool impulseGenerated = false;
  invalidMeas invalid;
  measTable table;

 private:
  uint32_t inputCheck() const;
  // The chain runner is kept while it runs: cleared, the next fetch would run the chain again on its
  // own result.
  void invalidateAllBut(const baseMeas* kept);

  baseMeas* steps_[kMaxChainSteps] = {};
  int32_t stepIds_[kMaxChainSteps] = {};
  measSettings* snapshots_[kMaxChainSteps] = {};
  uint32_t chainLength_ = 0;
  measRecordLedger ledger_;
  const baseMeas* runningStep_ = nullptr;
  bool unfinishedInput_ = false;
  bool endedAtAnEmptyStep_ = false;
  measSettings* own_ = nullptr;  // the engine's settings; `settings` points at a snapshot during a chain run
};

}  // namespace qvmeas
