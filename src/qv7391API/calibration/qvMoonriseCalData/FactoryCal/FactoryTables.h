// Tables of the factory calibration.
#pragma once

#include <cstdint>

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvMoonriseCalData/types/KeyedTable.h"

namespace qvMoonriseCalData {

// The front end's bandwidth code per attenuation path.
template <class Key>
class VeskBwCalData : public KeyedTable<Key, uint8_t> {
 public:
  // Reads the code stored for key through the inherited at.
  uint8_t getCode(const Key& key) const { return this->at(key); }
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// Holds one double per key.
template <class Key>
class TemperatureGainConstant : public KeyedTable<Key, double> {
 public:
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// Derives from the channel-side configuration, so getInterleavingOffsetCorrection copies header
// and values directly.
struct InterleavingOffsetCorrection : hsaiGroupB::InterleavingOffsetCorrectionConfiguration {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

}  // namespace qvMoonriseCalData
