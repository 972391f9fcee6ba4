/*
 * Orders and compares keys as a tuple of their six fields, which lets them key the std::map of
 * each table. Each factory builds the key for one kind of constant from channel settings and pins
 * some fields to fixed values, so settings that differ only in pinned fields find the same entry.
 * serialize reads the six fields in tuple order.
 */
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

#include <tuple>

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/MoonriseUtilities.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace qvMoonriseCalData {

namespace {

// Negative settings wrap to large unsigned values instead of being rejected.
uint32_t u(int32_t value) { return static_cast<uint32_t>(value); }

auto fields(const tDeviceConfigurationKey& k) {
  return std::tie(k.channel, k.impedance, k.bandwidthType, k.verticalRange, k.offsetBeyondRangeLimit,
                  k.attenuationPath);
}

}  // namespace

bool tDeviceConfigurationKey::operator<(const tDeviceConfigurationKey& other) const {
  // Comparison is lexicographic: channel first, then impedance, and so on to attenuationPath.
  return fields(*this) < fields(other);
}

bool tDeviceConfigurationKey::operator==(const tDeviceConfigurationKey& other) const {
  return fields(*this) == fields(other);
}

tDeviceConfigurationKey tDeviceConfigurationKey::forFrontEndCodes(const hsaiGroupB::ChannelSettings& s) {
  // Only channel and attenuation path vary here; impedance, range and offset flag are pinned.
  return {s.channel, 0, 1, 0, 0, u(hsaiGroupB::verticalRangeToAttenuationPath(s.verticalRange))};
}

tDeviceConfigurationKey tDeviceConfigurationKey::forOffsetDac(const hsaiGroupB::ChannelSettings& s) {
  // Impedance is ignored here, while range and the beyond-range offset flag are kept.
  return {s.channel, 0, 1, u(s.verticalRange), u(s.offsetBeyondRangeLimit), 2};
}

tDeviceConfigurationKey tDeviceConfigurationKey::forEqualizationFilter(const hsaiGroupB::ChannelSettings& s) {
  return {s.channel, u(s.impedance), u(s.bandwidthType), u(s.verticalRange), 0, 2};
}

tDeviceConfigurationKey tDeviceConfigurationKey::forSelfCalGainOffset(const hsaiGroupB::ChannelSettings& s) {
  return {s.channel, u(s.impedance), 1, u(s.verticalRange), u(s.offsetBeyondRangeLimit), 2};
}

tDeviceConfigurationKey tDeviceConfigurationKey::forAdcCoreOffsets(const hsaiGroupB::ChannelSettings& s) {
  // Depends only on the channel: every setting of channel 1 maps to {1, 0, 1, 0, 0, 2}.
  return {s.channel, 0, 1, 0, 0, 2};
}

template <class Archive>
void tDeviceConfigurationKey::serialize(Archive& ar, unsigned) {
  // Same order as the comparison tuple, which is also the stored order.
  ar& channel& impedance& bandwidthType& verticalRange& offsetBeyondRangeLimit& attenuationPath;
}

template void tDeviceConfigurationKey::serialize(calbs::portable_binary_iarchive&, unsigned);

}  // namespace qvMoonriseCalData
