/*
 * Holds the process-wide state behind every library call, plus helpers used while its mutex is
 * held. report formats a failure as JSON text and writes it into the caller's status record
 * through that record's reallocate callback. takeFault removes the first queued fault that matches
 * a call and route. quoted formats arguments for the call log.
 */
#include "Router.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qvroco {

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

State& state() {
  static State instance;
  return instance;
}

namespace {

// Backslash-escapes quotes and backslashes and turns control characters into spaces, so the
// message cannot break the JSON text.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void report(qverr::Status* status, int32_t code, const char* call, const std::string& message) {
  if (status == nullptr || code == 0) return;
  // An error replaces no code or a warning. A warning is written only over code 0. Warning 5
  // followed by error -89101 ends with the error, while the reverse keeps the error.
  if (code < 0 ? status->code < 0 : status->code != 0) return;
  status->code = code;
  const std::string json = std::string(R"({"qvrocoapi_error":{"call":")") + call + R"(","message":")" +
                           escaped(message) + R"("}})";
  // Adds the terminator plus the owner's last byte, so a 40-character text needs 42.
  const auto needed = static_cast<uint32_t>(json.size() + 2);
  // The code stays set even when there is no buffer, the callback fails or it returns too little
  // room. In those cases no text is written.
  if (status->reallocate == nullptr || !status->reallocate(status, needed) || status->json == nullptr ||
      status->capacity < needed) {
    return;
  }
  std::memcpy(status->json, json.c_str(), json.size() + 1);
  // The record's last byte belongs to its owner; everything after the text is cleared.
  std::memset(status->json + json.size() + 1, 0, status->capacity - needed);
}

// Faults are taken in the order they were queued. A fault queued for kAnyRoute matches every
// route.
int32_t takeFault(qvroco_test::Call call, uint32_t route) {
  auto& faults = state().faults;
  const auto it = std::find_if(faults.begin(), faults.end(), [&](const Fault& f) {
    return f.call == call && (f.route == qvroco_test::kAnyRoute || f.route == route);
  });
  if (it == faults.end()) return 0;
  const int32_t code = it->code;
  faults.erase(it);
  return code;
}

std::string quoted(const char* text) { return text != nullptr ? "\"" + std::string(text) + "\"" : "null"; }

}  // namespace qvroco
