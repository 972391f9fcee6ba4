// The driver-setup parser's interface: Tag:Value entries separated by ";".
#pragma once

#include <cstdint>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

namespace qvslid {

class DriverSetupParserInterface {
 public:
  virtual ~DriverSetupParserInterface() = default;
  virtual void addTag(const char* name, qverr::Status& status) = 0;
  // Unknown tags are rejected.
  virtual void parseSetupStrict(const char* setup, qverr::Status& status) = 0;
  // Copies the value when it fits (answering its length), else answers the size it needs.
  virtual int32_t getStringValue(const char* tag, char* buffer, int32_t bufferSize, bool& found,
                                 qverr::Status& status) = 0;
  virtual void getInt64Value(const char* tag, int64_t& value, bool& found, qverr::Status& status) = 0;
  virtual void getUInt64Value(const char* tag, uint64_t& value, bool& found, qverr::Status& status) = 0;
  virtual void getInt32Value(const char* tag, int32_t& value, bool& found, qverr::Status& status) = 0;
  virtual void getUInt32Value(const char* tag, uint32_t& value, bool& found, qverr::Status& status) = 0;
  virtual void getBooleanValue(const char* tag, bool& value, bool& found, qverr::Status& status) = 0;
  // "Never", "SameProcess" or "AnyProcess": 0, 1 or 2; 1 when absent.
  virtual void getProcessScope(const char* tag, int32_t& value, bool& found, qverr::Status& status) = 0;
  // `language` holds 16 characters, `remainder` (may be null) 512.
  virtual void extractLanguage(const char* options, char* language, char* remainder,
                               qverr::Status& status) = 0;
  virtual void extractDriverSetup(const char* options, qvhtl::String& driverSetup, qverr::Status& status) = 0;
};

}  // namespace qvslid
