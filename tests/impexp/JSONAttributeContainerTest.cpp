// The in-memory attributes of a configuration document, their iterator and their typed views.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "RaisedError.h"
#include "impexp/importexport/JSONAttributeContainer.h"
#include "impexp/importexport/JSONAttributeFacade.h"
#include "impexp/importexport/JSONAttributeFacadeFactory.h"
#include "impexp/importexport/JSONAttributeIterator.h"

namespace {

using impexp::AttributeKey;
using impexp::IviAttributeInterface;
using qvtest::raised;

// The ordered data the container raises with, compared byte for byte: a single comment entry.
const std::string kOutOfRange = R"([{"type":"comment","comment":"Index out of range for attributeVector."}])";
const std::string kNotFound =
    R"([{"type":"comment","comment":"Attribute not found in the attribute container!"}])";

// The factory works on container_, which works on attributes_, so entries reached through either
// are the same objects.
class JSONAttributes : public ::testing::Test {
 protected:
  impexp::AttributeVector attributes_;
  impexp::JSONAttributeContainer container_{attributes_};
  impexp::JSONAttributeFacadeFactory factory_{container_};
};

TEST_F(JSONAttributes, EmptyContainer) {
  EXPECT_EQ(container_.size(), 0u);
  // Index 0 on an empty container raises out of range. The raise location and component are pinned
  // exactly, so moving the raise fails the test.
  const qvtest::RaisedError r = raised([&] { container_.getKey(0); });
  EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA916E));
  EXPECT_EQ(r.constant, "qvmxl::kErrorOutOfRange");
  EXPECT_EQ(r.file, "impexp/importexport/JSONAttributeContainer");
  EXPECT_EQ(r.line, 53);
  EXPECT_EQ(r.component, "Tarvix7391_aux");
  EXPECT_EQ(r.orderedData, kOutOfRange);
  // An empty container's begin equals its end.
  EXPECT_TRUE(impexp::JSONAttributeIterator::begin(container_, factory_) ==
              impexp::JSONAttributeIterator::end(container_, factory_));
}

TEST_F(JSONAttributes, KeyedOperationsNeedAnEntry) {
  const AttributeKey key{1250001, "0"};
  // Type code 14 is unknown, so add stores nothing and raises nothing; the key then stays absent.
  container_.add(key, 14, "UNKNOWN");
  EXPECT_EQ(container_.size(), 0u);
  EXPECT_FALSE(container_.contains(key));
  ViInt32 value = 0;
  const qvtest::RaisedError cases[] = {
      raised([&] { container_.getType(key); }),
      raised([&] { container_.getName(key); }),
      raised([&] { container_.getValue(key, value); }),
      raised([&] { container_.setValue(key, value); }),
  };
  // All four keyed calls report the same location and data, so they fail in one shared not-found
  // lookup.
  for (const qvtest::RaisedError& r : cases) {
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA000C));
    EXPECT_EQ(r.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x0C)");
    EXPECT_EQ(r.line, 73);
    EXPECT_EQ(r.orderedData, kNotFound);
  }
}

TEST_F(JSONAttributes, EntriesByKeyAndPosition) {
  const AttributeKey key{1250001, "0"};
  container_.add(key, impexp::kTypeViInt32, "FIRST");
  // A repeated key still adds a new entry, and positions keep the order in which entries were
  // added.
  container_.add(key, impexp::kTypeViInt32, "SECOND");
  container_.add(AttributeKey{1250001, "1"}, impexp::kTypeViString, "OTHER");
  ASSERT_EQ(container_.size(), 3u);
  EXPECT_EQ(container_.getKey(0), key);
  EXPECT_EQ(container_.getKey(1), key);
  EXPECT_EQ(container_.getKey(2), (AttributeKey{1250001, "1"}));
  EXPECT_EQ(container_.getName(key), "FIRST");
  EXPECT_EQ(container_.getType(AttributeKey{1250001, "1"}), impexp::kTypeViString);

  // Keyed operations see the first entry of a key; the last value set stays.
  container_.setValue(key, ViInt32{4});
  container_.setValue(key, ViInt32{5});
  ViInt32 value = 0;
  container_.getValue(key, value);
  EXPECT_EQ(value, 5);
  // Both values went to the first entry; the second entry with the same key never got one.
  EXPECT_EQ(*dynamic_cast<impexp::JSONAttribute<ViInt32>&>(*attributes_[0]).value(), 5);
  EXPECT_FALSE(dynamic_cast<impexp::JSONAttribute<ViInt32>&>(*attributes_[1]).value().has_value());

  // Another value type, even of the same width, is a type mismatch.
  ViSession session = 0;
  // A mismatch throws std::bad_cast rather than raising an error code.
  EXPECT_THROW(container_.getValue(key, session), std::bad_cast);
  EXPECT_THROW(container_.setValue(key, ViSession{1}), std::bad_cast);
}

TEST_F(JSONAttributes, EntryWithoutAValueGivesNone) {
  const AttributeKey key{1250005, ""};
  container_.add(key, impexp::kTypeViAddr, "ADDR");
  ViAddr address = &address;
  // Reading an entry that has no value raises a software fault. The output variable is left as it
  // was, here still pointing at itself.
  const qvtest::RaisedError r = raised([&] { container_.getValue(key, address); });
  EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA9178));
  EXPECT_EQ(r.constant, "qvmxl::kErrorSoftwareFault");
  EXPECT_EQ(r.file, "impexp/importexport/JSONAttributeContainer");
  EXPECT_EQ(address, &address);
}

TEST_F(JSONAttributes, IteratorWalksEveryEntryOnceInOrder) {
  container_.add(AttributeKey{1, ""}, impexp::kTypeViInt32, "A");
  container_.add(AttributeKey{2, "0"}, impexp::kTypeViBoolean, "B");
  std::vector<AttributeKey> seen;
  auto it = impexp::JSONAttributeIterator::begin(container_, factory_);
  const auto end = impexp::JSONAttributeIterator::end(container_, factory_);
  for (; it != end; ++it) {
    seen.push_back((*it)->getKey());
    // Entries added during the walk are visited too.
    if (seen.size() == 1) container_.add(AttributeKey{3, ""}, impexp::kTypeViReal64, "C");
  }
  EXPECT_EQ(seen, (std::vector<AttributeKey>{{1, ""}, {2, "0"}, {3, ""}}));
  // An iterator built at position 1 gives a view whose class matches the Boolean entry.
  EXPECT_NE(std::dynamic_pointer_cast<IviAttributeInterface<ViBoolean>>(
                *impexp::JSONAttributeIterator(container_, factory_, 1)),
            nullptr);

  // Past the end, prefix increment, postfix increment and dereference all raise out of range with
  // empty ordered data.
  for (const qvtest::RaisedError& r : {raised([&] { ++it; }), raised([&] { it++; }), raised([&] { *it; })}) {
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA916E));
    EXPECT_EQ(r.file, "impexp/importexport/JSONAttributeIterator");
    EXPECT_EQ(r.line, 149);
    EXPECT_EQ(r.orderedData, "[]");
  }
  // A position past the size is the end.
  EXPECT_TRUE(impexp::JSONAttributeIterator(container_, factory_, 3) == end);

  // Iterators with the same container and position but different factories compare unequal, both
  // at begin and at end.
  impexp::JSONAttributeFacadeFactory otherFactory(container_);
  EXPECT_FALSE(impexp::JSONAttributeIterator::begin(container_, factory_) ==
               impexp::JSONAttributeIterator::begin(container_, otherFactory));
  EXPECT_FALSE(end == impexp::JSONAttributeIterator::end(container_, otherFactory));
  auto postfix = impexp::JSONAttributeIterator::begin(container_, factory_);
  // Postfix increment yields the view at the old position and then moves on.
  EXPECT_EQ((*postfix++)->getKey(), (AttributeKey{1, ""}));
  EXPECT_EQ((*postfix)->getKey(), (AttributeKey{2, "0"}));
}

TEST_F(JSONAttributes, FactoryAddsAnEntryOnlyForANewKey) {
  const AttributeKey key{1250003, "1"};
  auto first = factory_.create(key, impexp::kTypeViReal64, "REAL");
  // create with a key already present adds nothing and returns a view of the existing entry. The
  // first name and type given stay stored.
  auto again = factory_.create(key, impexp::kTypeViInt32, "OTHER");
  ASSERT_EQ(container_.size(), 1u);
  EXPECT_EQ(container_.getName(key), "REAL");
  // The second view reports the stored Real64 type, not the code it was asked for, and reports
  // wasSetByUser as true.
  EXPECT_EQ(again->getType(), impexp::kTypeViReal64);
  EXPECT_TRUE(again->wasSetByUser());
  // The view's class follows the code now given, so its value is of the wrong type.
  EXPECT_THROW(std::dynamic_pointer_cast<IviAttributeInterface<ViInt32>>(again)->getValue(), std::bad_cast);

  // A value set through the first view is read back through a view from createFromKey. The views
  // therefore share the container's entry rather than each keeping a value.
  std::dynamic_pointer_cast<IviAttributeInterface<ViReal64>>(first)->setValue(2.5);
  auto fromKey = std::dynamic_pointer_cast<IviAttributeInterface<ViReal64>>(factory_.createFromKey(key));
  ASSERT_NE(fromKey, nullptr);
  EXPECT_EQ(fromKey->getValue(), 2.5);
  EXPECT_EQ(fromKey->getName(), "REAL");
}

TEST_F(JSONAttributes, FactoryFailures) {
  // An unknown type code raises a software fault from the factory and leaves the container empty.
  const qvtest::RaisedError unknown = raised([&] { factory_.create(AttributeKey{7, ""}, 14, "X"); });
  EXPECT_EQ(unknown.code, static_cast<int32_t>(0xBFFA9178));
  EXPECT_EQ(unknown.constant, "qvmxl::kErrorSoftwareFault");
  EXPECT_EQ(unknown.file, "impexp/importexport/JSONAttributeFacadeFactory");
  EXPECT_EQ(unknown.line, 53);
  EXPECT_EQ(unknown.orderedData,
            R"([{"type":"comment","comment":"Unknown type when creating attribute facade!"}])");
  EXPECT_EQ(container_.size(), 0u);

  // The container's error, not the view's.
  const qvtest::RaisedError absent = raised([&] { factory_.createFromKey(AttributeKey{7, ""}); });
  EXPECT_EQ(absent.code, static_cast<int32_t>(0xBFFA000C));
  EXPECT_EQ(absent.file, "impexp/importexport/JSONAttributeContainer");
  EXPECT_EQ(absent.orderedData, kNotFound);

  // A view built directly over an absent key raises from the view's own code, with the attribute
  // id as usage data. createFromKey instead passes on the container's comment.
  const qvtest::RaisedError view = raised([&] {
    impexp::JSONAttributeFacade<ViInt32> facade(container_, AttributeKey{7, ""});
  });
  EXPECT_EQ(view.code, static_cast<int32_t>(0xBFFA000C));
  EXPECT_EQ(view.file, "impexp/importexport/JSONAttributeFacade");
  EXPECT_EQ(view.line, 53);
  EXPECT_EQ(view.orderedData,
            R"([{"type":"usage","usage":"kUsageTypeAttributeId","value":7,"value_type":"uint32_t"}])");
}

}  // namespace
