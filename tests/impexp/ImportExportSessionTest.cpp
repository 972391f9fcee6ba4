// The per-session import/export object and the snapshot of the attributes export may write.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FakeGetAttributeHelper.h"
#include "IviEngineFixture.h"
#include "RaisedError.h"
#include "StubIviWrapper.h"
#include "impexp/ImportExportSession.h"
#include "impexp/importexport/ImportConfigurationValidator.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/session/SessionBase.h"

namespace {

using impexp_auxTemplate::ImportExportSession;
using qvtest::raised;
using zqivitest::Call;
using zqivitest::EngineFixture;
using Definition = impexp_auxTemplate::SessionAttributeDefinition;

// Reduces one snapshot view to its id, channel and type code. Whole snapshots can then be compared
// with ==, and operator<< prints them when they differ.
struct Entry {
  int32_t id;
  std::string channel;
  int32_t type;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.id << ",\"" << e.channel << "\"," << e.type << "}";
}

class ImportExportSessionTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The engine flags its inherent attributes not writable by the user, all but its own settings,
    // which are left out whatever their flags.
    ASSERT_EQ(Ivi_BuildChannelTable(vi_, "0,1", 0, nullptr), 0);
    // Marking here means callsSinceMark in a test sees only the calls the object under test makes,
    // not the fixture's setup.
    markLog();
  }

  // readerDestroyed goes to the helper, and the failure tests expect it to be true once
  // construction has raised. Channels are empty and the model number is 7391.
  std::unique_ptr<ImportExportSession> open(int32_t language = 0, bool* readerDestroyed = nullptr) {
    return std::make_unique<ImportExportSession>(
        new zqivi::IviWrapper(vi_), std::make_unique<qvtest::FakeGetAttributeHelper>(readerDestroyed),
        language, "", "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=", 7391);
  }
  // Keeps the snapshot's order, so comparisons check table order too.
  static std::vector<Entry> entries(const impexp::ImporterExporter& importerExporter) {
    std::vector<Entry> list;
    for (const auto& facade : importerExporter.snapshot())
      list.push_back({facade->getKey().id, facade->getKey().channel, facade->getType()});
    return list;
  }
  // The status is ignored, so a failed read leaves null.
  ViAddr stored() {
    ViAddr address = nullptr;
    Ivi_GetAttributeViAddr(vi_, nullptr, Definition::kId, 0, &address);
    return address;
  }
  // The flags decide whether the snapshot takes the attribute; flags of 0 let it in.
  void addInt32(ViAttr id, ViInt32 flags) {
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, id, "I32", 0, flags, nullptr, nullptr, nullptr), 0);
  }
};

// The address is stored last, once the object is whole: an export on another thread may find it
// at once.
TEST_F(ImportExportSessionTest, RegistersItselfFirstAndStoresItsAddressOnceWhole) {
  auto object = open();
  const auto all = callsSinceMark();
  // Returns the index of the first matching call, where empty arguments match any call. When
  // nothing matches it returns all.size(), which the ASSERT_LT checks catch.
  auto position = [&](Call call, const std::string& arguments) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].call == call && (arguments.empty() || all[i].arguments == arguments)) return i;
    return all.size();
  };
  auto lastPosition = [&](Call call) {
    // Counts down from the end. The test i-- > 0 stops after index 0 without wrapping the unsigned
    // index.
    for (size_t i = all.size(); i-- > 0;)
      if (all[i].call == call) return i;
    return all.size();
  };
  const std::string vi = std::to_string(vi_);
  // Finds the addition of the object's own address attribute, 1100141. The recorded arguments
  // include the text of the id's constant.
  const size_t added =
      position(Call::Ivi_AddAttributeViAddr, vi + R"x(,1100141,"((1000000 + 100000) + 141L)",0,24,0,0)x");
  ASSERT_LT(added, all.size());
  const size_t storedAt = position(Call::Ivi_SetAttributeViAddr, "");
  ASSERT_LT(storedAt, all.size());
  // The store goes to the session as a whole, with a null channel, under the same id.
  EXPECT_EQ(all[storedAt].arguments.rfind(vi + ",null,1100141,4,", 0), 0u) << all[storedAt].arguments;
  // Taken together, these checks require three things. The attribute is added before enumeration
  // starts, the address is stored after the last enumeration call, and that store is the only one.
  EXPECT_LT(added, position(Call::Ivi_GetNumAttributes, ""));
  ASSERT_LT(lastPosition(Call::Ivi_GetNumAttributes), all.size());
  EXPECT_GT(storedAt, lastPosition(Call::Ivi_GetNumAttributes));
  EXPECT_EQ(storedAt, lastPosition(Call::Ivi_SetAttributeViAddr));

  zqivi::IviWrapper wrapper(vi_);
  // Looking up by id and name finds the same object through the stored address.
  EXPECT_EQ(zqivi::getSessionObject(wrapper, Definition::kId, Definition::kName),
            static_cast<zqivi::SessionBase*>(object.get()));
  EXPECT_EQ(object->language(), 0);
  EXPECT_EQ(object->description().channels, "");
  EXPECT_EQ(object->description().optionString, "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=");
  EXPECT_EQ(object->description().modelNumber, 7391);

  markLog();
  // Destroying the object deletes its attribute exactly once, after which the id is unavailable.
  object.reset();
  EXPECT_EQ(callsOf(Call::Ivi_DeleteAttribute).size(), 1u);
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
}

TEST_F(ImportExportSessionTest, KeepsTheLanguageWithinItsRange) {
  // 5 and 0 are kept as given, while 6, 100 and -1 all become 0.
  for (const auto& [given, kept] : {std::pair{5, 5}, {0, 0}, {6, 0}, {100, 0}, {-1, 0}}) {
    EXPECT_EQ(open(given)->language(), kept) << given;
  }
}

TEST_F(ImportExportSessionTest, FailureWhileTakingASnapshotLeavesNothingBehind) {
  // A user attribute is needed so the snapshot has a candidate whose flags are read, which is
  // where the injected failure hits.
  addInt32(1150001, 0);
  bool readerDestroyed = false;
  qvivi_test::setNextResult(Call::Ivi_GetAttributeFlags, static_cast<int32_t>(0xBFFA0010));
  // The injected status comes out as the raised code. The registration attribute is removed again
  // and the helper is destroyed.
  const qvtest::RaisedError r = raised([&] { open(0, &readerDestroyed); });
  EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0010));
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
  EXPECT_TRUE(readerDestroyed);
}

TEST_F(ImportExportSessionTest, SecondObjectOnASessionIsRefusedAndTheFirstStays) {
  addInt32(1150001, 0);
  auto first = open();
  bool readerDestroyed = false;
  // The second object raises and its helper is destroyed. The first object's registration
  // attribute, stored address and snapshot all stay as they were.
  const qvtest::RaisedError r = raised([&] { open(0, &readerDestroyed); });
  EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0021));
  EXPECT_TRUE(readerDestroyed);
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 1);
  EXPECT_EQ(stored(), static_cast<zqivi::SessionBase*>(first.get()));
  EXPECT_EQ(entries(first->importerExporter()), (std::vector<Entry>{{1150001, "", 1}}));
}

// Flags 0x08, 0x10, 0x02 and 0x04 each keep an attribute out, as does the ViAddr type. 1150002,
// repeated over "Channel", gives one entry per channel in table order. 1150008, repeated over a
// capability built with no names, gives one entry with an empty channel. The type codes in the
// expectation are 1 Int32, 4 Real64, 5 String and 13 Boolean.
TEST_F(ImportExportSessionTest, SnapshotListsWhatExportMayWriteInTableOrder) {
  addInt32(1150001, 0);
  ASSERT_EQ(
      Ivi_AddRepeatedAttributeViReal64(vi_, "Channel", 1150002, "R64", 0, 0, nullptr, nullptr, nullptr, 0),
      0);
  addInt32(1150003, 0x08);
  addInt32(1150004, 0x10);
  addInt32(1150005, 0x02);
  addInt32(1150006, 0x04);
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, 1150007, "ADDR", nullptr, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_BuildRepCapTable(vi_, "Stream", ""), 0);
  ASSERT_EQ(Ivi_AddRepeatedAttributeViString(vi_, "Stream", 1150008, "TEXT", "", 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViBoolean(vi_, 1150009, "B", 0, 0, nullptr, nullptr), 0);
  auto object = open();
  const std::vector<Entry> expected = {
      {1150001, "", 1}, {1150002, "0", 4}, {1150002, "1", 4}, {1150008, "", 5}, {1150009, "", 13}};
  EXPECT_EQ(entries(object->importerExporter()), expected);
  // The saver-restorer's importer-exporter holds an equal snapshot.
  EXPECT_EQ(entries(object->saverRestorer().importerExporter()), expected);
  // Two walks, two sets of views.
  EXPECT_NE(object->importerExporter().snapshot()[0],
            object->saverRestorer().importerExporter().snapshot()[0]);

  // Attributes that come later are not in it.
  addInt32(1150011, 0);
  // The snapshot is fixed when the object is built.
  EXPECT_EQ(entries(object->importerExporter()), expected);
}

// The stand-in engine keeps no attribute that is in its table yet unavailable.
class ScriptedTable : public qvtest::StubIviWrapper {
 public:
  struct Row {
    ViAttr id;
    ViBoolean available;
    ViInt32 flags;
  };
  explicit ScriptedTable(std::vector<Row> rows) : rows_(std::move(rows)) {}
  ViStatus getNumAttributes(ViInt32* count, ViInt32) override {
    *count = static_cast<ViInt32>(rows_.size());
    return 0;
  }
  ViStatus getNthAttribute(ViInt32 index, ViAttr* id, ViInt32) override {
    *id = rows_.at(static_cast<size_t>(index - 1)).id;
    return 0;
  }
  ViBoolean attributeIsAvailable(ViConstString, ViAttr id) override { return row(id).available; }
  ViStatus getAttributeFlags(ViAttr id, ViInt32* flags, ViInt32) override {
    // Counts flag reads so the test can see how many rows had their flags read.
    ++flagReads;
    *flags = row(id).flags;
    return 0;
  }
  ViStatus getAttributeType(ViAttr, ViInt32* type, ViInt32) override {
    *type = impexp::kTypeViInt32;
    return 0;
  }
  int flagReads = 0;

 private:
  // An unknown id throws std::out_of_range instead of yielding a default row.
  const Row& row(ViAttr id) const {
    for (const Row& r : rows_)
      if (r.id == id) return r;
    throw std::out_of_range("no row");
  }
  std::vector<Row> rows_;
};

TEST(IviSessionAttributeEnumerator, QualifiesOnlyAvailableUserAttributes) {
  // Availability must be exactly 1; the flags are read for every candidate.
  ScriptedTable table(
      {{1150001, 0, 0}, {1150002, 2, 0}, {1150003, 1, 0}, {1050004, 1, 0}, {1150005, 1, 0x08}});
  // 1150001 (availability 0) and 1150002 (availability 2) are skipped, though their flags are
  // still read. Three reads therefore end on 1150003 at index 3.
  auto enumerator = impexp::IviSessionAttributeEnumerator::begin(table);
  EXPECT_EQ(enumerator.id(), 1150003);
  EXPECT_EQ(enumerator.index(), 3);
  EXPECT_EQ(table.flagReads, 3);
  // Advancing reads two more rows. 1050004 is left out by its id alone, though it is available
  // with flags 0, and 1150005 is left out by its 0x08 flag. That reaches the end after five flag
  // reads.
  enumerator.advance();
  EXPECT_TRUE(enumerator.atEnd());
  EXPECT_EQ(enumerator, impexp::IviSessionAttributeEnumerator::end(table));
  EXPECT_EQ(table.flagReads, 5);
}

TEST_F(ImportExportSessionTest, SnapshotOfOneOrNoEntry) {
  {
    // The braces end this object before the next open, because a session refuses a second object.
    auto object = open();
    EXPECT_TRUE(object->importerExporter().snapshot().empty());
    zqivi::IviWrapper wrapper(vi_);
    qvtest::FakeGetAttributeHelper helper;
    impexp::AttributeFacadeFactory factory(wrapper, helper);
    // With nothing that qualifies, the iterator's begin already equals its end.
    EXPECT_TRUE(impexp::IviSessionAttributeIterator::begin(wrapper, factory) ==
                impexp::IviSessionAttributeIterator::end(wrapper, factory));
  }
  addInt32(1150001, 0);
  // One user attribute gives a one-entry snapshot.
  EXPECT_EQ(entries(open()->importerExporter()), (std::vector<Entry>{{1150001, "", 1}}));
}

TEST_F(ImportExportSessionTest, ImportMaySetOnlyWhatExportMayWrite) {
  addInt32(1150001, 0);
  addInt32(1150002, 0x10);
  auto object = open();
  zqivi::IviWrapper wrapper(vi_);
  impexp::IviSessionAttributeTypeGetter types(wrapper);
  EXPECT_EQ(types.getType(1150001), impexp::kTypeViInt32);
  // An id missing from the table raises the invalid-attribute error instead of returning a code.
  EXPECT_EQ(raised([&] { types.getType(1150099); }).code, qvivi::kErrorInvalidAttribute);
  EXPECT_TRUE(types.mayImport(1150001));
  // Only the snapshot's attribute may be imported. The 0x10-flagged one, 1050005, the object's own
  // attribute and an unknown id are all refused.
  for (uint32_t id : {1150002u, 1050005u, static_cast<uint32_t>(Definition::kId), 1150099u})
    EXPECT_FALSE(types.mayImport(id)) << id;
  // Of those, an import leaves out only what the user reads but may not write.
  EXPECT_TRUE(types.isDriversOwn(1150002));
  // Only the 0x10-flagged attribute counts as the driver's own.
  for (uint32_t id : {1150001u, 1050005u, static_cast<uint32_t>(Definition::kId), 1150099u})
    EXPECT_FALSE(types.isDriversOwn(id)) << id;
}

}  // namespace
