// Translator service: hands out translators by name within a service session.
//
// This build knows one translator, "mxlator_qv7391API", which it creates through the
// qvxlator_exported_create of libqv7391API.so with that library's built-in registration text, and
// destroys through the translator's own destroy entry. Any other name fails with -52006 and a
// description of its own. A call whose status already holds an error does nothing.
#pragma once

#include <stdint.h>

#define QVXLATORMGR_API extern "C" __attribute__((visibility("default")))

// The caller's status record, by layout: code, text capacity, reallocate callback (size 0 frees),
// text.
struct qvxlatormgr_Status {
  int32_t code;
  uint32_t capacity;
  bool (*reallocate)(qvxlatormgr_Status* status, uint32_t size);
  char* json;
};

// The table every translator begins with; only the fields this service calls are typed.
struct qvxlatormgr_Translator {
  uint64_t structSize;
  void (*destroy)(qvxlatormgr_Translator* translator);
  void* getStaticDesc;
  void* getDynamicDesc;
};

QVXLATORMGR_API void* qvxlatormgr_createSession(qvxlatormgr_Status* status);
QVXLATORMGR_API void qvxlatormgr_destroySession(void* session);
QVXLATORMGR_API qvxlatormgr_Translator* qvxlatormgr_createXlator(void* session, const char* name,
                                                                 qvxlatormgr_Status* status,
                                                                 int32_t reserved);
QVXLATORMGR_API void qvxlatormgr_destroyXlator(void* session, qvxlatormgr_Translator* translator);
