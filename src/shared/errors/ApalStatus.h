// The fixed-size platform status record.
#pragma once

#include <cstdint>

namespace qverr {
struct Status;
}

namespace nQVAPALS100 {

struct tStatus {
  static constexpr uint32_t kFullSize = 208;
  static constexpr int kComponentSize = 10;
  static constexpr int kFileSize = 101;
  static constexpr int kExtensionCount = 10;

  // A caller's record whose size is below kFullSize is treated as carrying only the code; isFull
  // gates every other field.
  uint32_t size = kFullSize;
  int32_t code = 0;
  char component[kComponentSize] = {};
  char file[kFileSize] = {};
  int32_t line = 0;
  // Read as a list that ends at the first null entry.
  void* extension[kExtensionCount] = {};

  tStatus() = default;

  bool isFull() const { return size >= kFullSize; }
  bool isError() const { return code < 0; }
  bool isNotError() const { return code >= 0; }

  bool setCode(int32_t newCode, const char* componentName, const char* fileName, int32_t lineNumber);
  bool merge(const tStatus& other);
  bool exportTo(qverr::Status* status) const;
};

// The layout is eight bytes of size and code, the two text fields, one pad byte, line at offset
// 120, four pad bytes, then ten 8-byte extension pointers from offset 128, which makes 208.
static_assert(sizeof(tStatus) == 208, "platform status record layout");

}  // namespace nQVAPALS100

// Platform codes.
inline constexpr int32_t qvapalerr_memoryFull = -52000;
inline constexpr int32_t qvapalerr_featureUnsupported = -52002;
inline constexpr int32_t qvapalerr_softwareFault = -52003;
inline constexpr int32_t qvapalerr_invalidParameter = -52005;
inline constexpr int32_t qvapalerr_resourceNotFound = -52006;
inline constexpr int32_t qvapalerr_timeout = -52007;
inline constexpr int32_t qvapalerr_inconsistentTable = -52018;
inline constexpr int32_t qvapalerr_conversionFailed = -52027;
inline constexpr int32_t qvapalerr_unsupportedFormat = -52029;
