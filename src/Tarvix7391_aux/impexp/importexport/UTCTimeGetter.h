// The time stamp of a configuration document: UTC, ISO 8601 extended form, a point and six digits of
// microseconds only when they are not all zero ("2024-05-06T07:08:09" or "2024-05-06T07:08:09.123456").
#pragma once

#include <cstdint>
#include <string>

namespace impexp {

class UTCTimeGetterInterface {
 public:
  virtual ~UTCTimeGetterInterface() {}
  virtual std::string getTime() const = 0;
};

// Reads the platform's wall clock.
class UTCTimeGetter final : public UTCTimeGetterInterface {
 public:
  UTCTimeGetter() = default;
  UTCTimeGetter(const UTCTimeGetter&) = delete;
  UTCTimeGetter& operator=(const UTCTimeGetter&) = delete;
  std::string getTime() const override;

  // The form above for a time in whole microseconds since 1970-01-01 00:00:00 UTC.
  static std::string format(uint64_t microseconds);
};

}  // namespace impexp
