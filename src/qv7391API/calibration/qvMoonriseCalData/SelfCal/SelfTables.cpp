/*
 * Load bodies for the self-calibration tables. Each keyed table reads its whole std::map through
 * Boost's map loader, which reads a count and then key/value pairs. The count goes through the
 * reader's length check. Only tDeviceConfigurationKey tables with the portable binary reader are
 * instantiated.
 */
#include "qvMoonriseCalData/SelfCal/SelfTables.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/utility.hpp>

#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

namespace qvMoonriseCalData {

template <class Archive>
void SelfCalGainOffset::serialize(Archive& ar, unsigned) {
  ar& gain& offsetDc& offsetOther;
}

template <class Key>
template <class Archive>
void GainAndOffset<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

template <class Archive>
void AdcCoreOffsetsData::serialize(Archive& ar, unsigned) {
  // No count is stored: exactly as many offsets are read as coreOffsets holds, in array order.
  for (int16_t& offset : coreOffsets) ar& offset;
}

template <class Key>
template <class Archive>
void AdcCalData<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

using K = tDeviceConfigurationKey;
using Reader = calbs::portable_binary_iarchive;
template class GainAndOffset<K>;
template class AdcCalData<K>;
template void SelfCalGainOffset::serialize(Reader&, unsigned);
template void GainAndOffset<K>::serialize(Reader&, unsigned);
template void AdcCoreOffsetsData::serialize(Reader&, unsigned);
template void AdcCalData<K>::serialize(Reader&, unsigned);

}  // namespace qvMoonriseCalData
