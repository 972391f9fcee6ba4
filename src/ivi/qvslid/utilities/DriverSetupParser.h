// Parses a DriverSetup string against the tags registered with it. Tag names match with full
// Unicode case folding; every other search in setup and option strings ignores ASCII case only.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/HtlVector.h"
#include "qvslid/utilities/DriverSetupParserInterface.h"

namespace qvslid {

class DriverSetupParser : public DriverSetupParserInterface {
 public:
  static constexpr size_t kLanguageSize = 16;
  static constexpr size_t kRemainderSize = 512;

  DriverSetupParser() = default;
  DriverSetupParser(const DriverSetupParser&) = delete;
  DriverSetupParser& operator=(const DriverSetupParser&) = delete;

  void addTag(const char* name, qverr::Status& status) override;
  void parseSetupStrict(const char* setup, qverr::Status& status) override;
  int32_t getStringValue(const char* tag, char* buffer, int32_t bufferSize, bool& found,
                         qverr::Status& status) override;
  void getInt64Value(const char* tag, int64_t& value, bool& found, qverr::Status& status) override;
  void getUInt64Value(const char* tag, uint64_t& value, bool& found, qverr::Status& status) override;
  void getInt32Value(const char* tag, int32_t& value, bool& found, qverr::Status& status) override;
  void getUInt32Value(const char* tag, uint32_t& value, bool& found, qverr::Status& status) override;
  void getBooleanValue(const char* tag, bool& value, bool& found, qverr::Status& status) override;
  void getProcessScope(const char* tag, int32_t& value, bool& found, qverr::Status& status) override;
  void extractLanguage(const char* options, char* language, char* remainder, qverr::Status& status) override;
  void extractDriverSetup(const char* options, qvhtl::String& driverSetup, qverr::Status& status) override;
  // With `validate` set, unknown tags are rejected; otherwise they join the table.
  virtual void parseSetup(const char* setup, bool validate, qverr::Status& status);

  // Whether the tag has a value, copied to `value`; lookups need a successful parse.
  bool findTag(std::string_view name, qvhtl::String& value, qverr::Status& status);
  bool getTagValue(const char* name, qvhtl::String& value, qverr::Status& status);

 private:
  struct Tag {
    qvhtl::String name;
    qvhtl::String value;
  };

  Tag* lookUp(std::string_view name);
  // The typed readers: `parse` converts the value; a failure becomes `usage` with the value.
  template <class T, class Parse>
  void readConverted(const char* tag, T& value, bool& found, const char* usage, Parse parse,
                     qverr::Status& status);

  qvhtl::Vector<Tag> tags_;
  bool parsed_ = false;
};

}  // namespace qvslid
