/* Build-time compiler of a translator script: reads the script on standard input, compiles it
 * under the chunk name given as the one argument and writes its bytecode on standard output.
 * The bytecode keeps the chunk name and line information, so messages from the script read as
 * they would from its text. Exit status 1: the script does not compile (message on standard
 * error); 2: any other failure. */
#include <lauxlib.h>
#include <lua.h>
#include <stdio.h>
#include <stdlib.h>

static int writeChunk(lua_State* L, const void* data, size_t size, void* out) {
  (void)L;
  return fwrite(data, 1, size, (FILE*)out) == size ? 0 : 1;
}

static char* readAll(FILE* in, size_t* size) {
  size_t capacity = 1 << 16;
  char* text = malloc(capacity);
  *size = 0;
  while (text != NULL) {
    *size += fread(text + *size, 1, capacity - *size, in);
    if (*size < capacity) break;
    char* grown = realloc(text, capacity * 2);
    if (grown == NULL) free(text);
    text = grown;
    capacity *= 2;
  }
  if (text != NULL && ferror(in)) {
    free(text);
    text = NULL;
  }
  return text;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s CHUNKNAME <script >bytecode\n", argv[0]);
    return 2;
  }
  size_t size = 0;
  char* text = readAll(stdin, &size);
  if (text == NULL) {
    fprintf(stderr, "%s: cannot read the script\n", argv[1]);
    return 2;
  }
  lua_State* L = luaL_newstate();
  int status = 2;
  if (L == NULL) {
    fprintf(stderr, "%s: cannot create a Lua state\n", argv[1]);
  } else if ((status = luaL_loadbuffer(L, text, size, argv[1])) != 0) {
    fprintf(stderr, "%s\n", lua_isstring(L, -1) ? lua_tostring(L, -1) : argv[1]);
    status = status == LUA_ERRSYNTAX ? 1 : 2;
  } else if (lua_dump(L, writeChunk, stdout) != 0 || fflush(stdout) != 0) {
    fprintf(stderr, "%s: cannot write the bytecode\n", argv[1]);
    status = 2;
  } else {
    status = 0;
  }
  if (L != NULL) lua_close(L);
  free(text);
  return status;
}
