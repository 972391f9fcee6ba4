/*
 * Keeps counters of service events and one name set to fail, all behind one mutex. The service
 * calls record and nameFails; tests read the counts, reset them or choose the failing name.
 */
#include <mutex>
#include <string>

#include "QvXlatorTestControl.h"

namespace {

// Guards both the counts and the failing name.
std::mutex lock;
qvxlator_test::Counts current;
bool failing = false;
std::string failingName;

}  // namespace

namespace qvxlator_test {

Counts counts() {
  std::lock_guard<std::mutex> guard(lock);
  return current;
}

void resetAll() {
  std::lock_guard<std::mutex> guard(lock);
  current = {};
  failing = false;
  failingName.clear();
}

void failName(const char* name) {
  std::lock_guard<std::mutex> guard(lock);
  // A null name clears failing; any other, even empty, arms it, and then only that exact text
  // fails.
  failing = name != nullptr;
  failingName = name != nullptr ? name : "";
}

}  // namespace qvxlator_test

namespace qvxlator_control {

void record(Event event) {
  std::lock_guard<std::mutex> guard(lock);
  // Each event raises exactly one counter.
  switch (event) {
    case Event::Load:
      ++current.loads;
      break;
    case Event::Unload:
      ++current.unloads;
      break;
    case Event::SessionCreated:
      ++current.sessionsCreated;
      break;
    case Event::SessionDestroyed:
      ++current.sessionsDestroyed;
      break;
    case Event::XlatorCreated:
      ++current.xlatorsCreated;
      break;
    case Event::XlatorDestroyed:
      ++current.xlatorsDestroyed;
      break;
  }
}

bool nameFails(const char* name) {
  std::lock_guard<std::mutex> guard(lock);
  return failing && name != nullptr && failingName == name;
}

}  // namespace qvxlator_control
