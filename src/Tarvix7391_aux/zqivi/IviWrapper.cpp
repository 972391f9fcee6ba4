/*
 * Defines each IviWrapper operation from the shared operation list. Each operation calls its
 * engine function and returns that status untouched when ignoreErrors is nonzero. Otherwise one of
 * three bodies applies: Check throws on a negative status and records a positive one, Size throws
 * only on a negative one, and Forward returns the status as it is.
 */
#include "zqivi/IviWrapper.h"

#include "zqivi/Raise.h"

namespace zqivi {

namespace {

// Kept cold and out of line so that the inlined checks stay small on the success path.
[[noreturn, gnu::cold, gnu::noinline]] void throwEngineError(ViStatus status, int32_t line) {
  raise(status, "error", "zqivi/IviWrapper", line);
}

// Records a positive status as a warning with overwrite off, so an error already held is not
// replaced.
[[gnu::cold, gnu::noinline]] void recordWarning(ViSession vi, ViStatus status) {
  // A warning that cannot be recorded is still returned.
  Ivi_SetErrorInfo(vi, 0, status, 0, nullptr);
}

inline ViStatus checked(ViSession vi, ViStatus status, int32_t line) {
  if (status < 0) [[unlikely]]
    throwEngineError(status, line);
  if (status > 0) [[unlikely]]
    recordWarning(vi, status);
  return status;
}

// A positive answer of these is the length the text needs, not a warning.
inline ViStatus sized(ViStatus status, int32_t line) {
  if (status < 0) [[unlikely]]
    throwEngineError(status, line);
  return status;
}

}  // namespace

#define ZQIVI_BODY_Check(engine, args, line) \
  {                                          \
    const ViStatus status = ::engine args;   \
    if (ignoreErrors != 0) return status;    \
    return checked(vi, status, line);        \
  }
#define ZQIVI_BODY_Size(engine, args, line) \
  {                                         \
    const ViStatus status = ::engine args;  \
    if (ignoreErrors != 0) return status;   \
    return sized(status, line);             \
  }
#define ZQIVI_BODY_Forward(engine, args, line) \
  { return ::engine args; }
#define ZQIVI_DEFINE(kind, result, operation, engine, params, args, line) \
  result IviWrapper::operation params ZQIVI_BODY_##kind(engine, args, line)
ZQIVI_WRAPPER_OPERATIONS(ZQIVI_DEFINE)
#undef ZQIVI_DEFINE

}  // namespace zqivi
