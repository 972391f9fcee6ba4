// The plug-in's list parsers over a session of the stand-in engine with the channels "0,1" and
// the P2P stream "default": tables read from the engine, the elaborations recorded on the session,
// and the channel count with its translated failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InMemoryRepCapInfo.h"
#include "QvIviTestControl.h"
#include "StatusHolder.h"
#include "TempFiles.h"
#include "qvmxl/Mxlate.h"
#include "qvslid/utilities/IviCapInfo.h"
#include "qvslid/utilities/RepCapListParser.h"
#include "qvxlator/Session.h"
#include "tarvixcommon/RepCapParser.h"

namespace {

using qvtest::StatusHolder;

constexpr ViStatus kUnknownName = static_cast<ViStatus>(0xBFFA0020);
constexpr ViStatus kDuplicate = static_cast<ViStatus>(0xBFFA003E);
constexpr ViStatus kAllocation = static_cast<ViStatus>(0xBFFF003C);

void* failingRealloc(void*, size_t) { return nullptr; }

template <class Parser>
std::vector<uint32_t> positions(const Parser& parser) {
  return {parser.indices().begin(), parser.indices().end()};
}

class RepCapParsers : public ::testing::Test {
 protected:
  RepCapParsers() {
    qvivi_test::resetAll();
    EXPECT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi_), 0);
    EXPECT_EQ(Ivi_BuildChannelTable(vi_, "0,1", 0, nullptr), 0);
    EXPECT_EQ(qvivi_test::setInherentInt32(vi_, 1050203, 2), 0);
    EXPECT_EQ(Ivi_BuildRepCapTable(vi_, "P2PStreams", "default"), 0);
  }
  ~RepCapParsers() override {
    qvxlator_setReallocator(nullptr);
    Ivi_Dispose(vi_);
  }

  struct ErrorInfo {
    ViStatus primary = 0;
    ViStatus secondary = 0;
    std::string elaboration;
  };
  ErrorInfo errorInfo() {
    ErrorInfo info;
    ViChar text[256] = {};
    EXPECT_EQ(Ivi_GetErrorInfo(vi_, &info.primary, &info.secondary, text), 0);
    info.elaboration = text;
    return info;
  }

  // The arguments of the last Ivi_SetErrorInfo call, "" when there was none.
  std::string lastErrorInfoCall() const {
    std::string arguments;
    for (const qvivi_test::CallRecord& call : qvivi_test::calls()) {
      if (call.call == qvivi_test::Call::Ivi_SetErrorInfo) arguments = call.arguments;
    }
    return arguments;
  }
  std::string errorInfoCall(ViStatus code, const char* elaboration, bool overwrite = false) const {
    return std::to_string(vi_) + (overwrite ? ",1," : ",0,") + std::to_string(code) + ",0," +
           (elaboration != nullptr ? "\"" + std::string(elaboration) + "\"" : "null");
  }

  ViSession vi_ = 0;
};

TEST_F(RepCapParsers, ScopeChannels) {
  struct Case {
    const char* list;
    ViStatus result;
    std::vector<uint32_t> positions;
    const char* elaboration;  // null: nothing recorded
    bool overwrite;           // the engine refused a name and recorded its own description
  };
  const Case cases[] = {
      {" ", 0, {0, 1}, nullptr, false},
      {nullptr, 0, {0, 1}, nullptr, false},
      {"1,0", 0, {1, 0}, nullptr, false},
      {"0,5", kUnknownName, {}, "List: 0,5\nUnknown name: 5\nValid names: 0,1\n", true},
      {"7-1", kUnknownName, {}, "List: 7-1\nUnknown name: 7\nValid names: 0,1\n", true},
      {"0,0", kDuplicate, {}, "List: 0,0\nName listed twice: 0\n", false},
      {"0 1", static_cast<ViStatus>(0xBFFA0054), {}, "List: 0 1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list != nullptr ? c.list : "null");
    Ivi_ClearErrorInfo(vi_);
    const size_t calls = qvivi_test::calls().size();
    tarvixcommon::tScopeChannelParser parser(vi_);
    EXPECT_EQ(parser.parse(c.list), c.result);
    if (c.result == 0) {
      EXPECT_EQ(positions(parser.grammar()), c.positions);
      // The count, two names, a coercion of each, and whether an error was recorded before.
      EXPECT_EQ(qvivi_test::calls().size() - calls, 6u);
      EXPECT_EQ(lastErrorInfoCall(), "");
    } else {
      EXPECT_EQ(lastErrorInfoCall(), errorInfoCall(c.result, c.elaboration, c.overwrite));
      // What the user reads: the parser's lines, not the engine's "Channel name: 5".
      const ErrorInfo info = errorInfo();
      EXPECT_EQ(info.primary, c.result);
      EXPECT_EQ(info.elaboration, c.elaboration);
    }
  }
  // An error recorded before the parse stays, also where the engine refused a name.
  for (const char* list : {"0,0", "0,5"}) {
    ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, -1, 0, "first"), 0);
    tarvixcommon::tScopeChannelParser parser(vi_);
    EXPECT_LT(parser.parse(list), 0);
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, -1) << list;
    EXPECT_EQ(info.elaboration, "first") << list;
  }
}

TEST_F(RepCapParsers, ScopeChannelReportOfAWarningOrAFailedElaboration) {
  tarvixcommon::tScopeChannelParser parser(vi_);
  StatusHolder warning(0x3FFA0001);
  const size_t calls = qvivi_test::calls().size();
  EXPECT_EQ(parser.report(warning.status), 0);
  EXPECT_EQ(qvivi_test::calls().size(), calls);

  qvxlator_setReallocator(&failingRealloc);
  EXPECT_EQ(parser.parse("0,0"), kAllocation);
  EXPECT_EQ(lastErrorInfoCall(), errorInfoCall(kAllocation, nullptr));
}

// A registry file that does not name the shared folder leaves the message texts out of reach: the
// refusal stands, and its elaboration says so in the session's language and names what is missing.
TEST_F(RepCapParsers, ScopeChannelRefusalWithoutTheMessageTexts) {
  qvtest::TempFolder folder;
  const std::string registry = folder.write(
      "registry.ini",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR64=/nowhere\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Tarvix\\Bitfiles]\nPath=/tmp\n");
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", registry.c_str());
  const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer";
  const struct {
    ViInt32 language;  // -1: the session has no language attribute
    std::string elaboration;
  } cases[] = {
      {-1,
       "The texts of this error could not be found.\nThe registry key has no entry for the registry "
       "value.\nRegistry File (QV_REGISTRY_FILE): " +
           registry + "\nRegistry Key: " + key + "\nRegistry Value: QVSHAREDDIR"},
      // Code page 1252, as the engine keeps a German session's texts.
      {2,
       "Die Texte dieses Fehlers wurden nicht gefunden.\nDer Registrierungsschl\xFCssel hat keinen Eintrag "
       "f\xFCr den Registrierungswert.\nRegistrierungsdatei (QV_REGISTRY_FILE): " +
           registry + "\nRegistrierungsschl\xFCssel: " + key + "\nRegistrierungswert: QVSHAREDDIR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    if (c.language >= 0) {
      ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, 1199999, "LANGUAGE", c.language, 0, nullptr, nullptr, nullptr),
                0);
    }
    Ivi_ClearErrorInfo(vi_);
    tarvixcommon::tScopeChannelParser parser(vi_);
    EXPECT_EQ(parser.parse("0,5"), kUnknownName);
    EXPECT_EQ(lastErrorInfoCall(), errorInfoCall(kUnknownName, c.elaboration.c_str(), true));
  }
}

TEST_F(RepCapParsers, NamesMatchAfterCoercionIgnoringCase) {
  ASSERT_EQ(qvivi_test::addVirtualName(vi_, "Channel", "Probe", "1"), 0);
  ASSERT_EQ(qvivi_test::addVirtualName(vi_, "P2PStreams", "Main", "DEFAULT"), 0);
  tarvixcommon::tScopeChannelParser channels(vi_);
  EXPECT_EQ(channels.parse("Probe,0"), 0);
  EXPECT_EQ(positions(channels.grammar()), (std::vector<uint32_t>{1, 0}));
  tarvixcommon::tP2PStreamListParser streams(vi_, 1);
  EXPECT_EQ(streams.parse("Main"), 0);
  EXPECT_EQ(positions(streams.grammar()), std::vector<uint32_t>{0});
}

TEST_F(RepCapParsers, StreamsAnswerTheBareCode) {
  tarvixcommon::tP2PStreamListParser streams(vi_, 1);
  EXPECT_EQ(streams.parse("default"), 0);
  EXPECT_EQ(positions(streams.grammar()), std::vector<uint32_t>{0});
  EXPECT_EQ(streams.parse(""), 0);
  EXPECT_EQ(positions(streams.grammar()), std::vector<uint32_t>{0});
  EXPECT_EQ(streams.parse("other"), kUnknownName);
  EXPECT_EQ(lastErrorInfoCall(), "");
}

TEST_F(RepCapParsers, TablesFromTheEngine) {
  tarvix7391::nQVSIDL100::tIviCapInfo channels(vi_, "CHANNEL", 3);  // the third index has no name
  EXPECT_TRUE(channels.valid());
  EXPECT_STREQ(channels.allNames(), "0,1");
  EXPECT_STREQ(channels.nameAt(1), "1");
  EXPECT_STREQ(channels.nameAt(2), "");
  EXPECT_EQ(channels.indexOf("1"), 1);
  EXPECT_EQ(channels.indexOf("7"), -1);

  // A negative count reads nothing: the table is valid and empty.
  const size_t calls = qvivi_test::calls().size();
  tarvix7391::nQVSIDL100::tIviCapInfo none(vi_, "P2PStreams", -1);
  EXPECT_EQ(qvivi_test::calls().size(), calls);
  EXPECT_TRUE(none.valid());
  EXPECT_EQ(none.count(), 0);
  EXPECT_STREQ(none.allNames(), "");
  EXPECT_STREQ(none.nameAt(0), "");
}

TEST_F(RepCapParsers, ChannelCount) {
  qvslid::RepCapListParser parser(vi_);
  EXPECT_EQ(parser.parse(" ", 2), 0);
  EXPECT_EQ(parser.grammar()->indices().size(), 0u);
  EXPECT_EQ(parser.parse("0,1", 2), 0);
  EXPECT_EQ(parser.grammar()->indices().size(), 2u);
  EXPECT_EQ(parser.table()->count(), 2);
  EXPECT_EQ(errorInfo().primary, 0);

  EXPECT_EQ(parser.parse("0,5", 2), kUnknownName);
  // The same description, translated as the parser does.
  qvtest::InMemoryRepCapInfo table({"0", "1"});
  qvslid::ChannelParser grammar(&table);
  StatusHolder description;
  grammar.parse("0,5", description.status);
  StatusHolder result;
  qvhtl::String text;
  qvmxl::translateStatus(description.status, 0, 0x40000002, text, result.status);
  EXPECT_EQ(result.code(), 0) << result.json();
  EXPECT_EQ(lastErrorInfoCall(), errorInfoCall(kUnknownName, text.empty() ? nullptr : text.data(), true));
  const ErrorInfo info = errorInfo();
  EXPECT_EQ(info.primary, kUnknownName);
  EXPECT_EQ(info.elaboration, std::string(text.view()).substr(0, 255));

  // An error recorded before the parse stays.
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, -1, 0, "first"), 0);
  EXPECT_EQ(parser.parse("0,5", 2), kUnknownName);
  const ErrorInfo kept = errorInfo();
  EXPECT_EQ(kept.primary, -1);
  EXPECT_EQ(kept.elaboration, "first");
}

}  // namespace
