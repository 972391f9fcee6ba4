// A JSON status record that frees its text when it goes, and readers of its members.
#pragma once

#include <string>

#include "errors/Json.h"
#include "errors/Status.h"

namespace qvtest {

struct StatusHolder {
  StatusHolder() = default;
  explicit StatusHolder(int32_t code) { qverr_setCode(&status, code); }
  StatusHolder(const StatusHolder&) = delete;
  StatusHolder& operator=(const StatusHolder&) = delete;
  ~StatusHolder() { qverr_freeStatus(&status); }

  qverr::Status* get() { return &status; }
  int32_t code() const { return status.code; }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  // The raw text of a root member's value, "" when absent.
  std::string member(const char* name) const {
    const char* value = status.json != nullptr ? qverr_jsonFindMember(status.json, name) : nullptr;
    qverr_JsonToken token;
    const char* end = value != nullptr ? qverr_jsonParseValue(value, &token) : nullptr;
    return end != nullptr ? std::string(value, end) : "";
  }

  qverr::Status status;
};

}  // namespace qvtest
