// The session's attributes whose write sets others (the plug-in's composite attributes), each with
// the attributes it sets (on every channel, for a per-channel one) and those its write reads. The
// plug-in keeps such a write standing for its parts only while all of them hold what it left; a
// document is applied with it after what it reads and before what it sets. Header only: the
// auxiliary library reads the same table.
#pragma once

#include <Tarvix7391.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace tarvixcommon {

struct SettingWrite {
  int32_t id;
  std::initializer_list<int32_t> sets;
  std::initializer_list<int32_t> reads;
};

inline const SettingWrite kSettingWrites[] = {
    // A start before the trigger reads the record length and the sample rate, which the device
    // resolves from these; a start at the trigger or after it reads nothing.
    {TARVIX_ATTR_ACQUISITION_START_TIME,
     {TARVIX_ATTR_USE_SPEC_INITIAL_X, TARVIX_ATTR_TRIGGER_DELAY_TIME, TARVIX_ATTR_HORZ_RECORD_REF_POSITION},
     {TARVIX_ATTR_HORZ_MIN_NUM_PTS, TARVIX_ATTR_MIN_SAMPLE_RATE, TARVIX_ATTR_HORZ_TIME_PER_RECORD,
      TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC, TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE,
      TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV}},
    {TARVIX_ATTR_MEAS_LOW_REF, {TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL}, {}},
    {TARVIX_ATTR_MEAS_MID_REF, {TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL}, {}},
    {TARVIX_ATTR_MEAS_HIGH_REF, {TARVIX_ATTR_MEAS_CHAN_HIGH_REF_LEVEL}, {}},
};

// Null when `id` is none of them.
inline const SettingWrite* findSettingWrite(int32_t id) {
  const auto found = std::find_if(std::begin(kSettingWrites), std::end(kSettingWrites),
                                  [&](const SettingWrite& write) { return write.id == id; });
  return found != std::end(kSettingWrites) ? found : nullptr;
}

}  // namespace tarvixcommon
