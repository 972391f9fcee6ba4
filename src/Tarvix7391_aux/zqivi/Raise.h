// Error descriptions of the auxiliary library: its component, the plug-in's translator, and the
// raising convention of its own failures.
#pragma once

#include <cstdint>
#include <type_traits>

#include "errors/Json.h"

namespace qverr {
struct Status;
}

namespace zqivi {

inline constexpr const char* kComponent = "Tarvix7391_aux";
inline constexpr const char* kTranslator = "mxlator_Tarvix";

// Stores `code` by the precedence rule; when stored, writes "error_constant", "file", "line" and
// "component" at the root and the translator envelope with an empty "ordered_data", and returns a
// cursor at the end of that array (a null cursor otherwise).
qverr_JsonCursor describeError(qverr::Status& status, int32_t code, const char* constant, const char* file,
                               int32_t line);

namespace detail {
[[noreturn]] void raiseWith(int32_t code, const char* constant, const char* file, int32_t line,
                            void (*detail)(void*, qverr_JsonCursor&), void* context);
}

[[noreturn]] inline void raise(int32_t code, const char* constant, const char* file, int32_t line) {
  detail::raiseWith(code, constant, file, line, nullptr, nullptr);
}

// `detail(cursor)` appends the ordered-data elements.
template <class Detail>
[[noreturn]] void raise(int32_t code, const char* constant, const char* file, int32_t line, Detail&& detail) {
  detail::raiseWith(
      code, constant, file, line,
      [](void* context, qverr_JsonCursor& cursor) {
        (*static_cast<std::remove_reference_t<Detail>*>(context))(cursor);
      },
      const_cast<void*>(static_cast<const void*>(&detail)));
}

}  // namespace zqivi
