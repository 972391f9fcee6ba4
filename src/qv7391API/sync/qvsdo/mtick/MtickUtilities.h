// Value conventions of the synchronization library and the frame that keeps its callbacks from
// throwing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "atat/translateException.h"

namespace qvsdo {

// The first `count` values joined by ","; a null array or item fails.
std::string joinMtickStringList(const char* const* values, size_t count);
// The non-empty stretches between commas, untrimmed; one empty item when none remains.
std::vector<std::string> splitMtickStringList(std::string_view text);

// Trigger type, library value to session value and back; only the trigger-type alias converts.
int32_t mtickTriggerTypeToSession(int32_t libraryId, int32_t libraryValue);
int32_t mtickTriggerTypeFromSession(int32_t libraryId, int32_t sessionValue);
// Terminal names: the library names a missing source "", the session "VAL_NO_SOURCE".
std::string mtickTerminalToSession(int32_t libraryId, std::string value);
std::string mtickTerminalFromSession(int32_t libraryId, std::string value);

// Throws -52005 for a null pointer from the library, which is reported, never followed.
void requireMtickPointer(const void* pointer, const char* file, int32_t line);

// Stores -52003 for an exception that is no standard one.
void reportUnknownMtickException(qverr::Status& status);

// Runs `body` and merges whatever it throws into the status: the callers are callbacks of a C
// library, which no exception may reach.
template <class Body>
void runMtickOperation(qverr::Status& status, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception&) {
    atat::translateException(status);
  } catch (...) {
    reportUnknownMtickException(status);
  }
}

}  // namespace qvsdo
