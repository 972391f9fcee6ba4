/*
 * Serialises the calibration record structs into a CalArchiveWriter. Every struct opens with an
 * object frame named after its type, followed by its fields in a fixed order; nested structs and
 * keyed tables are written through the write overloads and writeTable. The byte stream follows
 * call order exactly, so reordering calls or renaming a type string changes the archive. The
 * sample functions build filled factory, external and self-calibration records for tests to
 * encode.
 */
#include "support/CalRecordWriter.h"

namespace qvtest {

using namespace qvMoonriseCalData;
using K = tDeviceConfigurationKey;

namespace {

void writeDoubles(CalArchiveWriter& w, const std::vector<double>& values) {
  // The vector is framed by count and item version only; each double follows as 8 raw bytes with
  // no object frame.
  w.collection(values.size());
  for (double v : values) w.real(v);
}

// A keyed table: the table, its map and each pair are framed objects of their own types.
template <class Map, class WriteValue>
void writeTable(CalArchiveWriter& w, const char* table, const Map& entries, WriteValue writeValue) {
  const std::string name(table);
  // Three frames nest: the table, its map, then one per pair. Each type name gets class
  // information only the first time it is written, so only the table's first pair carries it.
  w.object(name);
  w.object("map<" + name + ">");
  w.collection(entries.size());
  for (const auto& [key, value] : entries) {
    w.object("pair<" + name + ">");
    // Each key goes through the tDeviceConfigurationKey overload, framed as its own object.
    write(w, key);
    writeValue(value);
  }
}

void writeGainOffset(CalArchiveWriter& w, const char* type, const hsaiCommon::GainOffset& value) {
  // The type name comes from the caller, so the cal DAC and offset DAC pairs are separate types
  // with separate class information.
  w.object(type);
  w.real(value.gain);
  w.real(value.offset);
}

void write(CalArchiveWriter& w, const ExternalDcCompAttnCal& r) {
  // Section order: verification, adjustment, the AC DAC, cal DAC and offset DAC tables, then the
  // reserved field.
  w.object("ExternalDcCompAttnCal");
  write(w, r.verification);
  write(w, r.adjustment);
  // Codes go out as variable-length unsigned integers, not as fixed 16-bit values.
  writeTable(w, "VeskAcDacCode", r.acDacCodes.entries, [&](uint16_t v) { w.unsignedInteger(v); });
  writeTable(w, "CalDacCalData", r.calDacCalibration.entries,
             [&](const auto& v) { writeGainOffset(w, "CalDacCalData::GainOffset", v); });
  writeTable(w, "OffsetDacCalData", r.offsetDacCalibration.entries,
             [&](const auto& v) { writeGainOffset(w, "OffsetDacCalData::GainOffset", v); });
  write(w, r.reserved);
}

void write(CalArchiveWriter& w, const ExternalTimebaseCal& r) {
  w.object("ExternalTimebaseCal");
  write(w, r.verification);
  write(w, r.adjustment);
  // Valid flags are written as unsigned integers, so true is count 1 and digit 1, and false is the
  // single byte 0.
  w.unsignedInteger(r.timebaseValue);
  w.unsignedInteger(r.timebaseValueValid);
  w.unsignedInteger(r.secondTimebaseValue);
  w.unsignedInteger(r.secondTimebaseValueValid);
  write(w, r.reserved);
}

void write(CalArchiveWriter& w, const ExternalEqualizationCal& r) {
  w.object("ExternalEqualizationCal");
  write(w, r.verification);
  write(w, r.adjustment);
  writeTable(w, "AnalogResponse", r.analogResponses.entries, [&](const AnalogResponseData& v) {
    w.object("AnalogResponse::AnalogResponseData");
    w.single(v.value);
    // The sample vector is framed as an object, and so is each complex sample; the coefficient
    // vector below is left unframed by writeDoubles.
    w.object("vector<SerializableComplexFloat>");
    w.collection(v.samples.size());
    for (const SerializableComplexFloat& s : v.samples) {
      w.object("SerializableComplexFloat");
      w.single(s.real);
      w.single(s.imaginary);
    }
  });
  writeTable(w, "EqualizationFilter", r.equalizationFilters.entries, [&](const EqualizationFilterData& v) {
    w.object("EqualizationFilter::EqualizationFilterData");
    writeDoubles(w, v.coefficients);
    w.single(v.filterValue);
  });
  write(w, r.reserved);
}

}  // namespace

void write(CalArchiveWriter& w, const K& key) {
  w.object("tDeviceConfigurationKey");
  // The six key fields are written in this order, each as an unsigned integer; the braced list
  // converts every field to uint32_t.
  for (uint32_t field : {key.channel, key.impedance, key.bandwidthType, key.verticalRange,
                         key.offsetBeyondRangeLimit, key.attenuationPath}) {
    w.unsignedInteger(field);
  }
}

void write(CalArchiveWriter& w, const RevisionInfo& r) {
  w.object("RevisionInfo");
  w.unsignedInteger(r.mapId);
  w.unsignedInteger(r.revision);
  w.unsignedInteger(r.oldestCompatibleRevision);
}

void write(CalArchiveWriter& w, const SerializableQvtypesAbsoluteTime& r) {
  w.object("SerializableQvtypesAbsoluteTime");
  // Seconds are signed and fraction unsigned, so a negative seconds value gets a negative count
  // byte.
  w.integer(r.seconds);
  w.unsignedInteger(r.fraction);
}

void write(CalArchiveWriter& w, const ModuleInfo& r) {
  w.object("ModuleInfo");
  w.unsignedInteger(r.identifier0);
  w.unsignedInteger(r.identifier1);
  w.unsignedInteger(r.identifier2);
  w.string(r.text);
  write(w, r.time);
}

void write(CalArchiveWriter& w, const ReservedField& r) {
  w.object("ReservedField");
  // The reserved map and its pairs use fixed type names shared by every ReservedField written to
  // this writer, so their class information appears once for all of them.
  w.object("map<uint16,uint32>");
  w.collection(r.values.size());
  for (const auto& [key, value] : r.values) {
    w.object("pair<uint16,uint32>");
    w.unsignedInteger(key);
    w.unsignedInteger(value);
  }
}

void write(CalArchiveWriter& w, const VerificationInfo& r) {
  w.object("VerificationInfo");
  write(w, r.time);
  w.single(r.value);
}

void write(CalArchiveWriter& w, const AdjustmentInfo& r) {
  w.object("AdjustmentInfo");
  write(w, r.time);
  w.single(r.value);
  w.unsignedInteger(r.valid);
}

void write(CalArchiveWriter& w, const FactoryCalData& r) {
  // Version 3 is only the default: a classVersion set for FactoryCalData on the writer takes
  // precedence.
  w.object("FactoryCalData", 3);
  w.object("FactoryCalHeader");
  write(w, r.header.revisionInfo);
  write(w, r.header.moduleInfo);
  // The header words are written bare, one unsigned integer each, with no count.
  for (uint32_t word : r.header.headerWords) w.unsignedInteger(word);
  write(w, r.header.reserved);
  // Bandwidth codes are single raw bytes, not count-prefixed integers.
  writeTable(w, "VeskBwCalData", r.bandwidthCodes.entries, [&](uint8_t v) { w.byte(v); });
  w.object("InterleavingOffsetCorrection");
  w.unsignedInteger(r.interleavingOffsetCorrection.header);
  // The correction values follow with no count in front.
  for (double v : r.interleavingOffsetCorrection.values) w.real(v);
  w.unsignedInteger(r.interleavingOffsetCorrectionValid);
  writeTable(w, "TemperatureGainConstant", r.temperatureGainConstants.entries, [&](double v) { w.real(v); });
  write(w, r.reserved);
}

void write(CalArchiveWriter& w, const ExternalCalData& r) {
  // Default class version 5, which a classVersion on the writer overrides.
  w.object("ExternalCalData", 5);
  w.object("ExternalCalHeader");
  write(w, r.header.revisionInfo);
  write(w, r.header.verification);
  write(w, r.header.adjustment);
  write(w, r.header.reserved);
  write(w, r.dcCompensationAttenuation);
  write(w, r.timebase);
  write(w, r.equalization);
  w.string(r.text);
  write(w, r.reserved);
}

void write(CalArchiveWriter& w, const SelfCalData& r) {
  w.object("SelfCalData");
  w.object("SelfCalHeader");
  write(w, r.header.revisionInfo);
  write(w, r.header.adjustment);
  write(w, r.header.reserved);
  writeTable(w, "GainAndOffset", r.gainAndOffset.entries, [&](const SelfCalGainOffset& v) {
    w.object("GainAndOffset::GainOffset");
    w.real(v.gain);
    w.real(v.offsetDc);
    w.real(v.offsetOther);
  });
  writeTable(w, "AdcCalData", r.adcCalibration.entries, [&](const AdcCoreOffsetsData& v) {
    w.object("AdcCalData::CoreOffsets");
    // Core offsets go through the signed encoding: -300 is 0x12C in magnitude, so it writes count
    // byte 0xFE and then 2C 01.
    for (int16_t offset : v.coreOffsets) w.integer(offset);
  });
  // Each coefficient vector is followed by its valid flag.
  writeDoubles(w, r.tdcCoefficients);
  w.unsignedInteger(r.tdcCoefficientsValid);
  writeDoubles(w, r.phaseCoefficients);
  w.unsignedInteger(r.phaseCoefficientsValid);
  write(w, r.reserved);
}

// ---- sample parts: both channels, every attenuation path, range and impedance ----

FactoryCalData sampleFactoryCalData() {
  // Fields not set here keep their default values.
  FactoryCalData d;
  d.header.moduleInfo.identifier0 = 0x7820;
  d.header.moduleInfo.text = "factory";
  d.header.moduleInfo.time.seconds = 3786825600;
  d.header.moduleInfo.time.fraction = 0x8000000000000000;
  for (uint32_t i = 0; i < 4; ++i) d.header.headerWords[i] = 0x1000 + i;
  d.header.reserved.values[7] = 70000;
  for (uint32_t channel = 0; channel < 2; ++channel) {
    for (uint32_t path = 0; path < 3; ++path) {
      // One code per channel and path, six in all: channel 1 with path 2 gives 0x20 + 4 + 2 =
      // 0x26.
      d.bandwidthCodes.entries[K(channel, 0, 1, 0, 0, path)] =
          static_cast<uint8_t>(0x20 + 4 * channel + path);
    }
    for (uint32_t range = 1; range <= 9; ++range) {
      // Nine constants per channel, 18 in all; range 9 gives 9e-4.
      d.temperatureGainConstants.entries[K(channel, 2, 1, range, 0, 2)] = 1e-4 * range;
    }
  }
  d.interleavingOffsetCorrection.header = 0xA5A5;
  d.interleavingOffsetCorrection.values = {1e-4, -2e-4, 0.5, -0.25, 0.125};
  d.interleavingOffsetCorrectionValid = true;
  return d;
}

ExternalCalData sampleExternalCalData() {
  ExternalCalData d;
  d.header.verification.value = 23.5f;
  d.header.adjustment.valid = true;
  d.header.adjustment.time.seconds = 3786825601;
  ExternalDcCompAttnCal& dc = d.dcCompensationAttenuation;
  for (uint32_t channel = 0; channel < 2; ++channel) {
    for (uint32_t path = 0; path < 3; ++path) {
      dc.acDacCodes.entries[K(channel, 0, 1, 0, 0, path)] =
          static_cast<uint16_t>(0x400 + 16 * channel + path);
    }
    for (uint32_t range = 1; range <= 9; ++range) {
      for (uint32_t beyond = 0; beyond < 2; ++beyond) {
        // Two entries per channel and range, 36 in all: range 3 with beyond 1 gives gain 1003 and
        // offset 32768 - 3 - 100 = 32665.
        auto& offsetDac = dc.offsetDacCalibration.entries[K(channel, 0, 1, range, beyond, 2)];
        offsetDac.gain = 1000.0 + range;
        offsetDac.offset = 32768.0 - range - 100.0 * beyond;
      }
      // Only the gain is set here; the cal DAC offset keeps its default.
      dc.calDacCalibration.entries[K(channel, 0, 1, range, 0, 2)].gain = 2.0 * range;
      for (uint32_t impedance = 1; impedance <= 2; ++impedance) {
        EqualizationFilterData filter;
        filter.coefficients.assign(16, 0.0);
        // The leading coefficient differs for every key: channel 1, range 2 and impedance 2 give 1
        // + 1 + 0.2 + 0.02 = 2.22.
        filter.coefficients[0] = 1.0 + channel + 0.1 * range + 0.01 * impedance;
        filter.filterValue = static_cast<float>(range);
        d.equalization.equalizationFilters.entries[K(channel, impedance, 1, range, 0, 2)] = filter;
        AnalogResponseData response;
        response.value = 0.5f;
        response.samples = {{1.0f, -1.0f}, {0.5f, 0.25f}};
        d.equalization.analogResponses.entries[K(channel, impedance, 1, range, 0, 2)] = response;
      }
    }
  }
  d.timebase.timebaseValue = 2071;
  d.timebase.timebaseValueValid = true;
  // The second value's valid flag is left at its default.
  d.timebase.secondTimebaseValue = 2100;
  d.text = "external";
  return d;
}

SelfCalData sampleSelfCalData() {
  SelfCalData d;
  d.header.adjustment.valid = true;
  for (uint32_t channel = 0; channel < 2; ++channel) {
    for (uint32_t impedance = 1; impedance <= 2; ++impedance) {
      for (uint32_t range = 1; range <= 9; ++range) {
        for (uint32_t beyond = 0; beyond < 2; ++beyond) {
          // Four loops make 2 × 2 × 9 × 2 = 72 entries; range 5 with beyond 1 gives gain 1.005,
          // offsetDc -1.05 and offsetOther 1.1.
          SelfCalGainOffset& g = d.gainAndOffset.entries[K(channel, impedance, 1, range, beyond, 2)];
          g.gain = 1.0 + 0.001 * range;
          g.offsetDc = -0.01 * range - beyond;
          g.offsetOther = 0.02 * range + beyond;
        }
      }
    }
    // Channel 1's first offset is -4; -300 and 300 need two digit bytes each, the other two values
    // need one.
    d.adcCalibration.entries[K(channel, 0, 1, 0, 0, 2)].coreOffsets = {static_cast<int16_t>(-3 - channel), 5,
                                                                       -300, 300};
  }
  d.tdcCoefficients = {1.0, 2.0, 3.0};
  d.tdcCoefficientsValid = true;
  d.phaseCoefficients = {2048.0, 1000.0};
  d.phaseCoefficientsValid = true;
  return d;
}

}  // namespace qvtest
