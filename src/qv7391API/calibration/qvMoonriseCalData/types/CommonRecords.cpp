/*
 * Load bodies for the records that every calibration part carries. Each record reads its members
 * in a fixed stored order, which differs from declaration order in the time and module records.
 * They are instantiated only for the portable binary reader.
 */
#include "qvMoonriseCalData/types/CommonRecords.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/utility.hpp>

#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace qvMoonriseCalData {

template <class Archive>
void RevisionInfo::serialize(Archive& ar, unsigned) {
  ar& mapId& revision& oldestCompatibleRevision;
}

template <class Archive>
void SerializableQvtypesAbsoluteTime::serialize(Archive& ar, unsigned) {
  // Seconds come before fraction in the stored data, although fraction is declared first.
  ar& seconds& fraction;
}

template <class Archive>
void ModuleInfo::serialize(Archive& ar, unsigned) {
  // The text is read before the time, the reverse of their declaration order.
  ar& identifier0& identifier1& identifier2& text& time;
}

template <class Archive>
void ReservedField::serialize(Archive& ar, unsigned) {
  // The map is read as a count and then key/value pairs; the count is bounded by the bytes left.
  ar& values;
}

template <class Archive>
void VerificationInfo::serialize(Archive& ar, unsigned) {
  ar& time& value;
}

template <class Archive>
void AdjustmentInfo::serialize(Archive& ar, unsigned) {
  ar& time& value& valid;
}

template void RevisionInfo::serialize(calbs::portable_binary_iarchive&, unsigned);
template void SerializableQvtypesAbsoluteTime::serialize(calbs::portable_binary_iarchive&, unsigned);
template void ModuleInfo::serialize(calbs::portable_binary_iarchive&, unsigned);
template void ReservedField::serialize(calbs::portable_binary_iarchive&, unsigned);
template void VerificationInfo::serialize(calbs::portable_binary_iarchive&, unsigned);
template void AdjustmentInfo::serialize(calbs::portable_binary_iarchive&, unsigned);

}  // namespace qvMoonriseCalData
