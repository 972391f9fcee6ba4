// Tables of the self calibration.
#pragma once

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvMoonriseCalData/types/KeyedTable.h"

namespace qvMoonriseCalData {

// One gain with the offsets of DC and of the other couplings.
struct SelfCalGainOffset {
  virtual ~SelfCalGainOffset() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  double gain = 0.0;
  double offsetDc = 0.0;
  double offsetOther = 0.0;
};

template <class Key>
class GainAndOffset : public KeyedTable<Key, SelfCalGainOffset> {
 public:
  using GainOffset = SelfCalGainOffset;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

struct AdcCoreOffsetsData : hsaiGroupB::AdcCoreOffsets {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

template <class Key>
class AdcCalData : public KeyedTable<Key, AdcCoreOffsetsData> {
 public:
  using CoreOffsets = AdcCoreOffsetsData;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

}  // namespace qvMoonriseCalData
