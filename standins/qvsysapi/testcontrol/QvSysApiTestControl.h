// Test control of the system-configuration service: its table of resources, results injected into
// calls, the maintenance result texts, a call log and the count of live objects. Used by tests and
// benchmarks only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvsysapi.h"

#define QVSYSAPI_TEST_API __attribute__((visibility("default")))

namespace qvsysapi_test {

enum class Call {
  InstantiateFramework,
  CreateFilter,
  SetFilterProperty,
  FindHardware,
  GetResource,
  RefreshProperties,
  QueryInterface,
  EnumeratorNext,
  GetInt,
  GetDouble,
  GetString,
  GetDateTime,
  SelfCalibrate,
  SelfTest,
};

struct CallRecord {
  Call call;
  // The property asked for (reads and filter sets), the first property refreshed, else 0.
  uint32_t property;
  QvSysResult result;
};

// The expert-indexed texts of one expert of a resource.
struct Expert {
  std::u16string name;          // 0x101E000 + j
  std::u16string searchName;    // 0x101F000 + j, what a search filter matches
  std::u16string resourceName;  // 0x101D000 + j
  std::u16string routingName;   // 0x1600A000 + j
};

struct Resource {
  std::u16string identifier;  // 0x1000000
  std::vector<Expert> experts;
  double selfCalibrationTemperature = 0.0;      // 0x1016000
  double externalCalibrationTemperature = 0.0;  // 0x1012000
  qvsysDateTime selfCalibrationDate = {};       // 0x1015000
  qvsysDateTime externalCalibrationDate = {};   // 0x1011000
};

// No resources, no injected results, empty result texts, the log forgotten. Live objects stay.
QVSYSAPI_TEST_API void resetAll();
// A search finds a resource when an expert it names has a search name equal to the filter's, letter
// case aside; resources are found in the order they were added.
QVSYSAPI_TEST_API void addResource(const Resource& resource);
// Replaces the resource of the same identifier (what later reads see); false when there is none.
QVSYSAPI_TEST_API bool updateResource(const Resource& resource);
// The next call of `call` after `skip` further calls of it returns `code` and does nothing else.
QVSYSAPI_TEST_API void setResult(Call call, QvSysResult code, int skip = 0);
// The texts that self-calibration and self-test hand out.
QVSYSAPI_TEST_API void setSelfCalibrationText(const std::u16string& text);
QVSYSAPI_TEST_API void setSelfTestText(const std::u16string& text);
QVSYSAPI_TEST_API std::vector<CallRecord> calls();
// Service objects and texts handed out and not yet released or freed.
QVSYSAPI_TEST_API int liveObjects();
QVSYSAPI_TEST_API int liveStrings();

}  // namespace qvsysapi_test
