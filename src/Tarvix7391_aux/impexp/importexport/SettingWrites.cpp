#include "impexp/importexport/SettingWrites.h"

#include <Tarvix7391.h>

#include <algorithm>
#include <iterator>

namespace impexp {

namespace {

const SettingWrite kSettingWrites[] = {
    // A start before the trigger reads the record length and the sample rate, which the device
    // resolves from these.
    {TARVIX_ATTR_ACQUISITION_START_TIME,
     {TARVIX_ATTR_USE_SPEC_INITIAL_X, TARVIX_ATTR_TRIGGER_DELAY_TIME, TARVIX_ATTR_HORZ_RECORD_REF_POSITION},
     {TARVIX_ATTR_HORZ_MIN_NUM_PTS, TARVIX_ATTR_MIN_SAMPLE_RATE, TARVIX_ATTR_HORZ_TIME_PER_RECORD,
      TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC, TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE,
      TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV}},
    {TARVIX_ATTR_MEAS_LOW_REF, {TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL}, {}},
    {TARVIX_ATTR_MEAS_MID_REF, {TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL}, {}},
    {TARVIX_ATTR_MEAS_HIGH_REF, {TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL}, {}},
};

}  // namespace

const SettingWrite* findSettingWrite(int32_t id) {
  const auto found = std::find_if(std::begin(kSettingWrites), std::end(kSettingWrites),
                                  [&](const SettingWrite& write) { return write.id == id; });
  return found != std::end(kSettingWrites) ? found : nullptr;
}

}  // namespace impexp
