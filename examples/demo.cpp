// What the driver stack can do so far: raise an error the way the attribute registry does
// and print the JSON description that every caller receives with the status code.
#include <cstdio>

#include "errors/Exception.h"

int main() {
  try {
    qverr_raise(static_cast<int32_t>(0xBFFA000C), "errorAttributeNotFound", "atat/attributes/AttributeRegistry", 78,
                [](qverr_JsonCursor& c) { c.addAttributeUsage(1150009, "0"); });
  } catch (const qverr::ExceptionBase& e) {
    std::printf("status 0x%08X\n%s\n", static_cast<uint32_t>(e.code()), e.json());
  }
  return 0;
}
