// The key under which calibration constants are looked up.
#pragma once

#include <cstdint>

namespace hsaiGroupB {
// Declares the key under which calibration tables are searched: six unsigned fields compared as a
// tuple, so keys can be used directly in the std::map of KeyedTable. Static factories build a key
// from channel settings for each kind of constant. ChannelSettings is only forward-declared,
// because the factories take it by reference.
struct ChannelSettings;
}

namespace qvMoonriseCalData {

class iDeviceConfigurationKey {
 public:
  virtual ~iDeviceConfigurationKey() = default;
};

class tDeviceConfigurationKey : public iDeviceConfigurationKey {
 public:
  // Defaults are channel 0, impedance 1, bandwidth 0, range 1 and zeros elsewhere; an archive load
  // overwrites all six fields.
  tDeviceConfigurationKey() = default;
  tDeviceConfigurationKey(uint32_t channel, uint32_t impedance, uint32_t bandwidthType,
                          uint32_t verticalRange, uint32_t offsetBeyondRangeLimit, uint32_t attenuationPath)
      : channel(channel),
        impedance(impedance),
        bandwidthType(bandwidthType),
        verticalRange(verticalRange),
        offsetBeyondRangeLimit(offsetBeyondRangeLimit),
        attenuationPath(attenuationPath) {}

  // Each kind of constant has its own key: the same settings address different entries.
  static tDeviceConfigurationKey forFrontEndCodes(const hsaiGroupB::ChannelSettings& settings);
  static tDeviceConfigurationKey forOffsetDac(const hsaiGroupB::ChannelSettings& settings);
  static tDeviceConfigurationKey forEqualizationFilter(const hsaiGroupB::ChannelSettings& settings);
  static tDeviceConfigurationKey forSelfCalGainOffset(const hsaiGroupB::ChannelSettings& settings);
  static tDeviceConfigurationKey forAdcCoreOffsets(const hsaiGroupB::ChannelSettings& settings);

  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  // Strict weak ordering over all six fields, as std::map requires; two keys are equivalent only
  // when every field matches.
  bool operator<(const tDeviceConfigurationKey& other) const;
  bool operator==(const tDeviceConfigurationKey& other) const;

  uint32_t channel = 0;
  uint32_t impedance = 1;
  uint32_t bandwidthType = 0;
  uint32_t verticalRange = 1;
  uint32_t offsetBeyondRangeLimit = 0;
  uint32_t attenuationPath = 0;
};

}  // namespace qvMoonriseCalData
