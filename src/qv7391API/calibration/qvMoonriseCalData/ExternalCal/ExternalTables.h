// Tables of the external calibration.
#pragma once

#include <cstdint>
#include <vector>

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/hsai/GainOffset.h"
#include "qvMoonriseCalData/types/KeyedTable.h"

namespace qvMoonriseCalData {

// The front end's AC DAC code per attenuation path.
template <class Key>
class VeskAcDacCode : public KeyedTable<Key, uint16_t> {
 public:
  // Reads the code stored for key through the inherited at.
  uint16_t getCode(const Key& key) const { return this->at(key); }
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// Adds only serialize to GainOffset, so the stored record is gain followed by offset.
struct CalDacGainOffset : hsaiCommon::GainOffset {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

template <class Key>
class CalDacCalData : public KeyedTable<Key, CalDacGainOffset> {
 public:
  using GainOffset = CalDacGainOffset;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// A type distinct from CalDacGainOffset, with the same gain-then-offset layout.
struct OffsetDacGainOffset : hsaiCommon::GainOffset {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

template <class Key>
class OffsetDacCalData : public KeyedTable<Key, OffsetDacGainOffset> {
 public:
  using GainOffset = OffsetDacGainOffset;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// Read as real, then imaginary.
struct SerializableComplexFloat {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  float real = 0.0f;
  float imaginary = 0.0f;
};

// Measured analog responses; stored, never consulted.
struct AnalogResponseData {
  virtual ~AnalogResponseData() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  float value = 0.0f;
  // A vector, so each record carries its own number of samples.
  std::vector<SerializableComplexFloat> samples;
};

// The aliases below expose the element types under the table's scope.
template <class Key>
class AnalogResponse : public KeyedTable<Key, AnalogResponseData> {
 public:
  using SerializableComplexFloat = qvMoonriseCalData::SerializableComplexFloat;
  using AnalogResponseData = qvMoonriseCalData::AnalogResponseData;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// Derives from the channel-side filter, so getEqualizationFilter copies its coefficients and
// filterValue straight across.
struct EqualizationFilterData : hsaiGroupB::EqualizationFilter {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

// Shares its name with hsaiGroupB::EqualizationFilter; the alias below names the element type in
// this namespace.
template <class Key>
class EqualizationFilter : public KeyedTable<Key, EqualizationFilterData> {
 public:
  using EqualizationFilterData = qvMoonriseCalData::EqualizationFilterData;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);
};

}  // namespace qvMoonriseCalData
