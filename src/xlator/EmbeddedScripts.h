// The translator's scripts, compiled into the library as plain text.
#pragma once

#include <cstddef>

struct qvxlator_EmbeddedScript {
  const char* fileName;
  const unsigned char* text;
  size_t size;
};

// In preload order.
extern const qvxlator_EmbeddedScript qvxlator_embeddedScripts[];
extern const size_t qvxlator_embeddedScriptCount;
