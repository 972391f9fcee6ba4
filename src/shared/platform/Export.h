// The one export macro: every library is built with hidden visibility.
#pragma once

#define QV_EXPORT __attribute__((visibility("default")))
#define QV_EXTERN_C extern "C" QV_EXPORT
