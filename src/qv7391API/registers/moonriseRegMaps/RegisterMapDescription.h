// Constant tables that describe one generated register map; the engine interprets them.
#pragma once

#include <cstdint>

namespace moonriseRegMaps {

enum class RegisterAccess : uint8_t {
  readWrite,
  readOnly,
  writeOnly,
  immediate,          // no shadow: written only by setFieldAndCommit
  immediateReadable,  // as immediate, and refreshField reads it straight from the block
};

struct RegisterDescription {
  uint32_t address;  // bits 23..0 of the register's identifiers, and its offset on the target
  uint8_t width;     // 8, 16, 32 or 64
  RegisterAccess access;
  uint64_t resetValue;
  uint64_t strobeMask;  // cleared in the shadow after every successful write
};

// Operations that accept a field identifier.
enum : uint8_t {
  kAcceptGet = 1,
  kAcceptSet = 2,
  kAcceptRefresh = 4,
  kAcceptSetAndCommit = 8,
};

struct FieldDescription {
  uint32_t id;
  uint16_t registerIndex;  // into the map's register table
  uint8_t lowBit;
  uint8_t width;
  uint8_t accepts;        // kAccept* bits
  uint8_t setFromLowBit;  // one-bit fields: only bit 0 of the value counts instead of its truth
};

// The line named in the status when an operation refuses an identifier, per operation.
struct FailureLines {
  int32_t get;
  int32_t set;
  int32_t refresh;
  int32_t setAndCommit;
  int32_t commitRegister;
  int32_t refreshRegister;
};
inline constexpr FailureLines kDefaultFailureLines{141, 167, 190, 219, 246, 262};

enum class WaitPolicy : uint8_t { targetFlag, always };
enum class TimeoutPolicy : uint8_t { fixed, targetWriteTimeout };

struct MapDescription {
  const char* file;  // source file named in failures
  const char* version;
  const char* oldestCompatibleVersion;
  const RegisterDescription* registers;  // table order, which is the order of commitAll
  uint32_t registerCount;
  const uint16_t* registersByAddress;  // register indexes sorted by address
  const FieldDescription* fields;      // sorted by identifier, whole-register ones included
  uint32_t fieldCount;
  bool byteAddressed;  // instructions carry the address shifted right by 2
  WaitPolicy waitPolicy;
  TimeoutPolicy timeoutPolicy;
  FailureLines failureLines = kDefaultFailureLines;
};

// How many identifiers the map accepts for one operation (kAccept* bit).
inline uint32_t countAcceptedIdentifiers(const MapDescription& map, uint8_t operation) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < map.fieldCount; ++i) count += (map.fields[i].accepts & operation) != 0 ? 1 : 0;
  return count;
}

}  // namespace moonriseRegMaps
