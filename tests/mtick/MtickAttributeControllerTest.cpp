/*
 * Tests MtickAttributeControllerImpl, which serves typed get, set and has requests by attribute id
 * and channel against an atat registry, first mapping library ids to session ids through the mtick
 * alias map. The converted aliases used here translate trigger types and terminal names in both
 * directions. String lists are stored comma-joined and handed out through receiver callbacks. Null
 * pointers, unknown ids, wrong types, foreign exceptions and allocation failure are written to the
 * status. A status that is already negative turns each call into a no-op, apart from hasAttribute
 * writing false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "StatusHolder.h"
#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "qvsdo/mtick/AliasedAttributeMap.h"
#include "qvsdo/mtick/MtickAttributeControllerImpl.h"

namespace {

using qvtest::StatusHolder;

constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
constexpr const char* kInvalidValueConstant = "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)";
constexpr int32_t kNotFound = static_cast<int32_t>(0xBFFA000C);
constexpr int32_t kWrongType = static_cast<int32_t>(0xBFFA0014);

// Casts an integer to TriggerType so that the cases can list raw values.
qvsdo::TriggerType triggerType(int32_t value) { return static_cast<qvsdo::TriggerType>(value); }

// Throws what no standard handler catches.
class OddSetter : public atat::NullSetter<double> {
 public:
  // Throws an int, which setDouble reports as -52003 instead of letting it escape.
  void beforeSet(iattr::AttributeInterface<double>&) override { throw 42; }
};

// Records what a receiver got: the call count, the items, their lengths and the status code seen
// during the call.
struct Received {
  int calls = 0;
  std::vector<std::string> items;
  std::vector<size_t> lengths;
  int32_t statusCode = 0;
  int32_t answer = 0;  // what the receiver writes into its status
};

void receiveString(void* context, const char* text, size_t length, qverr::Status* status) {
  auto* r = static_cast<Received*>(context);
  ++r->calls;
  r->items.emplace_back(text, length);
  r->lengths.push_back(length);
  r->statusCode = status->code;
}

// Only this receiver writes answer into its status, which shows whether a receiver's failure
// reaches the caller.
void receiveList(void* context, const char* const* items, size_t count, const size_t* lengths,
                 qverr::Status* status) {
  auto* r = static_cast<Received*>(context);
  ++r->calls;
  for (size_t i = 0; i < count; ++i) {
    r->items.emplace_back(items[i], lengths[i]);
    r->lengths.push_back(lengths[i]);
  }
  r->statusCode = status->code;
  if (r->answer != 0) qverr_setCode(status, r->answer);
}

class AttributeControllerTest : public ::testing::Test {
 protected:
  AttributeControllerTest() {
    // All ten attributes go into one registry; perChannel exists only for channel CH1, and odd
    // carries the throwing setter.
    for (iattr::AttributeBaseInterface* a : std::initializer_list<iattr::AttributeBaseInterface*>{
             &timebaseRate, &trigger, &referenceSource, &timebaseSource, &list, &flag, &count, &wide,
             &perChannel, &odd}) {
      registry.addAttribute(*a);
    }
  }

  // Invalid values are raised in MtickUtilities, so the line tells which conversion refused.
  void expectInvalidValue(const StatusHolder& s, int32_t line) {
    EXPECT_EQ(s.code(), kInvalidValue);
    EXPECT_EQ(s.text("error_constant"), kInvalidValueConstant);
    EXPECT_EQ(s.text("file"), "qvsdo/mtick/MtickUtilities");
    EXPECT_EQ(s.integer("line"), line);
    EXPECT_EQ(s.text("component"), "qv7391API");
  }

  atat::AttributeRegistry registry{kNotFound, kWrongType, static_cast<int32_t>(0xBFFA4001)};
  // The library ids used here map as in the alias table: 4932 to timebaseRate unconverted, and
  // 5145 to trigger, 4886 to referenceSource and 4872 to timebaseSource, each of these three
  // converted.
  const qvsdo::AliasedAttributeMap aliases = qvsdo::makeMtickAttributeAliases();
  atat::Attribute<double> timebaseRate{1150088, nullptr, false, 1e7, nullptr, nullptr, nullptr};
  atat::Attribute<qvsdo::TriggerType> trigger{1250012, nullptr, false,  triggerType(1),
                                              nullptr, nullptr, nullptr};
  atat::Attribute<std::string> referenceSource{1150002, nullptr, false, "PXI_Clk", nullptr, nullptr, nullptr};
  atat::Attribute<std::string> timebaseSource{1150087, nullptr, false,  "VAL_NO_SOURCE",
                                              nullptr, nullptr, nullptr};
  atat::Attribute<std::string> list{1150900, nullptr, false, "", nullptr, nullptr, nullptr};
  atat::Attribute<bool> flag{1150901, nullptr, false, false, nullptr, nullptr, nullptr};
  atat::Attribute<uint32_t> count{1150902, nullptr, false, 0u, nullptr, nullptr, nullptr};
  atat::Attribute<uint64_t> wide{1150903, nullptr, false, 0u, nullptr, nullptr, nullptr};
  atat::Attribute<double> perChannel{1150904, "CH1", false, 0.0, nullptr, nullptr, nullptr};
  OddSetter oddSetter;
  atat::Attribute<double> odd{1150905, nullptr, false, 0.0, nullptr, nullptr, &oddSetter};
  qvsdo::MtickAttributeControllerImpl controller{registry, aliases};
};

TEST_F(AttributeControllerTest, PlainValuesGoThroughAliasesAndChannels) {
  StatusHolder s;
  double rate = 0.0;
  // A null or empty channel reaches the channel-less attribute through the alias.
  controller.getDouble(nullptr, 4932, &rate, s.get());
  EXPECT_EQ(rate, 1e7);
  controller.setDouble("", 4932, 2.5e7, s.get());
  EXPECT_EQ(timebaseRate.getDesiredValue(), 2.5e7);
  // "ch1" finds the attribute registered for "CH1", so channel names match regardless of case.
  controller.setDouble("ch1", 1150904, 3.0, s.get());
  controller.getDouble("CH1", 1150904, &rate, s.get());
  EXPECT_EQ(rate, 3.0);

  controller.setBool(nullptr, 1150901, true, s.get());
  controller.setUInt32(nullptr, 1150902, 0xFFFFFFF0u, s.get());
  // Values near the type limits come back unchanged.
  controller.setUInt64(nullptr, 1150903, 0x123456789ull, s.get());
  bool b = false;
  uint32_t u = 0;
  uint64_t w = 0;
  controller.getBool(nullptr, 1150901, &b, s.get());
  controller.getUInt32(nullptr, 1150902, &u, s.get());
  controller.getUInt64(nullptr, 1150903, &w, s.get());
  EXPECT_TRUE(b);
  EXPECT_EQ(u, 0xFFFFFFF0u);
  EXPECT_EQ(w, 0x123456789ull);

  bool exists = false;
  controller.hasAttribute(nullptr, 4932, &exists, s.get());
  EXPECT_TRUE(exists);
  // A channel with no such attribute gives false without an error.
  controller.hasAttribute("CH0", 1150904, &exists, s.get());
  EXPECT_FALSE(exists);
  EXPECT_EQ(s.code(), 0) << s.json();
}

TEST_F(AttributeControllerTest, TriggerTypeConversion) {
  StatusHolder s;
  // Library value 2 is stored as session value 1002.
  controller.setInt32(nullptr, 5145, 2, s.get());
  EXPECT_EQ(trigger.getDesiredValue(), triggerType(1002));
  EXPECT_EQ(s.code(), 0);

  StatusHolder refused;
  // Library value 1 has no session value, so it is refused and the stored 1002 is kept.
  controller.setInt32(nullptr, 5145, 1, refused.get());
  expectInvalidValue(refused, 134);
  EXPECT_EQ(trigger.getDesiredValue(), triggerType(1002));

  const struct {
    int32_t session;
    int32_t library;
  } cases[] = {{1, 1}, {1001, 1}, {5, 6}, {6, 4}, {1002, 2}, {1003, 0}, {1004, 5}};
  // Reading maps session values to library values: sessions 1 and 1001 both read as 1, and session
  // 1003 reads as 0.
  for (const auto& c : cases) {
    trigger.setValue(triggerType(c.session));
    int32_t value = -1;
    controller.getInt32(nullptr, 5145, &value, s.get());
    EXPECT_EQ(value, c.library) << c.session;
  }
  EXPECT_EQ(s.code(), 0);

  // Session value 2 has no library value, so the read is refused and the output stays at -1.
  trigger.setValue(triggerType(2));
  StatusHolder unknown;
  int32_t value = -1;
  controller.getInt32(nullptr, 5145, &value, unknown.get());
  expectInvalidValue(unknown, 122);
  EXPECT_EQ(value, -1);
}

TEST_F(AttributeControllerTest, TerminalNameConversion) {
  StatusHolder s;
  // An empty name is stored as VAL_NO_SOURCE.
  controller.setString(nullptr, 4886, "", s.get());
  EXPECT_EQ(referenceSource.getDesiredValue(), "VAL_NO_SOURCE");
  Received r;
  controller.getString(nullptr, 4886, &r, &receiveString, s.get());
  EXPECT_EQ(r.items, std::vector<std::string>{""});
  // On this attribute, VAL_NO_SOURCE and VAL_IMMEDIATE read back as an empty name; other names
  // read back as stored.
  referenceSource.setValue("VAL_IMMEDIATE");
  controller.getString(nullptr, 4886, &r, &receiveString, s.get());
  controller.setString(nullptr, 4886, "PXI_Trig0", s.get());
  controller.getString(nullptr, 4886, &r, &receiveString, s.get());
  // On timebaseSource, a stored VAL_NO_SOURCE and an empty value both read back as OnboardClock.
  // The mixed-case spelling reads back unchanged, so that match is case-sensitive.
  controller.getString(nullptr, 4872, &r, &receiveString, s.get());
  timebaseSource.setValue("");
  controller.getString(nullptr, 4872, &r, &receiveString, s.get());
  timebaseSource.setValue("vAL_NO_SOURCE");
  controller.getString(nullptr, 4872, &r, &receiveString, s.get());
  EXPECT_EQ(r.items,
            (std::vector<std::string>{"", "", "PXI_Trig0", "OnboardClock", "OnboardClock", "vAL_NO_SOURCE"}));
  EXPECT_EQ(s.code(), 0) << s.json();

  StatusHolder refused;
  // Writing OnboardClock to timebaseSource is refused, and the stored value is kept.
  controller.setString(nullptr, 4872, "OnboardClock", refused.get());
  expectInvalidValue(refused, 214);
  EXPECT_EQ(timebaseSource.getDesiredValue(), "vAL_NO_SOURCE");
}

TEST_F(AttributeControllerTest, StringLists) {
  StatusHolder s;
  const char* const items[] = {"A", "B"};
  // Items are stored joined with commas.
  controller.setStringList(nullptr, 1150900, items, 2, s.get());
  EXPECT_EQ(list.getDesiredValue(), "A,B");

  const struct {
    const char* stored;
    std::vector<std::string> items;
    std::vector<size_t> lengths;
  } cases[] = {
      {"A,,B", {"A", "B"}, {1, 1}}, {"", {""}, {0}}, {",", {""}, {0}}, {" x ,y", {" x ", "y"}, {3, 1}}};
  // Each read makes one receiver call with the split items and their lengths. Empty items are
  // dropped and spaces kept, and a list with no item arrives as one empty item.
  for (const auto& c : cases) {
    list.setValue(c.stored);
    Received r;
    controller.getStringList(nullptr, 1150900, &r, &receiveList, s.get());
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.items, c.items) << c.stored;
    EXPECT_EQ(r.lengths, c.lengths) << c.stored;
  }
  EXPECT_EQ(s.code(), 0);

  StatusHolder nullArray;
  // A null array is refused even with a zero count, with the error raised in MtickUtilities.
  controller.setStringList(nullptr, 1150900, nullptr, 0, nullArray.get());
  EXPECT_EQ(nullArray.code(), static_cast<int32_t>(0xBFFF003C));
  EXPECT_EQ(nullArray.text("error_constant"), "((-2147483647L-1)+0x3FFF003CL)");
  EXPECT_EQ(nullArray.integer("line"), 18);

  // The receiver's own failure reaches the caller.
  StatusHolder fromReceiver;
  Received failing;
  failing.answer = -77;
  controller.getStringList(nullptr, 1150900, &failing, &receiveList, fromReceiver.get());
  // The receiver sees a clean status during the call; the -77 it sets is what the caller's status
  // holds afterwards.
  EXPECT_EQ(failing.statusCode, 0);
  EXPECT_EQ(fromReceiver.code(), -77);
}

TEST_F(AttributeControllerTest, EngineErrorsLandInTheStatus) {
  const struct {
    int32_t id;
    int32_t code;
  } cases[] = {{1150999, kNotFound}, {4932, kNotFound}, {5145, kWrongType}};
  for (const auto& c : cases) {
    StatusHolder s;
    double value = -1.0;
    // Three reads fail with the registry's codes: an unknown id, a known id on a channel it lacks,
    // and the trigger enum read as a double. The output stays untouched, and the error names the
    // attribute.
    controller.getDouble(c.id == 4932 ? "CH0" : nullptr, c.id, &value, s.get());
    EXPECT_EQ(s.code(), c.code) << c.id;
    EXPECT_EQ(value, -1.0);
    EXPECT_NE(s.json().find(R"("usage":"kUsageTypeAttributeIdentifier")"), std::string::npos) << s.json();
  }
  // A failed read still reaches the string receiver, empty and beside the error.
  StatusHolder s;
  Received r;
  // Reading the trigger as a string fails too, yet the string receiver is called once with an
  // empty string and sees the error in its status.
  controller.getString(nullptr, 5145, &r, &receiveString, s.get());
  EXPECT_EQ(s.code(), kWrongType);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.items, std::vector<std::string>{""});
  EXPECT_EQ(r.statusCode, kWrongType);
  // A list receiver does not.
  Received none;
  // The list receiver gets no call on the same failure.
  controller.getStringList(nullptr, 5145, &none, &receiveList, s.get());
  EXPECT_EQ(none.calls, 0);
}

TEST_F(AttributeControllerTest, ANegativeStatusMakesEveryOperationANoOp) {
  StatusHolder s(-5);
  bool exists = true;
  // hasAttribute still writes false under a negative status. The other outputs, stored values and
  // receivers are left alone, and the code stays -5.
  controller.hasAttribute(nullptr, 4932, &exists, s.get());
  EXPECT_FALSE(exists);
  const char* const items[] = {"A"};
  controller.setDouble(nullptr, 4932, 1.0, s.get());
  controller.setInt32(nullptr, 5145, 2, s.get());
  controller.setString(nullptr, 4886, "", s.get());
  controller.setStringList(nullptr, 1150900, items, 1, s.get());
  double d = -1.0;
  int32_t i = -1;
  controller.getDouble(nullptr, 4932, &d, s.get());
  controller.getInt32(nullptr, 5145, &i, s.get());
  Received r;
  controller.getString(nullptr, 4886, &r, &receiveString, s.get());
  controller.getStringList(nullptr, 1150900, &r, &receiveList, s.get());
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(r.calls, 0);
  EXPECT_EQ(timebaseRate.getDesiredValue(), 1e7);
  EXPECT_EQ(referenceSource.getDesiredValue(), "PXI_Clk");
  EXPECT_EQ(list.getDesiredValue(), "");
  EXPECT_EQ(s.code(), -5);
}

TEST_F(AttributeControllerTest, NullPointersAndOddExceptionsAreReported) {
  // Each null pointer gives -52005 and a non-standard exception gives -52003, each reported with a
  // source file; the failed writes leave the stored values unchanged.
  const char* const withNull[] = {"A", nullptr};
  const struct {
    const char* what;
    std::function<void(qverr::Status*)> call;
    int32_t code;
  } cases[] = {
      {"null value", [&](qverr::Status* s) { controller.setString(nullptr, 4886, nullptr, s); }, -52005},
      {"null item", [&](qverr::Status* s) { controller.setStringList(nullptr, 1150900, withNull, 2, s); },
       -52005},
      {"null string receiver",
       [&](qverr::Status* s) { controller.getString(nullptr, 4886, nullptr, nullptr, s); }, -52005},
      {"null list receiver",
       [&](qverr::Status* s) { controller.getStringList(nullptr, 1150900, nullptr, nullptr, s); }, -52005},
      {"null output", [&](qverr::Status* s) { controller.getDouble(nullptr, 4932, nullptr, s); }, -52005},
      {"not a standard exception", [&](qverr::Status* s) { controller.setDouble(nullptr, 1150905, 1.0, s); },
       -52003},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    c.call(s.get());
    EXPECT_EQ(s.code(), c.code) << c.what;
    EXPECT_FALSE(s.text("file").empty()) << c.what;
  }
  EXPECT_EQ(referenceSource.getDesiredValue(), "PXI_Clk");
  EXPECT_EQ(list.getDesiredValue(), "");

  // The copy of the value happens where memory exhaustion is caught.
  StatusHolder s;
  const std::string longValue(200, 'x');
  // failAllocationAfter(0) makes allocations fail from here on, and -1 turns that off again before
  // the checks. The -52000 status, with the stored value unchanged, shows that the failure was
  // caught inside setString.
  qvtest::failAllocationAfter(0);
  controller.setString(nullptr, 4886, longValue.c_str(), s.get());
  qvtest::failAllocationAfter(-1);
  EXPECT_EQ(s.code(), -52000);
  EXPECT_EQ(referenceSource.getDesiredValue(), "PXI_Clk");
}

}  // namespace
