// Finding a session's object through its hidden attribute, and the language it keeps.
#include <memory>
#include <string>

#include "IviEngineFixture.h"
#include "errors/Exception.h"
#include "impexp/SessionAttributeDefinition.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/LanguageAccessor.h"
#include "zqivi/session/Session.h"
#include "zqivi/session/SessionBase.h"

namespace {

using zqivi::IviWrapper;
using zqivitest::Call;
using zqivitest::EngineFixture;
using Definition = impexp_auxTemplate::SessionAttributeDefinition;
// A session object that is whole once its session part is.
class SessionObject : public zqivi::Session<Definition> {
 public:
  SessionObject(zqivi::IviWrapperInterface* wrapper, int32_t language) : Session(wrapper, language) {
    // Publishing after the Session base is complete stores this object in the session's hidden
    // attribute, which is what makes it findable.
    publish();
  }
};

class SessionLookup : public EngineFixture {
 protected:
  std::unique_ptr<SessionObject> open(int32_t language) {
    return std::make_unique<SessionObject>(new IviWrapper(vi_), language);
  }
  bool exists(ViSession vi) {
    IviWrapper wrapper(vi);
    // The lookup checks both the attribute id and its name.
    return zqivi::sessionObjectExists(wrapper, Definition::kId, Definition::kName);
  }
};

TEST_F(SessionLookup, FindsTheObjectItsAttributeHolds) {
  EXPECT_FALSE(exists(vi_));
  auto object = open(3);
  ASSERT_TRUE(exists(vi_));
  IviWrapper wrapper(vi_);
  // The lookup returns the object as its SessionBase, the same address the test holds.
  EXPECT_EQ(zqivi::getSessionObject(wrapper, Definition::kId, Definition::kName),
            static_cast<zqivi::SessionBase*>(object.get()));
  ViInt32 flags = 0;
  ASSERT_EQ(Ivi_GetAttributeFlags(vi_, Definition::kId, &flags), 0);
  // The attribute is created with exactly these flags.
  EXPECT_EQ(flags, 0x18);
  // Destroying the object removes the attribute, so the session no longer shows one.
  object.reset();
  EXPECT_FALSE(exists(vi_));
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
}

TEST_F(SessionLookup, HandleZeroAsksTheEngineNothing) {
  // Handle 0 answers false without any engine call being logged.
  EXPECT_FALSE(exists(0));
  EXPECT_TRUE(callsSinceMark().empty());
}

TEST_F(SessionLookup, AnotherNameIsNoObject) {
  // Same id as the session attribute but another name, so neither check below accepts it as the
  // session object.
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, Definition::kId, "TARVIX_ATTR_AUX_SESSION_PTR", nullptr, 0, nullptr,
                                   nullptr),
            0);
  EXPECT_FALSE(exists(vi_));
  IviWrapper wrapper(vi_);
  try {
    zqivi::getSessionObject(wrapper, Definition::kId, Definition::kName);
    ADD_FAILURE() << "nothing thrown";
  } catch (const qverr::Exception& error) {
    EXPECT_EQ(error.code(), static_cast<int32_t>(0xBFFA1190));
    // The lookup failure carries SessionBase as its source in the description.
    EXPECT_STREQ(error.json(),
                 R"j({"error_constant":"(-1074130544L)","file":"zqivi/session/SessionBase","line":76,)j"
                 R"("component":"Tarvix7391_aux","translator":"mxlator_Tarvix",)"
                 R"("translator_info":{"is_debug":"0","version":1,"ordered_data":[]}})");
  }
  EXPECT_FALSE(exists(vi_ + 1000));
}

TEST_F(SessionLookup, LanguageIsTheObjectsElseTheProcessWideOne) {
  zqivi::LanguageAccessorInterface& accessor = zqivi::languageAccessor();
  IviWrapper wrapper(vi_);
  IviWrapper none(0);
  // With no object and no process-wide setting, the language is 0.
  EXPECT_EQ(accessor.getLanguage(wrapper), 0);
  accessor.setLanguage(4);
  EXPECT_EQ(accessor.getLanguage(wrapper), 4);
  EXPECT_EQ(accessor.getLanguage(none), 4);
  {
    auto object = open(5);
    // The object's language applies to its own session only; handle 0 still gets the process-wide
    // value.
    EXPECT_EQ(accessor.getLanguage(wrapper), 5);
    EXPECT_EQ(accessor.getLanguage(none), 4);
  }
  EXPECT_EQ(accessor.getLanguage(wrapper), 4);
  accessor.setLanguage(0);
  // Each of these values gives the process-wide 0, so the object keeps none of them as its
  // language.
  for (const int32_t outside : {6, 99, -1, INT32_MIN}) {
    auto object = open(outside);
    EXPECT_EQ(accessor.getLanguage(wrapper), 0) << outside;
  }
}

TEST_F(SessionLookup, FailedRegistrationLeavesNoAttribute) {
  // A failed store of the object pointer must throw and remove the attribute it had just added.
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViAddr, static_cast<ViStatus>(0xBFFA000D));
  EXPECT_THROW(open(1), qverr::Exception);
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
  qvivi_test::setNextResult(Call::Ivi_AddAttributeViAddr, static_cast<ViStatus>(0xBFFA000D));
  EXPECT_THROW(open(1), qverr::Exception);
  // The test expects one Ivi_DeleteAttribute in the log after both failures.
  EXPECT_TRUE(callsOf(Call::Ivi_DeleteAttribute).size() == 1u);
}

}  // namespace
