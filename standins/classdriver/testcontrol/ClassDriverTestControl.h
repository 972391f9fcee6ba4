// Test control of the class driver. Used by tests only.
#pragma once

#define QVCLASS_TEST_API __attribute__((visibility("default")))

namespace classdriver_test {

// Loads of the plug-in load this library (a bare name or an absolute path) instead; null restores
// "Tarvix7391". The setting lives in the class driver's own loader.
QVCLASS_TEST_API void setPluginLoadName(const char* replacement);
// The instrument model (attribute 1050512) later opens give their sessions; null restores "7391".
QVCLASS_TEST_API void setModelName(const char* name);

}  // namespace classdriver_test
