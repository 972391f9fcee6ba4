/*
 * Checks how AttributeRegistry keys, orders, finds and removes attributes. Each entry is an
 * attribute object owned by the test and found again by identifier and channel name, and lookups
 * return that same object. Failures raise the not-found, wrong-type or internal code given to the
 * registry, with ordered data the tests rebuild from idUsage and channelUsage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "RaisedError.h"

namespace {

constexpr int32_t kNotFound = static_cast<int32_t>(0xBFFA000C);
constexpr int32_t kWrongType = static_cast<int32_t>(0xBFFA0014);
constexpr int32_t kInternal = static_cast<int32_t>(0xBFFA4001);

// Returns a pointer into one static string that the next call overwrites, so each result is joined
// into a std::string at once; the id is printed as unsigned decimal.
const char* idUsage(uint32_t id) {
  static std::string text;
  text = R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":)" + std::to_string(id) +
         R"(,"value_type":"uint32_t"})";
  return text.c_str();
}

// The channel goes in as given, so expectations keep the case in which the attribute was named.
std::string channelUsage(const std::string& channel) {
  return R"({"type":"usage","usage":"kUsageTypeChannelName","value":")" + channel +
         R"(","value_type":"string"})";
}

// Logs every setDirty call, to see the order in which the registry visits its entries.
class LoggingAttribute : public atat::Attribute<int32_t> {
 public:
  LoggingAttribute(uint32_t id, const char* channel, std::vector<std::string>& log)
      : atat::Attribute<int32_t>(id, channel, false, 0, nullptr, nullptr, nullptr), log_(log) {}
  void setDirty(bool dirty) override {
    // An empty channel gives entries such as 1150001/ with a trailing slash.
    log_.push_back(std::to_string(getId()) + "/" + getChannelName());
    atat::Attribute<int32_t>::setDirty(dirty);
  }

 private:
  // Owned by the test; in the ordering test the log is declared before the attributes, so it
  // outlives them.
  std::vector<std::string>& log_;
};

class Registry : public ::testing::Test {
 protected:
  atat::AttributeRegistry registry{kNotFound, kWrongType, kInternal};
};

TEST_F(Registry, ANullChannelAndTheEmptyChannelAreTheSameEntry) {
  atat::Attribute<int32_t> a(1150001, nullptr, false, 0, nullptr, nullptr, nullptr);
  registry.addAttribute(a);
  EXPECT_EQ(&registry.findAttribute(1150001, ""), &a);
  EXPECT_EQ(&registry.findAttribute(1150001, nullptr), &a);
  EXPECT_TRUE(registry.hasAttribute(1150001, ""));
  // hasAttribute answers false for an absent key rather than raising.
  EXPECT_FALSE(registry.hasAttribute(1150001, "CH0"));
}

TEST_F(Registry, ChannelNamesMatchWithoutRegardToCase) {
  atat::Attribute<int32_t> a(1150001, "Channel1", false, 0, nullptr, nullptr, nullptr);
  atat::Attribute<int32_t> b(1150001, "CHANNEL1", false, 0, nullptr, nullptr, nullptr);
  registry.addAttribute(a);
  EXPECT_EQ(&registry.findAttribute(1150001, "cHaNnEl1"), &a);

  // Channel names differing only in case form one key, so adding b is a duplicate; the data names
  // b's own spelling, and a stays registered.
  const auto error = qvtest::raised([&] { registry.addAttribute(b); });
  EXPECT_EQ(error.code, kInternal);
  EXPECT_EQ(error.constant, "errorInternalError");
  EXPECT_EQ(error.file, "atat/attributes/AttributeRegistry");
  EXPECT_EQ(error.line, 37);
  EXPECT_EQ(
      error.orderedData,
      std::string("[") + idUsage(1150001) + "," + channelUsage("CHANNEL1") +
          R"(,{"type":"comment","comment":"The attribute id was already added to the attribute registry."}])");
  EXPECT_EQ(&registry.findAttribute(1150001, "channel1"), &a);
}

TEST_F(Registry, AMissingKeyNamesWhatWasAskedFor) {
  atat::Attribute<int32_t> a(1150001, "CH0", false, 0, nullptr, nullptr, nullptr);
  registry.addAttribute(a);
  struct Case {
    int32_t id;
    const char* channel;
    std::string orderedData;
  };
  // Empty or null channels add no channel usage, and an id of -1 is reported as 4294967295 because
  // the identifier is logged as uint32_t.
  const Case cases[] = {
      {1150001, "", std::string("[") + idUsage(1150001) + "]"},
      {1150002, "CH0", std::string("[") + idUsage(1150002) + "," + channelUsage("CH0") + "]"},
      {-1, nullptr, std::string("[") + idUsage(0xFFFFFFFFu) + "]"},
  };
  for (const Case& c : cases) {
    const auto error = qvtest::raised([&] { registry.findAttribute(c.id, c.channel); });
    EXPECT_EQ(error.code, kNotFound);
    EXPECT_EQ(error.constant, "errorAttributeNotFound");
    EXPECT_EQ(error.line, 78);
    EXPECT_EQ(error.orderedData, c.orderedData);
    EXPECT_FALSE(registry.hasAttribute(c.id, c.channel));
    EXPECT_EQ(qvtest::raised([&] { registry.getPublicAttribute<int32_t>(c.id, c.channel); }).code, kNotFound);
  }
}

TEST_F(Registry, EntriesAreOrderedByUnsignedIdentifierThenChannel) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<LoggingAttribute>> attributes;
  // 0x80000001 is negative as int32_t yet sorts last, so identifiers compare unsigned; channels
  // sort without regard to case, empty first, then a, B, c.
  for (auto [id, channel] : std::vector<std::pair<uint32_t, const char*>>{
           {0x80000001u, ""}, {1150001, "c"}, {1150001, "B"}, {1150001, ""}, {1150001, "a"}}) {
    attributes.push_back(std::make_unique<LoggingAttribute>(id, channel, log));
    registry.addAttribute(*attributes.back());
  }
  // Drops whatever adding logged, so only the visits made by registry.setDirty remain.
  log.clear();
  registry.setDirty(true);
  EXPECT_EQ(log,
            (std::vector<std::string>{"1150001/", "1150001/a", "1150001/B", "1150001/c", "2147483649/"}));
  EXPECT_TRUE(registry.isDirty());
  registry.setDirty(false);
  EXPECT_FALSE(registry.isDirty());
  // attributes[2] is 1150001/B; one dirty entry makes the registry dirty again, so isDirty follows
  // the entries.
  attributes[2]->setValue(1);
  EXPECT_TRUE(registry.isDirty());
}

TEST_F(Registry, ManyInsertionsInAnyOrderStayFindable) {
  std::vector<std::unique_ptr<atat::Attribute<bool>>> attributes;
  std::vector<int32_t> ids(300);
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(1150000 + i);
  // A fixed seed keeps the shuffled insertion order the same on every run; lookups below use a
  // lower-case channel.
  std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  for (int32_t id : ids) {
    attributes.push_back(std::make_unique<atat::Attribute<bool>>(static_cast<uint32_t>(id), "CH0", false,
                                                                 false, nullptr, nullptr, nullptr));
    registry.addAttribute(*attributes.back());
  }
  for (const auto& a : attributes)
    EXPECT_EQ(&registry.findAttribute(static_cast<int32_t>(a->getId()), "ch0"), a.get());
  registry.removeAttribute(*attributes.front());
  EXPECT_FALSE(registry.hasAttribute(static_cast<int32_t>(attributes.front()->getId()), "CH0"));
  EXPECT_TRUE(registry.hasAttribute(static_cast<int32_t>(attributes.back()->getId()), "CH0"));
}

TEST_F(Registry, TypedLookupChecksTheValueType) {
  atat::Attribute<int32_t> number(1150001, nullptr, false, 3, nullptr, nullptr, nullptr);
  atat::Attribute<qvsdo::VerticalCoupling> coupling(
      1250003, "CH1", false, static_cast<qvsdo::VerticalCoupling>(1), nullptr, nullptr, nullptr);
  registry.addAttribute(number);
  registry.addAttribute(coupling);

  EXPECT_EQ(registry.getPublicAttribute<int32_t>(1150001, nullptr).getValue(), 3);
  // The enum-typed attribute is served as int32_t with value 1, while a request for double is
  // refused with the wrong-type code.
  EXPECT_EQ(registry.getPublicAttribute<int32_t>(1250003, "ch1").getValue(), 1);

  const auto error = qvtest::raised([&] { registry.getPublicAttribute<double>(1250003, "CH1"); });
  EXPECT_EQ(error.code, kWrongType);
  EXPECT_EQ(error.constant, "errorWrongAttributeType");
  EXPECT_EQ(error.line, 114);
  EXPECT_EQ(error.orderedData, std::string("[") + idUsage(1250003) + "," + channelUsage("CH1") + "]");
}

TEST_F(Registry, RemovingTwiceIsAnInternalError) {
  atat::Attribute<int32_t> a(1150001, "CH0", false, 0, nullptr, nullptr, nullptr);
  registry.addAttribute(a);
  registry.removeAttribute(a);
  // A second removal of the same attribute raises the internal code with its identifier, channel
  // and a comment.
  const auto error = qvtest::raised([&] { registry.removeAttribute(a); });
  EXPECT_EQ(error.code, kInternal);
  EXPECT_EQ(error.line, 51);
  EXPECT_EQ(error.orderedData,
            std::string("[") + idUsage(1150001) + "," + channelUsage("CH0") +
                R"(,{"type":"comment","comment":"Trying to remove an attribute that was not registered."}])");
}

TEST_F(Registry, AnEmptyRegistryIsClean) {
  // With no entries there is nothing to mark, so the registry stays clean.
  registry.setDirty(true);
  EXPECT_FALSE(registry.isDirty());
}

}  // namespace
