// Test control of the translator service. The counters live in a library of their own, so they
// also count loads and unloads of the service while no test holds it loaded.
#pragma once

#define QVXLATOR_TEST_API __attribute__((visibility("default")))

namespace qvxlator_test {

struct Counts {
  int loads = 0;
  int unloads = 0;
  int sessionsCreated = 0;
  int sessionsDestroyed = 0;
  int xlatorsCreated = 0;
  int xlatorsDestroyed = 0;
};

QVXLATOR_TEST_API Counts counts();

// Zeroes the counts and forgets the failing name.
QVXLATOR_TEST_API void resetAll();

// Creating a translator of this name fails as an unknown one would; null: no name fails.
QVXLATOR_TEST_API void failName(const char* name);

}  // namespace qvxlator_test

// The service's side of the control.
namespace qvxlator_control {
enum class Event { Load, Unload, SessionCreated, SessionDestroyed, XlatorCreated, XlatorDestroyed };
QVXLATOR_TEST_API void record(Event event);
QVXLATOR_TEST_API bool nameFails(const char* name);
}  // namespace qvxlator_control
