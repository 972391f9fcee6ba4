// System-configuration service: finds devices by their experts' properties and runs maintenance on
// them. The framework object that qvsysInstantiateFramework hands out reaches everything else.
//
// Every call returns a result code: 0 success, 1 "false" (nothing matched, no next item), negative
// an error. Objects are released through their own release(); texts the service hands out are
// UTF-16, terminated, and freed with qvsysFreeString.
#pragma once

#include <stdint.h>

#define QVSYSAPI_API extern "C" __attribute__((visibility("default")))

typedef int32_t QvSysResult;
typedef char16_t* QvSysString;

inline constexpr QvSysResult kQvSysOk = 0;
inline constexpr QvSysResult kQvSysFalse = 1;
inline constexpr QvSysResult kQvSysErrNullPointer = static_cast<int32_t>(0x80004003);
inline constexpr QvSysResult kQvSysErrNoInterface = static_cast<int32_t>(0x80004002);
inline constexpr QvSysResult kQvSysErrUnknownProperty = static_cast<int32_t>(0x80041001);
inline constexpr QvSysResult kQvSysErrUnknownResource = static_cast<int32_t>(0x80041002);
inline constexpr QvSysResult kQvSysErrBadArgument = static_cast<int32_t>(0x80070057);
inline constexpr QvSysResult kQvSysErrOutOfMemory = static_cast<int32_t>(0x8007000E);

// Properties of a resource. An expert-indexed property is its base plus the index of one of the
// resource's experts.
inline constexpr uint32_t kQvSysResourceIdentifier = 0x1000000;              // text
inline constexpr uint32_t kQvSysExpertCount = 0x101C000;                     // integer
inline constexpr uint32_t kQvSysExpertName = 0x101E000;                      // text, expert-indexed
inline constexpr uint32_t kQvSysExpertSearchName = 0x101F000;                // text, expert-indexed; filters
inline constexpr uint32_t kQvSysExpertResourceName = 0x101D000;              // text, expert-indexed
inline constexpr uint32_t kQvSysExpertRoutingName = 0x1600A000;              // text, expert-indexed
inline constexpr uint32_t kQvSysSelfCalibrationTemperature = 0x1016000;      // double
inline constexpr uint32_t kQvSysExternalCalibrationTemperature = 0x1012000;  // double
inline constexpr uint32_t kQvSysSelfCalibrationDate = 0x1015000;             // date and time
inline constexpr uint32_t kQvSysExternalCalibrationDate = 0x1011000;         // date and time

// The maintenance interface's identifier for qvsysFramework::queryInterface.
inline constexpr const char* kQvSysMaintenanceInterface = "{121CA7DA-7A6B-48A5-B7DC-D4ACBC6ACAC6}";

struct qvsysDateTime {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
};

class qvsysFilter {
 public:
  virtual QvSysResult setStringProperty(uint32_t property, const char16_t* value) = 0;
  virtual void release() = 0;

 protected:
  ~qvsysFilter() = default;
};

class qvsysResource {
 public:
  virtual QvSysResult getInt(uint32_t property, int32_t* value) = 0;
  virtual QvSysResult getDouble(uint32_t property, double* value) = 0;
  virtual QvSysResult getString(uint32_t property, QvSysString* value) = 0;
  virtual QvSysResult getDateTime(uint32_t property, qvsysDateTime* value) = 0;
  virtual void release() = 0;

 protected:
  ~qvsysResource() = default;
};

class qvsysEnumerator {
 public:
  // Delivers up to `count` resources; 0 when all were delivered, 1 when fewer.
  virtual QvSysResult next(uint32_t count, qvsysResource** resources, uint32_t* fetched) = 0;
  virtual void release() = 0;

 protected:
  ~qvsysEnumerator() = default;
};

class qvsysMaintenance {
 public:
  virtual QvSysResult selfCalibrate(const char16_t* resourceIdentifier, QvSysString* result) = 0;
  virtual QvSysResult selfTest(const char16_t* resourceIdentifier, int32_t mode, QvSysString* result) = 0;
  virtual void release() = 0;

 protected:
  ~qvsysMaintenance() = default;
};

class qvsysFramework {
 public:
  virtual QvSysResult createFilter(qvsysFilter** filter) = 0;
  // `experts` names the experts as "//host/expert,expert"; 1 when no resource matches the filter.
  virtual QvSysResult findHardware(const char16_t* experts, int32_t mode, qvsysFilter* filter,
                                   qvsysEnumerator** found) = 0;
  virtual QvSysResult getResource(const char16_t* resourceIdentifier, qvsysResource** resource) = 0;
  // Re-reads the groups of the listed properties from the device.
  virtual QvSysResult refreshProperties(qvsysResource* resource, uint32_t count, const uint32_t* properties,
                                        int32_t flags) = 0;
  virtual QvSysResult queryInterface(const char* interfaceId, void** object) = 0;
  virtual void release() = 0;

 protected:
  ~qvsysFramework() = default;
};

QVSYSAPI_API QvSysResult qvsysInstantiateFramework(qvsysFramework** framework);
// Null is accepted.
QVSYSAPI_API void qvsysFreeString(QvSysString text);
