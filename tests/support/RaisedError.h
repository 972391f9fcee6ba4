// Catches the device library's exception and takes its description apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "errors/Exception.h"
#include "errors/Json.h"

namespace qvtest {

// A default RaisedError, with thrown false, stands for a call that raised nothing.
struct RaisedError {
  bool thrown = false;
  int32_t code = 0;
  std::string constant;
  std::string file;
  int32_t line = 0;
  std::string component;
  std::string orderedData;  // the raw "ordered_data" array, "" when absent
  std::string json;         // the whole description
};

inline RaisedError describe(const qverr::Exception& e) {
  RaisedError r;
  r.thrown = true;
  r.code = e.code();
  const char* json = e.json();
  r.json = json != nullptr ? json : "";
  r.constant = std::string(qverr_jsonGetString(qverr_jsonFindMember(json, "error_constant")));
  r.file = std::string(qverr_jsonGetString(qverr_jsonFindMember(json, "file")));
  r.line = qverr_jsonGetInt(qverr_jsonFindMember(json, "line"));
  r.component = std::string(qverr_jsonGetString(qverr_jsonFindMember(json, "component")));
  // ordered_data is searched only inside translator_info, not at the top level.
  if (const char* data =
          qverr_jsonFindMember(qverr_jsonFindMember(json, "translator_info"), "ordered_data")) {
    // end points at the array's closing character, so end + 1 keeps it; with no end found
    // orderedData stays empty.
    if (const char* end = qverr_jsonFindEnd(data)) r.orderedData.assign(data, end + 1);
  }
  return r;
}

// Only qverr::Exception is caught; any other exception passes through to the test.
template <class Call>
RaisedError raised(Call&& call) {
  try {
    call();
  } catch (const qverr::Exception& e) {
    // The description is built inside the handler, while e is still alive.
    return describe(e);
  }
  return {};
}

}  // namespace qvtest
