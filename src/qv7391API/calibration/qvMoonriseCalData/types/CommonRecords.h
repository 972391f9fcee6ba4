// Records that every calibration part carries: revision, module, time stamps and reserved space.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qvMoonriseCalData {

// Members named `serialize` are the archive load bodies (instantiated for the calibration reader).

struct RevisionInfo {
  RevisionInfo(uint32_t mapId, uint32_t revision, uint32_t oldestCompatibleRevision)
      : mapId(mapId), revision(revision), oldestCompatibleRevision(oldestCompatibleRevision) {}
  virtual ~RevisionInfo() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  uint32_t mapId;
  uint32_t revision;
  uint32_t oldestCompatibleRevision;
};

// Seconds since 1904-01-01 00:00:00 UTC and a binary fraction; stored, never interpreted.
struct SerializableQvtypesAbsoluteTime {
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  uint64_t fraction = 0;
  int64_t seconds = 2082844800;  // 1970-01-01 00:00:00 UTC
};

struct ModuleInfo {
  virtual ~ModuleInfo() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  uint32_t identifier0 = 0xFFFF;
  uint32_t identifier1 = 0xFFFF;
  uint32_t identifier2 = 0xFFFF;
  SerializableQvtypesAbsoluteTime time;
  std::string text;
};

// Room for later revisions; read and kept, never consulted.
struct ReservedField {
  virtual ~ReservedField() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  std::map<uint16_t, uint32_t> values;
};

struct VerificationInfo {
  virtual ~VerificationInfo() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  SerializableQvtypesAbsoluteTime time;
  float value = 0.0f;
};

struct AdjustmentInfo {
  virtual ~AdjustmentInfo() = default;
  template <class Archive>
  void serialize(Archive& ar, unsigned version);

  SerializableQvtypesAbsoluteTime time;
  float value = 0.0f;
  bool valid = false;
};

}  // namespace qvMoonriseCalData
