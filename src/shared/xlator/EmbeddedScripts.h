// The translator's scripts, compiled into the library as Lua chunks: bytecode, or text where the
// build could not compile them. luaL_loadbuffer takes either under the script's file name.
#pragma once

#include <cstddef>

struct qvxlator_EmbeddedScript {
  const char* fileName;
  const unsigned char* chunk;
  size_t size;
};

// In preload order.
extern const qvxlator_EmbeddedScript qvxlator_embeddedScripts[];
extern const size_t qvxlator_embeddedScriptCount;
