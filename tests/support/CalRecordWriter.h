// Write bodies of the calibration records, for building test archives.
#pragma once

#include <cstdint>
#include <vector>

#include "qvMoonriseCalData/ExternalCal/ExternalCalData.h"
#include "qvMoonriseCalData/FactoryCal/FactoryCalData.h"
#include "qvMoonriseCalData/SelfCal/SelfCalData.h"
#include "support/CalArchiveWriter.h"

namespace qvtest {

void write(CalArchiveWriter& w, const qvMoonriseCalData::tDeviceConfigurationKey& key);
void write(CalArchiveWriter& w, const qvMoonriseCalData::RevisionInfo& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::SerializableQvtypesAbsoluteTime& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::ModuleInfo& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::ReservedField& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::VerificationInfo& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::AdjustmentInfo& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::FactoryCalData& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::ExternalCalData& record);
void write(CalArchiveWriter& w, const qvMoonriseCalData::SelfCalData& record);

// A whole archive: header, then the record.
template <class Record>
std::vector<uint8_t> archiveOf(const Record& record, uint8_t flagsByte = 0) {
  CalArchiveWriter w(flagsByte);
  write(w, record);
  return w.take();
}

// Parts with every kind of table filled, as a device would carry them.
qvMoonriseCalData::FactoryCalData sampleFactoryCalData();
qvMoonriseCalData::ExternalCalData sampleExternalCalData();
qvMoonriseCalData::SelfCalData sampleSelfCalData();

}  // namespace qvtest
