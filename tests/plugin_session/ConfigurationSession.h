// A simulated session of the 7391 opened as the class driver opens one, with its configuration
// exported and imported through buffers, and readers of a document's attributes and their values.
#pragma once

#include <Tarvix7391.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ClassDriver.h"
#include "QvIviTestControl.h"
#include "plugin/TarvixSub.h"

QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);

namespace configurationtest {

constexpr ViInt32 kProduct = 0x7391;

// The document without its time stamp.
inline std::string withoutTimeStamp(std::string document) {
  const size_t stamp = document.find("\"timeStamp\"");
  if (stamp != std::string::npos) document.erase(stamp, document.find(',', stamp) - stamp);
  return document;
}

struct Entry {
  ViAttr id;
  std::string channel;
};

// The attributes of a document, in its order.
inline std::vector<Entry> entriesOf(const std::string& document) {
  rapidjson::Document parsed;
  parsed.Parse(document.c_str());
  std::vector<Entry> entries;
  if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("attributes")) return entries;
  for (const rapidjson::Value& attribute : parsed["attributes"].GetArray()) {
    entries.push_back({static_cast<ViAttr>(attribute["id"].GetInt()), attribute["channel"].GetString()});
  }
  return entries;
}

// The value as the session reads it, through the engine (option 0, the device's value) or desired
// (option 1), every bit of a double shown; a read that may fail shows its status instead.
inline std::string valueOf(ViSession vi, const Entry& e, ViInt32 option, bool mayFail = false) {
  ViInt32 type = 0;
  EXPECT_EQ(Ivi_GetAttributeType(vi, e.id, &type), 0) << e.id;
  const ViConstString channel = e.channel.c_str();
  ViStatus read = 0;
  std::string value;
  if (type == qvivi::kTypeViReal64) {
    ViReal64 number = 0.0;
    read = TarvixSub_GetAttributeWithOptionsViReal64(vi, channel, e.id, option, &number);
    char digits[40] = {};
    std::snprintf(digits, sizeof digits, "%a", number);
    value = digits;
  } else if (type == qvivi::kTypeViInt64) {
    ViInt64 number = 0;
    read = TarvixSub_GetAttributeWithOptionsViInt64(vi, channel, e.id, option, &number);
    value = std::to_string(number);
  } else if (type == qvivi::kTypeViInt32) {
    ViInt32 number = 0;
    read = TarvixSub_GetAttributeWithOptionsViInt32(vi, channel, e.id, option, &number);
    value = std::to_string(number);
  } else if (type == qvivi::kTypeViBoolean) {
    ViBoolean flag = 0;
    read = TarvixSub_GetAttributeWithOptionsViBoolean(vi, channel, e.id, option, &flag);
    value = std::to_string(flag);
  } else {
    ViChar text[256] = {};
    read = TarvixSub_GetAttributeWithOptionsViString(vi, channel, e.id, option, sizeof text, text);
    value = text;
  }
  if (!mayFail) {
    EXPECT_EQ(read, 0) << e.id << "/" << e.channel << " option " << option;
  }
  if (read != 0) {
    char status[24] = {};
    std::snprintf(status, sizeof status, "status 0x%08X", static_cast<unsigned>(read));
    value = status;
  }
  return std::to_string(e.id) + "/" + e.channel + " = " + value;
}

class ConfigurationSession : public ::testing::Test {
 protected:
  ConfigurationSession() { qvivi_test::resetAll(); }
  ~ConfigurationSession() override { close(); }

  // A fresh session of the simulated device, in the framework's language of that index.
  void open(ViInt32 language = 0) {
    close();
    driver_ = std::make_unique<classdriver::ClassDriver>();
    ASSERT_EQ(driver_->open("Simulate=1,RangeCheck=1,Cache=1", language), 0);
    vi_ = driver_->session();
    ASSERT_EQ(MakeMeAScope(vi_, nullptr, kProduct, 0), 0);
    ASSERT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), 0) << elaboration();
  }
  void close() {
    if (vi_ != 0) {
      EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
    }
    vi_ = 0;
    driver_.reset();
  }
  std::string elaboration() const { return driver_ != nullptr ? driver_->errorInfo().elaboration : ""; }

  std::string exported() {
    const ViStatus size = TarvixSub_ExportAttributeConfigurationBuffer(vi_, 0, nullptr);
    EXPECT_GT(size, 0) << elaboration();
    std::string document(static_cast<size_t>(std::max(size, 1)), '\0');
    EXPECT_EQ(TarvixSub_ExportAttributeConfigurationBuffer(vi_, size, document.data()), 0) << elaboration();
    document.resize(document.find('\0'));
    return document;
  }
  ViStatus import(const std::string& document) {
    return TarvixSub_ImportAttributeConfigurationBuffer(vi_, static_cast<ViInt32>(document.size() + 1),
                                                        document.c_str());
  }
  // Every attribute of the document, read through the engine and as desired; the engine's reads
  // resolve the whole configuration, which the device may refuse, when `mayFail`.
  std::vector<std::string> valuesOf(const std::vector<Entry>& entries, bool mayFail = false) {
    std::vector<std::string> values;
    for (const Entry& e : entries) {
      values.push_back(valueOf(vi_, e, 0, mayFail));
      values.push_back(valueOf(vi_, e, 1) + " (desired)");
    }
    return values;
  }

  std::unique_ptr<classdriver::ClassDriver> driver_;
  ViSession vi_ = 0;
};

}  // namespace configurationtest
