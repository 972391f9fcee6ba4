// The public headers against the libraries: the attribute identifiers name the attributes the
// sessions have, with the type, scope and writability their comments give, and the translator's
// tables name them. (That each library exports what its header declares is checked beside the
// tests of its exported symbols.)
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClassDriver.h"
#include "QvIviTestControl.h"
#include "StatusHolder.h"
#include "TranslatedAttributeNames.h"
#include "api/TarvixSDI.h"
#include "ivibinding/DriverAttributes.h"

namespace {

std::string headerText(const std::string& header) {
  std::ifstream file(std::string(QV_INCLUDE_DIR) + "/" + header);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// One attribute identifier as its header gives it: "#define NAME ID /* TYPE[, per channel |
// , per stream][, read-only][: text] */".
struct Attribute {
  std::string name;
  uint32_t id = 0;
  std::string type;
  std::string scope;  // "channel", "stream" or ""
  bool readOnly = false;
};

std::vector<Attribute> attributesOf(const std::string& header, const std::string& prefix) {
  static const std::regex kDefine(R"(^#define (\w+) (\d+) /\* (\w+)((?:, [a-z -]+)*)(?::.*)? \*/$)");
  std::vector<Attribute> attributes;
  std::istringstream text(headerText(header));
  std::string line;
  std::smatch match;
  while (std::getline(text, line)) {
    if (line.rfind("#define " + prefix, 0) != 0) continue;
    // A line the pattern does not read would escape every check below.
    EXPECT_TRUE(std::regex_match(line, match, kDefine)) << line;
    if (match.empty()) continue;
    Attribute a;
    a.name = match[1];
    a.id = static_cast<uint32_t>(std::stoul(match[2]));
    a.type = match[3];
    const std::string marks = match[4];
    a.scope = marks.find(", per channel") != std::string::npos  ? "channel"
              : marks.find(", per stream") != std::string::npos ? "stream"
                                                                : "";
    a.readOnly = marks.find(", read-only") != std::string::npos;
    attributes.push_back(a);
  }
  return attributes;
}

// The plug-in's attributes on a simulated session bound as a class driver binds it.
TEST(PublicHeaders, TheAttributeIdentifiersNameThePluginsAttributes) {
  qvivi_test::resetAll();
  classdriver::ClassDriver driver;
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);  // registers the language attribute
  const ViSession vi = driver.session();
  ASSERT_EQ(driver.makeMeAScope(0x7391), 0);
  ASSERT_EQ(driver.init("PXI1Slot2", 0), 0) << driver.errorInfo().elaboration;

  const std::map<std::string, ViInt32> kTypes = {
      {"ViInt32", qvivi::kTypeViInt32},   {"ViInt64", qvivi::kTypeViInt64},
      {"ViReal64", qvivi::kTypeViReal64}, {"ViBoolean", qvivi::kTypeViBoolean},
      {"ViString", qvivi::kTypeViString}, {"ViSession", qvivi::kTypeViSession}};
  const std::map<std::string, std::string> kRepCaps = {
      {"channel", "Channel"}, {"stream", "P2PStreams"}, {"", ""}};
  std::map<uint32_t, std::string> named;
  for (const Attribute& a : attributesOf("Tarvix7391.h", "TARVIX_ATTR_")) {
    SCOPED_TRACE(a.name);
    EXPECT_TRUE(named.emplace(a.id, a.name).second) << "identifier named twice";
    ViChar name[256] = {};
    ASSERT_EQ(Ivi_GetAttributeName(vi, a.id, sizeof name, name), 0);
    EXPECT_STREQ(name, a.name.c_str());
    ViInt32 type = 0;
    ASSERT_EQ(Ivi_GetAttributeType(vi, a.id, &type), 0);
    ASSERT_EQ(kTypes.count(a.type), 1u) << a.type;
    EXPECT_EQ(type, kTypes.at(a.type));
    ViConstString repCap = nullptr;
    ASSERT_EQ(Ivi_GetAttributeRepCapName(vi, a.id, &repCap), 0);
    EXPECT_EQ(repCap != nullptr ? repCap : "", kRepCaps.at(a.scope));
    ViInt32 flags = 0;
    ASSERT_EQ(Ivi_GetAttributeFlags(vi, a.id, &flags), 0);
    EXPECT_EQ((flags & (qvivi::kFlagNotWritable | qvivi::kFlagNotUserWritable)) != 0, a.readOnly) << flags;
  }
  EXPECT_GT(named.size(), 200u);

  // The other way round: every attribute the session has under a driver name is in the header, but
  // the plug-in's own hidden ones.
  const std::set<uint32_t> hidden = {TARVIX_ATTR_CPP_CLASS_PTR, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR,
                                     TARVIX_ATTR_AUX_SESSION_PTR};
  ViInt32 count = 0;
  ASSERT_EQ(Ivi_GetNumAttributes(vi, &count), 0);
  for (ViInt32 i = 1; i <= count; ++i) {
    ViAttr id = 0;
    ASSERT_EQ(Ivi_GetNthAttribute(vi, i, &id), 0);
    ViChar name[256] = {};
    ASSERT_EQ(Ivi_GetAttributeName(vi, id, sizeof name, name), 0);
    if (std::string(name).rfind("TARVIX_ATTR_", 0) != 0 || hidden.count(id) == 1) continue;
    EXPECT_EQ(named.count(id), 1u) << name << " " << id;
  }
  EXPECT_EQ(TarvixSub_IviClose(vi), 0);
}

// The session's public attributes on a simulated device-support session: each reads with the
// typed function its comment names, on channel "0" when it is per channel; writing the value back
// is refused exactly when the comment says read-only.
TEST(PublicHeaders, TheSessionAttributeIdentifiersReadWithTheirTypes) {
  qvtest::StatusHolder status;
  TarvixSDI_Handle handle = 0;
  ASSERT_EQ(TarvixSDI_OpenSimulatedSession("HeaderAttributes", 0, &handle, &status.status), 0)
      << status.json();
  constexpr int32_t kReadOnly = static_cast<int32_t>(0xBFFA000D);
  const std::vector<Attribute> attributes = attributesOf("TarvixSDI.h", "TARVIXSDI_ATTR_");
  EXPECT_GT(attributes.size(), 80u);
  for (const Attribute& a : attributes) {
    SCOPED_TRACE(a.name);
    const char* channel = a.scope == "channel" ? "0" : "";
    ASSERT_TRUE(a.scope == "channel" || a.scope.empty());
    qvtest::StatusHolder read;
    qvtest::StatusHolder write;
    int32_t written = 0;
    const auto id = static_cast<int32_t>(a.id);
    if (a.type == "int32") {
      int32_t value = 0;
      ASSERT_GE(TarvixSDI_GetAttributeInt32(handle, channel, id, &value, &read.status), 0) << read.json();
      written = TarvixSDI_SetAttributeInt32(handle, channel, id, value, &write.status);
    } else if (a.type == "int64") {
      int64_t value = 0;
      ASSERT_GE(TarvixSDI_GetAttributeInt64(handle, channel, id, &value, &read.status), 0) << read.json();
      written = TarvixSDI_SetAttributeInt64(handle, channel, id, value, &write.status);
    } else if (a.type == "double") {
      double value = 0.0;
      ASSERT_GE(TarvixSDI_GetAttributeDouble(handle, channel, id, &value, &read.status), 0) << read.json();
      written = TarvixSDI_SetAttributeDouble(handle, channel, id, value, &write.status);
    } else if (a.type == "bool") {
      uint8_t value = 0;
      ASSERT_GE(TarvixSDI_GetAttributeBoolean(handle, channel, id, &value, &read.status), 0) << read.json();
      written = TarvixSDI_SetAttributeBoolean(handle, channel, id, value, &write.status);
    } else {
      ASSERT_EQ(a.type, "string");
      char value[4096] = {};
      ASSERT_GE(TarvixSDI_GetAttributeString(handle, channel, id, value, sizeof value, &read.status), 0)
          << read.json();
      written = TarvixSDI_SetAttributeString(handle, channel, id, value, &write.status);
    }
    if (a.readOnly) {
      EXPECT_EQ(written, kReadOnly);
    } else {
      EXPECT_GE(written, 0) << write.json();
    }
  }
  EXPECT_EQ(TarvixSDI_CloseSession(handle, &status.status), 0);
}

// An error that names a session attribute shows its name, not its number: every identifier of the
// device-support header has an entry in the English and the Japanese table, under the same name.
TEST(PublicHeaders, EverySessionAttributeIsNamedInBothTranslationTables) {
  const std::vector<Attribute> attributes = attributesOf("TarvixSDI.h", "TARVIXSDI_ATTR_");
  ASSERT_GT(attributes.size(), 80u);
  std::vector<std::pair<uint32_t, std::string>> named;
  for (const Attribute& a : attributes) named.emplace_back(a.id, a.name);
  EXPECT_EQ(qvtest::attributesNotNamedInBothTables(named), "");
}

// An attribute both headers name has one identifier.
TEST(PublicHeaders, BothHeadersGiveAnAttributeTheSameIdentifier) {
  std::map<std::string, uint32_t> plugin;
  for (const Attribute& a : attributesOf("Tarvix7391.h", "TARVIX_ATTR_")) plugin[a.name.substr(12)] = a.id;
  size_t shared = 0;
  for (const Attribute& a : attributesOf("TarvixSDI.h", "TARVIXSDI_ATTR_")) {
    const auto found = plugin.find(a.name.substr(15));
    if (found == plugin.end()) continue;
    ++shared;
    EXPECT_EQ(found->second, a.id) << a.name;
  }
  EXPECT_GT(shared, 60u);
}

}  // namespace
