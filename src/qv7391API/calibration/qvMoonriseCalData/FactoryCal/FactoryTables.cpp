/*
 * Defines how the factory tables are read, and instantiates them for tDeviceConfigurationKey keys
 * and the portable_binary_iarchive reader. Keyed tables stream their inherited entries in one
 * step.
 */
#include "qvMoonriseCalData/FactoryCal/FactoryTables.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/utility.hpp>

#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

namespace qvMoonriseCalData {

template <class Key>
template <class Archive>
void VeskBwCalData<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

template <class Key>
template <class Archive>
void TemperatureGainConstant<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

template <class Archive>
void InterleavingOffsetCorrection::serialize(Archive& ar, unsigned) {
  ar& header;
  // values is a fixed array of five, so exactly five doubles follow the header with no count.
  for (double& value : values) ar& value;
}

// Instantiating a class leaves its member serialize templates out, hence the separate lines below.
template class VeskBwCalData<tDeviceConfigurationKey>;
template class TemperatureGainConstant<tDeviceConfigurationKey>;
template void VeskBwCalData<tDeviceConfigurationKey>::serialize(calbs::portable_binary_iarchive&, unsigned);
template void TemperatureGainConstant<tDeviceConfigurationKey>::serialize(calbs::portable_binary_iarchive&,
                                                                          unsigned);
template void InterleavingOffsetCorrection::serialize(calbs::portable_binary_iarchive&, unsigned);

}  // namespace qvMoonriseCalData
