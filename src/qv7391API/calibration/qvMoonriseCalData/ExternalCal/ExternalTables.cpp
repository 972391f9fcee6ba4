/*
 * Defines how each external calibration table and record is read, and instantiates them for tables
 * keyed by tDeviceConfigurationKey and for the portable_binary_iarchive reader. Keyed tables
 * stream their inherited entries in one step, relying on the Boost serialization headers for maps,
 * pairs and vectors included here. Records stream their fields in a fixed order, and that order is
 * the archive layout.
 */
#include "qvMoonriseCalData/ExternalCal/ExternalTables.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "qvMoonriseCalData/types/tDeviceConfigurationKey.h"

namespace qvMoonriseCalData {

template <class Key>
template <class Archive>
void VeskAcDacCode<Key>::serialize(Archive& ar, unsigned) {
  // this-> is needed because entries belongs to the dependent base KeyedTable<Key, ...>, whose
  // names unqualified lookup does not see.
  ar& this->entries;
}

template <class Archive>
void CalDacGainOffset::serialize(Archive& ar, unsigned) {
  ar& gain& offset;
}

template <class Key>
template <class Archive>
void CalDacCalData<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

template <class Archive>
void OffsetDacGainOffset::serialize(Archive& ar, unsigned) {
  ar& gain& offset;
}

template <class Key>
template <class Archive>
void OffsetDacCalData<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

template <class Archive>
void SerializableComplexFloat::serialize(Archive& ar, unsigned) {
  ar& real& imaginary;
}

template <class Archive>
void AnalogResponseData::serialize(Archive& ar, unsigned) {
  ar& value& samples;
}

template <class Key>
template <class Archive>
void AnalogResponse<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

template <class Archive>
void EqualizationFilterData::serialize(Archive& ar, unsigned) {
  // coefficients is read as a vector, so the archive sets its length instead of the 16-entry
  // default.
  ar& coefficients& filterValue;
}

template <class Key>
template <class Archive>
void EqualizationFilter<Key>::serialize(Archive& ar, unsigned) {
  ar& this->entries;
}

using K = tDeviceConfigurationKey;
using Reader = calbs::portable_binary_iarchive;
template class VeskAcDacCode<K>;
template class CalDacCalData<K>;
template class OffsetDacCalData<K>;
template class AnalogResponse<K>;
template class EqualizationFilter<K>;
// Instantiating the classes above does not instantiate their member templates, so each serialize
// needs its own line for Reader.
template void VeskAcDacCode<K>::serialize(Reader&, unsigned);
template void CalDacGainOffset::serialize(Reader&, unsigned);
template void CalDacCalData<K>::serialize(Reader&, unsigned);
template void OffsetDacGainOffset::serialize(Reader&, unsigned);
template void OffsetDacCalData<K>::serialize(Reader&, unsigned);
template void SerializableComplexFloat::serialize(Reader&, unsigned);
template void AnalogResponseData::serialize(Reader&, unsigned);
template void AnalogResponse<K>::serialize(Reader&, unsigned);
template void EqualizationFilterData::serialize(Reader&, unsigned);
template void EqualizationFilter<K>::serialize(Reader&, unsigned);

}  // namespace qvMoonriseCalData
