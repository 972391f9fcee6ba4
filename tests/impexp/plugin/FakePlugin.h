// A plug-in with the desired-value reads of the real one, for the auxiliary library's tests. Its
// answers are scripted and its calls logged through fakePlugin_state(), found with dlsym.
#pragma once

#include <cstdint>

struct FakePluginCall {
  char type[16];
  uint32_t vi;
  char channel[64];
  int32_t id;
  int32_t options;
  int32_t bufferSize;
  bool bufferGiven;
};

struct FakePluginState {
  // Returned by every read after it wrote its value (the string read's second call).
  int32_t result;
  // When set, the string read's first call returns sizeAnswer instead of the size the text needs.
  bool answerSize;
  int32_t sizeAnswer;
  int32_t int32Value;
  int64_t int64Value;
  double real64Value;
  uint32_t sessionValue;
  uint16_t booleanValue;
  char stringValue[1024];
  int32_t callCount;
  FakePluginCall calls[32];
};

using FakePluginStateFn = FakePluginState* (*)();
