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

  // A root member's string or integer value ("" or 0 when absent).
  std::string text(const char* name) const {
    return status.json != nullptr ? std::string(qverr_jsonGetString(qverr_jsonFindMember(status.json, name)))
                                  : "";
  }
  int32_t integer(const char* name) const {
    return status.json != nullptr ? qverr_jsonGetInt(qverr_jsonFindMember(status.json, name)) : 0;
  }

  qverr::Status status;
};

}  // namespace qvtest
