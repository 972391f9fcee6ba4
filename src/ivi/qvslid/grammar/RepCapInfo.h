// A repeated-capability table: the ordered instance names of one repeated capability.
#pragma once

#include <cstdint>

namespace qvslid {

class iRepCapInfo {
 public:
  // The position of the instance the name designates, or -1.
  virtual int32_t indexOf(const char* name) const = 0;
  // Empty text (never null) at or past the count, or for an invalid table.
  virtual const char* nameAt(uint32_t position) const = 0;
  // The names joined by ","; empty for an invalid table.
  virtual const char* allNames() const = 0;
  // -1 for an invalid table.
  virtual int32_t count() const = 0;
  virtual ~iRepCapInfo() = default;
};

}  // namespace qvslid
