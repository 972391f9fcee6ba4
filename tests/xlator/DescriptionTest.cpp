// Descriptions through the exported entry point, against a registry file and error folders
// written into a temporary folder.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <thread>
#include <vector>

#include "CodePageText.h"
#include "TempFiles.h"
#include "XlatorTestSupport.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "xlator/DefaultTranslator.h"
#include "xlator/Translator.h"

extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

using qvtest::StatusHolder;
using qvtest::TextHolder;

// Goes through the shared test helper so the fixture can store each language's error file in that
// language's code page and turn results back into UTF-8, e.g. Japanese UTF-8 to CP932.
std::string convert(const std::string& text, const char* from, const char* to) {
  return qvtest::convertText(text, from, to);
}

// Valid UTF-8 survives a round trip through UTF-32.
bool isUtf8(const std::string& text) {
  // The check is that two conversions, UTF-8 to UTF-32LE and back, return the text unchanged;
  // every description the translators return must pass it, whatever code page its file was stored
  // in.
  return convert(convert(text, "UTF-8", "UTF-32LE"), "UTF-32LE", "UTF-8") == text;
}

// One error-file record: an XML header whose encoding attribute reads "x", then one qverror
// element holding the code and its text. Records are concatenated when a file holds several codes,
// as the English file does for kCode and -200.
std::string errorFile(int32_t code, const std::string& text) {
  return "<?xml version=\"1.0\" encoding=\"x\">\n<qvdocument>\n<qverror code=\"" + std::to_string(code) +
         "\">\n" + text + "\n</qverror>\n</qvdocument>\n";
}

std::string member(const qverr::Status& status, const char* name) {
  const char* position = status.json != nullptr ? qverr_jsonFindMember(status.json, name) : nullptr;
  if (position == nullptr) return "<none>";
  const char* end = qverr_jsonParseValue(position, nullptr);
  return end != nullptr ? std::string(position, end) : "<bad>";
}

// JSON texts compared as values: cjson writes object members in no fixed order.
::testing::AssertionResult sameJson(const std::string& actual, const std::string& expected) {
  // Both texts are parsed, and a parse error on either side fails the assertion, so a malformed
  // expectation can't match by accident; the failure message shows the actual text first.
  rapidjson::Document a;
  rapidjson::Document e;
  a.Parse(actual.c_str());
  e.Parse(expected.c_str());
  if (!a.HasParseError() && !e.HasParseError() && a == e) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << "\n  expected " << expected;
}

// The one code that every language's error file in the fixture defines, so each test can look it
// up in any language.
constexpr int32_t kCode = -1074118655;

class Descriptions : public ::testing::Test {
 protected:
  // Each test gets a fresh folder holding a registry file whose QVSHAREDDIR value points at its
  // shared/ folder, error files for five languages under shared/Errors in their own code pages,
  // and a driver folder with its own text for -200.
  Descriptions() {
    folder_.write(
        "registry.ini",
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" + shared() + "\n");
    // The English file holds two records. Its -200 text loses to the driver folder's, which is how
    // LuaStaticDescriptions shows the search order.
    folder_.write("shared/Errors/English/qv7391.txt",
                  errorFile(kCode, "The device is not ready.") + errorFile(-200, "Shared text of -200."));
    folder_.write("shared/Errors/Japanese/qv7391.txt",
                  convert(errorFile(kCode, "デバイスの準備ができていません。"), "UTF-8", "CP932"));
    // Korean is stored with the .err extension, not .txt, yet language 4 still finds it.
    folder_.write("shared/Errors/Korean/qv7391.err",
                  convert(errorFile(kCode, "장치가 준비되지 않았습니다."), "UTF-8", "CP949"));
    folder_.write("shared/Errors/ChineseS/qv7391.txt",
                  convert(errorFile(kCode, "设备尚未就绪。"), "UTF-8", "CP936"));
    folder_.write("shared/Errors/French/qv7391.txt",
                  convert(errorFile(kCode, "L'appareil n'est pas prêt."), "UTF-8", "CP1252"));
    folder_.write("shared/ZQerrors/Tarvix/English/driver.txt", errorFile(-200, "Driver text of -200."));
  }
  ~Descriptions() override {
    // The fixture destroys only the translator that lua() cached; translators a test creates
    // itself are not touched here.
    if (translator_ != nullptr) translator_->destroy(translator_);
  }

  std::string shared() const { return (folder_.path() / "shared").string(); }

  qvxlator_Translator* lua() {
    // Created on first use and cached, so every call within one test shares one instance. If
    // creation fails, the status JSON is reported and translator_ stays null, so the next call
    // tries again.
    if (translator_ == nullptr) {
      StatusHolder status;
      translator_ =
          qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status.value);
      EXPECT_NE(translator_, nullptr) << status.json();
    }
    return translator_;
  }

  std::string staticDesc(qvxlator_Translator* translator, int32_t code, uint32_t language,
                         StatusHolder& status) {
    // calls_ is passed as the allocator's context; the failure tests read it back to show that
    // nothing was allocated. A null result comes back as "<null>", so failures compare as plain
    // strings.
    TextHolder text(
        translator->getStaticDesc(translator, code, language, &qvtest::allocText, &calls_, &status.value));
    return text.get() != nullptr ? text.get() : "<null>";
  }

  std::string dynamicDesc(const std::string& orderedData, uint32_t language, StatusHolder& status) {
    // Wraps the ordered data in a whole error JSON with file "f", the translator's name and
    // translator_info. For example, "" gives an empty ordered_data list, which DebugList relies
    // on. The scripted translator and the "json1" format are always used.
    const std::string json =
        "{\"file\":\"f\",\"translator\":\"mxlator_qv7391API\",\"translator_info\":{"
        "\"is_debug\":\"0\",\"version\":1,\"ordered_data\":[" +
        orderedData + "]}}";
    TextHolder text(lua()->getDynamicDesc(lua(), json.c_str(), language, "json1", &qvtest::allocText, &calls_,
                                          &status.value));
    return text.get() != nullptr ? text.get() : "<null>";
  }

  // The "dynamic" list alone, as cjson wrote it.
  std::string dynamicPart(const std::string& orderedData, uint32_t language) {
    StatusHolder status;
    const std::string text = dynamicDesc(orderedData, language, status);
    EXPECT_EQ(status.value.code, 0) << status.json();
    const char* position = qverr_jsonFindMember(text.c_str(), "dynamic");
    const char* end = position != nullptr ? qverr_jsonParseValue(position, nullptr) : nullptr;
    // On a missing or unparsable "dynamic" member the whole returned text is embedded, so the
    // comparison that fails shows what came back.
    return end != nullptr ? std::string(position, end) : "<bad: " + text + ">";
  }

  qvtest::TempFolder folder_;
  // Initialised from folder_, which works only because folder_ is declared first; QV_REGISTRY_FILE
  // then points at the fixture's registry.ini for the whole test.
  qvtest::ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
  qvxlator_Translator* translator_ = nullptr;
  int calls_ = 0;
};

// From the folders: 0 is English, 1 French, 3 Japanese, 4 Korean and 5 Chinese. Language 2 has no
// folder and falls back to English. The extra bits 0x300 and 0x7000 still select Chinese. -201
// exists in neither folder, and the result is a fixed English text with status 0, even for
// Japanese.
TEST_F(Descriptions, LuaStaticDescriptions) {
  struct Case {
    int32_t code;
    uint32_t language;
    const char* utf8;
  };
  const Case cases[] = {
      {kCode, 0, "The device is not ready."},
      {kCode, 3, "デバイスの準備ができていません。"},
      {kCode, 4, "장치가 준비되지 않았습니다."},
      {kCode, 5 | 0x300 | 0x7000, "设备尚未就绪。"},
      {kCode, 1, "L'appareil n'est pas prêt."},
      {kCode, 2, "The device is not ready."},  // no German folder: the shared folder's English text
      {-200, 0, "Driver text of -200."},       // the driver folder comes first
      {-200, 3, "Driver text of -200."},
      {-201, 0, "Error description not found"},
      {-201, 3, "Error description not found"},
  };
  for (const Case& c : cases) {
    StatusHolder status;
    const std::string text = staticDesc(lua(), c.code, c.language, status);
    EXPECT_EQ(text, c.utf8) << c.code << " " << c.language << " " << status.json();
    EXPECT_TRUE(isUtf8(text));
    EXPECT_EQ(status.value.code, 0);
  }
}

TEST_F(Descriptions, LuaStaticDescriptionFailures) {
  StatusHolder invalid;
  // Language 9 has no mapping: the script fails with -52003, and the status carries the script's
  // own debug object plus the utility's message under internal_error.
  EXPECT_EQ(staticDesc(lua(), kCode, 9, invalid), "<null>");
  EXPECT_EQ(invalid.value.code, -52003);
  EXPECT_EQ(member(invalid.value, "line"), "471");
  EXPECT_EQ(member(invalid.value, "qvxlatorlua_debug"), "{\"debug\":\"failed to get static desc\"}");
  // The utility's failure reaches the report as its JSON text.
  EXPECT_NE(member(invalid.value, "internal_error").find("invalid language"), std::string::npos);

  StatusHolder failed;
  // A status that already holds an error short-circuits the call: the code stays -5, and calls_
  // stays 0, so no text was allocated.
  qverr_setCode(&failed.value, -5);
  EXPECT_EQ(staticDesc(lua(), kCode, 0, failed), "<null>");
  EXPECT_EQ(failed.value.code, -5);
  EXPECT_EQ(calls_, 0);
}

// Without the registry file the texts are out of reach; the failure names the file, the variable
// that chooses it and the key and value sought, and carries no stack traceback or Windows function
// name. Its terms still render: they are built in.
TEST_F(Descriptions, WithoutTheRegistryFileTheFailureNamesIt) {
  // Called first so the translator is created while the registry file still exists; only the
  // lookup below runs with QV_REGISTRY_FILE pointing at a file that doesn't exist.
  lua();
  const std::string absent = (folder_.path() / "absent.ini").string();
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", absent.c_str());
  StatusHolder scripted;
  EXPECT_EQ(staticDesc(translator_, kCode, 0, scripted), "<null>");
  EXPECT_EQ(scripted.value.code, -52003);
  const std::string cause = member(scripted.value, "internal_error");
  StatusHolder created;
  // The default translator is tried under the same missing file. It fails with its own code,
  // -52006, and the loop below holds both reports to the same rules.
  qvxlator_Translator* byDefault = qvxlator_defaultCreate("qvxlator_default", "{}", &created.value);
  StatusHolder direct;
  EXPECT_EQ(staticDesc(byDefault, kCode, 0, direct), "<null>");
  EXPECT_EQ(direct.value.code, -52006);
  // Each report must contain the absent path, the variable name, the value name and the last part
  // of the key, and must contain no Lua traceback and none of the Windows registry call names.
  for (const std::string& text : {cause, std::string(direct.json())}) {
    for (const std::string& named :
         {absent, std::string("QV_REGISTRY_FILE"), std::string("QVSHAREDDIR"), std::string("Installer")}) {
      EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
    }
    for (const char* hidden : {"traceback", "RegOpenKeyEx", "RegQueryValue"})
      EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in " << text;
  }

  StatusHolder rendered;
  // The default translator's failure JSON is fed back in as an error to describe; the scripted
  // translator still renders its registry terms, because their labels are built in and don't need
  // the missing text files.
  TextHolder report(
      lua()->getDynamicDesc(lua(), direct.json(), 0, "json1", &qvtest::allocText, &calls_, &rendered.value));
  ASSERT_NE(report.get(), nullptr) << rendered.json();
  const std::string dynamic = report.get();
  for (const char* key : {R"x("key":"Registry File (QV_REGISTRY_FILE)")x", R"("key":"Registry Key")",
                          R"("key":"Registry Value")"})
    EXPECT_NE(dynamic.find(key), std::string::npos) << key << " in " << dynamic;
}

TEST_F(Descriptions, DefaultTranslator) {
  // Adds a lowercase "errors" folder beside the fixture's "Errors"; the cases below show that the
  // exact spelling is the one searched.
  folder_.write("shared/errors/English/x.txt", errorFile(kCode, "Default English."));
  StatusHolder created;
  qvxlator_LocalEntry* entry = qvxlator_findLocal("qvxlator_default");
  ASSERT_NE(entry, nullptr);
  // The default translator is reached through the local table by name, not through the exported
  // entry point.
  qvxlator_Translator* translator = entry->create(entry->name, entry->registrationInfo, &created.value);
  ASSERT_NE(translator, nullptr);
  // It reports a struct size of 32 and has no dynamic description, so a caller must test
  // getDynamicDesc before calling it.
  EXPECT_EQ(translator->structSize, 32u);
  EXPECT_EQ(translator->getDynamicDesc, nullptr);

  struct Case {
    int32_t code;
    uint32_t language;
    const char* utf8;
  };
  // "Errors" exists in two spellings here; the exact one, "errors", wins.
  const Case cases[] = {
      {kCode, 0, "Default English."},
      {kCode, 3, "Default English."},  // no Japanese folder under "errors": English
  };
  for (const Case& c : cases) {
    StatusHolder status;
    EXPECT_EQ(staticDesc(translator, c.code, c.language, status), c.utf8) << status.json();
  }

  StatusHolder notFound;
  // For the language argument 0x205, the expected debug object records "lang" as 0 and "ade" as 2,
  // alongside the code that wasn't found.
  EXPECT_EQ(staticDesc(translator, -201, 0x205, notFound), "<null>");
  EXPECT_EQ(notFound.value.code, -52006);
  EXPECT_EQ(member(notFound.value, "line"), "95");
  EXPECT_EQ(member(notFound.value, "qvxlator_debug"),
            "{\"qvxlator_defaultTranslator\":\"couldn't find description for code\",\"code\":-201,\"lang\":0,"
            "\"ade\":2}");

  // With the only English folder under "errors" gone, Japanese has nothing to fall back to, and
  // the failure names the folder open that failed.
  std::filesystem::remove_all(folder_.path() / "shared/errors/English");
  StatusHolder noEnglish;
  EXPECT_EQ(staticDesc(translator, kCode, 3, noEnglish), "<null>");
  EXPECT_EQ(noEnglish.value.code, -52006);
  EXPECT_NE(member(noEnglish.value, "qvxlator_debug").find("open dir failed"), std::string::npos);

  // Compared with the count taken just before, because the earlier lookups in this test allocated
  // texts.
  const int before = calls_;
  StatusHolder failed;
  qverr_setCode(&failed.value, -5);
  EXPECT_EQ(staticDesc(translator, kCode, 0, failed), "<null>");
  EXPECT_EQ(calls_, before);
  translator->destroy(translator);
}

TEST_F(Descriptions, DefaultTranslatorConvertsFromTheFoundLanguage) {
  // Renaming gives the default translator the per-language files in their code pages (CP932,
  // CP949, CP936); each must come back as the same UTF-8 text, so the conversion follows the
  // language whose file was found.
  std::filesystem::rename(folder_.path() / "shared/Errors", folder_.path() / "shared/errors");
  StatusHolder created;
  qvxlator_Translator* translator = qvxlator_defaultCreate("qvxlator_default", "{}", &created.value);
  const struct {
    uint32_t language;
    const char* utf8;
  } cases[] = {
      {3, "デバイスの準備ができていません。"},
      {4, "장치가 준비되지 않았습니다."},
      {5, "设备尚未就绪。"},
  };
  for (const auto& c : cases) {
    StatusHolder status;
    EXPECT_EQ(staticDesc(translator, kCode, c.language, status), c.utf8) << c.language;
    EXPECT_EQ(status.value.code, 0) << status.json();
  }
}

TEST_F(Descriptions, AttributeNamesAndValues) {
  const std::string usage = "{\"type\":\"usage\",\"usage\":\"kUsageTypeAttributeIdentifier\",\"value\":";
  struct Case {
    std::string orderedData;
    uint32_t language;
    std::string dynamic;
  };
  const std::string vertical =
      "\"value_type\":{\"type\":\"enum\",\"id\":1250003,\"value_type\":\"int32_t\"}}";
  // 1150087 is 0x118C87 and 1250003 is 0x1312D3, the identifiers whose English entries ScriptData
  // checks. An unknown identifier prints as eight hex digits: 1 gives 0x00000001 and -1 gives
  // 0xFFFFFFFF. 4294967297 is 2^32+1, so it gives 0x00000001. 5.0e15 is 0x11C37937E08000, and its
  // low 32 bits are 0x37E08000.
  const Case cases[] = {
      {usage + "1150087,\"value_type\":\"uint32_t\"}", 0,
       "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":\"Sample Clock Timebase Source\"}]"},
      {usage + "1,\"value_type\":\"uint32_t\"}", 0,
       "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":\"0x00000001\"}]"},
      // A malformed identifier beyond 32 bits shows its low 32 bits, in eight digits.
      {usage + "4294967297}", 0, "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":\"0x00000001\"}]"},
      {usage + "-1}", 0, "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":\"0xFFFFFFFF\"}]"},
      {usage + "5.0e15}", 0, "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":\"0x37E08000\"}]"},
      {usage + "[1150087,1250003]}", 0,
       "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":[\"Sample Clock Timebase Source\",\"Vertical "
       "Coupling\"]}]"},
      // French: the French term, the English attribute table.
      {usage + "1150087}", 1,
       "[{\"type\":\"usage\",\"key\":\"Attribut\",\"value\":\"Sample Clock Timebase Source\"}]"},
      {usage + "1150087}", 9,
       "[{\"type\":\"usage\",\"key\":\"Attribute\",\"value\":\"Sample Clock Timebase Source\"}]"},
      {"{\"type\":\"usage\",\"usage\":\"kUsageTypeValue\",\"value\":2," + vertical, 0,
       "[{\"type\":\"usage\",\"key\":\"Value\",\"value\":\"Ground\"}]"},
      {"{\"type\":\"usage\",\"usage\":\"kUsageTypeValue\",\"value\":[2,7]," + vertical, 0,
       "[{\"type\":\"usage\",\"key\":\"Value\",\"value\":[\"Ground\",\"7\"]}]"},
      {"{\"type\":\"usage\",\"usage\":\"kUsageTypeMaxValue\",\"value\":0.5,\"value_type\":\"float\"}", 0,
       "[{\"type\":\"usage\",\"key\":\"Maximum Value\",\"value\":\"0.5\"}]"},
      {"{\"type\":\"usage\",\"usage\":\"kUsageTypeNoSuchTerm\",\"value\":true,\"value_type\":{\"type\":\"x\"}"
       "}",
       0, "[{\"type\":\"usage\",\"key\":\"kUsageTypeNoSuchTerm\"}]"},
      {"{\"type\":\"comment\",\"comment\":\"c\"},\"bare\",{\"type\":\"elaboration\",\"usage\":"
       "\"kAuxTermError\"},"
       "{\"type\":\"header\",\"usage\":\"kAuxTermDetails\"},{\"type\":\"empty\"}",
       2,
       "[{\"type\":\"elaboration\",\"value\":\"Fehler\"},{\"type\":\"header\",\"value\":\"Details\"},{"
       "\"type\":\"empty\"}]"},
  };
  // Language 9, which fails a static lookup, falls back to English terms here without failing.
  for (const Case& c : cases) EXPECT_TRUE(sameJson(dynamicPart(c.orderedData, c.language), c.dynamic));
}

TEST_F(Descriptions, AsianTextsComeOutAsUtf8) {
  const std::string data =
      "{\"type\":\"usage\",\"usage\":\"kUsageTypeValue\",\"value\":2,\"value_type\":{\"type\":\"enum\","
      "\"id\":"
      "1250003,\"value_type\":\"int32_t\"}},{\"type\":\"usage\",\"usage\":"
      "\"kUsageTypeValMustBeLessThanOrEqualTo\","
      "\"value\":\"1\"}";
  // Japanese translates both the term and the enum value; Korean and Chinese translate the term
  // but keep the English enum name.
  const struct {
    uint32_t language;
    const char* expected;
  } cases[] = {
      {3,
       "[{\"type\":\"usage\",\"key\":\"値\",\"value\":\"グランド\"},{\"type\":\"usage\",\"key\":"
       "\"値は次の値以下にする"
       "必要があります\",\"value\":\"1\"}]"},
      {4,
       "[{\"type\":\"usage\",\"key\":\"값\",\"value\":\"Ground\"},{\"type\":\"usage\",\"key\":\"값은 다음 값 "
       "이하여야 합니다\",\"value\":\"1\"}]"},
      {5,
       "[{\"type\":\"usage\",\"key\":\"值\",\"value\":\"Ground\"},{\"type\":\"usage\",\"key\":"
       "\"值必须小于或等于\","
       "\"value\":\"1\"}]"},
  };
  for (const auto& c : cases) {
    const std::string dynamic = dynamicPart(data, c.language);
    EXPECT_TRUE(isUtf8(dynamic)) << c.language;
    EXPECT_TRUE(sameJson(dynamic, c.expected)) << c.language;
  }
}

TEST_F(Descriptions, DebugList) {
  StatusHolder status;
  // The translator consumes "file" and translator_info; whatever else is in the input JSON, here
  // only "translator", comes back as one escaped string under rest_of_input_json, and an empty
  // ordered list gives an empty "dynamic" object.
  const std::string text = dynamicDesc("", 0, status);
  // No "component" and no "line" in the input; "translator" stays in the rest.
  EXPECT_TRUE(sameJson(text,
                       "{\"dynamic\":{},\"debug\":[{\"type\":\"usage\",\"key\":\"File\",\"value\":\"f\"},"
                       "{\"type\":\"usage\",\"key\":\"rest_of_input_json\",\"value\":"
                       "\"{\\\"translator\\\":\\\"mxlator_qv7391API\\\"}\"}]}"));
}

TEST_F(Descriptions, MalformedUsagesFailTheDescription) {
  // The first entry has no "usage" name; the second gives an attribute identifier as a string.
  // Each fails the whole description with -52003 and no text, not with a partial list.
  for (const char* data :
       {"{\"type\":\"usage\",\"value\":1}",
        "{\"type\":\"usage\",\"usage\":\"kUsageTypeAttributeIdentifier\",\"value\":\"x\"}"}) {
    StatusHolder status;
    EXPECT_EQ(dynamicDesc(data, 0, status), "<null>");
    EXPECT_EQ(status.value.code, -52003) << data;
  }
}

TEST_F(Descriptions, OneTranslatorFromTwoThreads) {
  const std::string json =
      "{\"translator_info\":{\"ordered_data\":[{\"type\":\"usage\",\"usage\":"
      "\"kUsageTypeAttributeIdentifier\","
      "\"value\":1150087}]}}";
  qvxlator_Translator* translator = lua();
  // Each thread makes 40 calls and counts misses in its own int, so the two threads never write
  // the same counter. A null allocator context is passed because nothing here counts allocations.
  auto work = [&](int* failures) {
    for (int i = 0; i < 40; ++i) {
      StatusHolder status;
      TextHolder text(translator->getDynamicDesc(translator, json.c_str(), 0, "json1", &qvtest::allocText,
                                                 nullptr, &status.value));
      if (text.get() == nullptr ||
          std::string(text.get()).find("Sample Clock Timebase Source") == std::string::npos)
        ++*failures;
    }
  };
  int failures[2] = {0, 0};
  std::thread other(work, &failures[1]);
  work(&failures[0]);
  other.join();
  EXPECT_EQ(failures[0] + failures[1], 0);
}

}  // namespace
