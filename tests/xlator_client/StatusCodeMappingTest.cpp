#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "qvmxl/StatusCodeMapping.h"

namespace {

constexpr int32_t code(uint32_t bits) { return static_cast<int32_t>(bits); }

TEST(StatusCodeMapping, MapsTheFixedPairAndThePlatformRange) {
  const struct {
    int32_t from;
    int32_t to;
  } cases[] = {
      {code(0xBFFA8117), code(0xBFFA2003)},
      {-52000, code(0xBFFA9400)},
      {-52005, code(0xBFFA9405)},
      {-52256, code(0xBFFA9500)},
      {52000, code(0x3FFA9400)},
      {52256, code(0x3FFA9500)},
      {-51999, -51999},
      {-52257, -52257},
      {51999, 51999},
      {0, 0},
      {code(0xBFFA0011), code(0xBFFA0011)},
      {INT32_MIN, INT32_MIN},
      {INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(qvmxl::mapStatusCode(c.from), c.to) << c.from;
}

TEST(StatusCodeMapping, UnmapsTheRangeOnly) {
  const struct {
    int32_t from;
    int32_t to;
  } cases[] = {
      {code(0xBFFA9405), -52005},
      {code(0xBFFA9400), -52000},
      {code(0xBFFA9500), -52256},
      {code(0x3FFA9500), 52256},
      {code(0x3FFA9400), 52000},
      {code(0xBFFA9501), code(0xBFFA9501)},
      {code(0xBFFA93FF), code(0xBFFA93FF)},
      {code(0x3FFA9501), code(0x3FFA9501)},
      {code(0xBFFA2003), code(0xBFFA2003)},  // fixed pairs are not reversed
      {-52005, -52005},
      {INT32_MIN, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(qvmxl::unmapStatusCode(c.from), c.to) << c.from;
  for (int32_t platform = -52256; platform <= -52000; ++platform) {
    ASSERT_EQ(qvmxl::unmapStatusCode(qvmxl::mapStatusCode(platform)), platform);
    ASSERT_EQ(qvmxl_unmapErrorCode(qvmxl::mapStatusCode(-platform)), -platform);
  }
}

}  // namespace
