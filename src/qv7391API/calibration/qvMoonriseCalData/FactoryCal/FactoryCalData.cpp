/*
 * Reads the factory calibration archive: the header, then a check of its revision against
 * kRevision 3. It then reads the bandwidth codes, the interleaving offset correction and its valid
 * flag, the temperature gain constants and the reserved field.
 */
#include "qvMoonriseCalData/FactoryCal/FactoryCalData.h"

#include "errors/Exception.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace qvMoonriseCalData {

namespace {

constexpr int32_t kErrorSoftwareTooNewForHardware = static_cast<int32_t>(0xBFFA902C);
constexpr int32_t kErrorHardwareTooNewForSoftware = static_cast<int32_t>(0xBFFA902D);

}  // namespace

template <class Archive>
void FactoryCalHeader::serialize(Archive& ar, unsigned) {
  ar& revisionInfo& moduleInfo;
  // A fixed array of four, read one word at a time with no count in the archive.
  for (uint32_t& word : headerWords) ar& word;
  ar& reserved;
}

template <class Archive>
void FactoryCalData::serialize(Archive& ar, unsigned) {
  ar& header;
  const RevisionInfo& revision = header.revisionInfo;
  // Same test as the external part: revision 2 raises here, and an oldest compatible revision of 4
  // raises below.
  if (revision.revision < kRevision) {
    qverr_raise(kErrorSoftwareTooNewForHardware, "qvmxl::kErrorSoftwareTooNewForHardware",
                "qvMoonriseCalData/FactoryCal/FactoryCalData", 58);
  }
  if (revision.oldestCompatibleRevision > kRevision) {
    qverr_raise(kErrorHardwareTooNewForSoftware, "qvmxl::kErrorHardwareTooNewForSoftware",
                "qvMoonriseCalData/FactoryCal/FactoryCalData", 63);
  }
  ar& bandwidthCodes& interleavingOffsetCorrection& interleavingOffsetCorrectionValid&
      temperatureGainConstants& reserved;
}

template void FactoryCalHeader::serialize(calbs::portable_binary_iarchive&, unsigned);
template void FactoryCalData::serialize(calbs::portable_binary_iarchive&, unsigned);

}  // namespace qvMoonriseCalData
