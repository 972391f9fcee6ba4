// The embedded dictionaries and attribute tables, read in a bare state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "CodePageText.h"
#include "xlator/LuaTranslator.h"

namespace {

// Usage names and fixed texts written anywhere in the driver stack's error descriptions.
const char* const kUsageTypes[] = {
    "kUsageTypeAffectedAttribute",
    "kUsageTypeAttributeId",
    "kUsageTypeAttributeIdentifier",
    "kUsageTypeChannelName",
    "kUsageTypeCoercedValue",
    "kUsageTypeConflictingAttr",
    "kUsageTypeConflictingProperty",
    "kUsageTypeDevice",
    "kUsageTypeFilePath",
    "kUsageTypeInvalidInput",
    "kUsageTypeInvalidValue",
    "kUsageTypeLibraryName",
    "kUsageTypeMaxNumRecsGivenRecSize",
    "kUsageTypeMaxSampsPerChanGivenNumRecs",
    "kUsageTypeMaxValue",
    "kUsageTypeMinValue",
    "kUsageTypeParameterName",
    "kUsageTypeReason",
    "kUsageTypeRegistryFile",
    "kUsageTypeRegistryKey",
    "kUsageTypeRegistryValue",
    "kUsageTypeSpecifiedTimeout",
    "kUsageTypeValMustBeGreaterThan",
    "kUsageTypeValMustBeLessThanOrEqualTo",
    "kUsageTypeValidValues",
    "kUsageTypeValue",
    "impexp_kUsageTypeAttributeConfigurationExpectedVersion",
    "impexp_kUsageTypeAttributeConfigurationModelNumber",
    "impexp_kUsageTypeAttributeConfigurationOldestCompatibleVersion",
    "impexp_kUsageTypeAttributeConfigurationSessionChannels",
    "impexp_kUsageTypeAttributeConfigurationVersion",
    "impexp_kUsageTypeExpectedModelNumber",
    "impexp_kUsageTypeExpectedSessionChannels",
    "impexp_kUsageTypeSchemaErrorPath",
    "impexp_kUsageTypeSchemaRuleViolation",
    "impexp_kUsageTypeSchemaViolationType",
    "kElaborationTextsNotFound",
    "kRegistryFileMissing",
    "kRegistryFileUnreadable",
    "kRegistryKeyMissing",
    "kRegistryValueMissing",
    "kBitfileModelEmpty",
    "kBitfileModelNotAFolderName",
};

struct Language {
  // The module suffix for a language, and the code page its embedded texts must decode from.
  const char* shortName;
  const char* codePage;
};
const Language kLanguages[] = {{"eng", "CP1252"}, {"fra", "CP1252"}, {"deu", "CP1252"},
                               {"jpn", "CP932"},  {"kor", "CP949"},  {"chs", "CP936"}};

// True when the whole text converts from the code page.
bool decodes(const std::string& text, const char* codePage) {
  // Only whether the conversion succeeds matters; the converted text is discarded.
  return qvtest::tryConvertText(text, codePage, "UTF-8").has_value();
}

class ScriptData : public ::testing::Test {
 protected:
  // Each test gets a fresh state with the standard libraries and the embedded scripts preloaded,
  // so require finds every module without files on disk. The ASSERT stops the test if preloading
  // fails.
  void SetUp() override {
    L_ = luaL_newstate();
    luaL_openlibs(L_);
    ASSERT_TRUE(qvxlatorlua_preloadScripts(L_));
  }
  void TearDown() override { lua_close(L_); }

  // Runs `code` with the module's table as `m`; returns its one string result or "<error ...>".
  std::string run(const char* module, const std::string& code) {
    // The chunk binds m to the required module, so code can call its functions directly.
    const std::string chunk = std::string("local m = require '") + module + "'\n" + code;
    // A load or runtime error comes back as "<error ...>"; callers recognise failures by the
    // leading '<'.
    if (luaL_loadstring(L_, chunk.c_str()) != 0 || lua_pcall(L_, 0, 1, 0) != 0) {
      std::string message = std::string("<error ") + lua_tostring(L_, -1) + ">";
      lua_pop(L_, 1);
      return message;
    }
    std::string result =
        lua_isstring(L_, -1) ? std::string(lua_tostring(L_, -1), lua_objlen(L_, -1)) : "<nil>";
    lua_pop(L_, 1);
    return result;
  }

  lua_State* L_ = nullptr;
};

TEST_F(ScriptData, EveryUsageTypeHasATermInEveryLanguage) {
  for (const Language& language : kLanguages) {
    // For each language, every usage name must give a non-empty term that decodes from that
    // language's code page. An unknown name must give nil, and the module must be the same table
    // as the global usageTypes_ of that language.
    const std::string module = std::string("commonTerms_") + language.shortName;
    for (const char* usage : kUsageTypes) {
      const std::string text = run(module.c_str(), std::string("return m.getString('") + usage + "')");
      EXPECT_FALSE(text.empty() || text[0] == '<') << module << " " << usage << ": " << text;
      EXPECT_TRUE(decodes(text, language.codePage)) << module << " " << usage;
    }
    EXPECT_EQ(run(module.c_str(), "return tostring(m.getString('kUsageTypeNoSuchThing'))"), "nil");
    EXPECT_EQ(run(module.c_str(), std::string("return tostring(m == usageTypes_") + language.shortName + ")"),
              "true");
  }
}

TEST_F(ScriptData, AttributeTables) {
  // Counts the listed identifiers a table knows, and how many of those have a non-empty enums
  // table, returning both as "n named".
  const char* count =
      "local n, named = 0, 0 for _, id in ipairs(ids) do local e = m.getAttribute(id) if e then n = n + 1 "
      "if next(e.enums) then named = named + 1 end end end return n .. ' ' .. named";
  // Every identifier of the driver is in both tables, with the same short names.
  const std::string ids =
      "local ids = {} for _, r in ipairs({{0x100000, 0x101000}, {0x10C000, 0x10D000}, {0x118000, 0x11A000}, "
      "{0x131000, 0x132000}}) do for i = r[1], r[2] do local id = string.format('%08X', i) "
      "if require('Tarvix_attributes_eng').getAttribute(id) then ids[#ids + 1] = id end end end\n";
  EXPECT_EQ(run("Tarvix_attributes_eng", ids + count), "329 15");
  EXPECT_EQ(run("Tarvix_attributes_jpn", ids + count), "329 15");
  EXPECT_EQ(run("Tarvix_attributes_jpn",
                ids + "for _, id in ipairs(ids) do if m.getAttribute(id).shortName ~= "
                      "require('Tarvix_attributes_eng').getAttribute(id).shortName then return id end end "
                      "return 'same'"),
            "same");
  EXPECT_EQ(run("Tarvix_attributes_eng", "return m.getAttribute('00118C87').shortName"),
            "Sample Clock Timebase Source");
  EXPECT_EQ(run("Tarvix_attributes_eng", "return m.getAttribute('001312DE').enums['1001']"),
            "AC Plus HF Reject");
  // The Japanese enum text must differ from the English one and decode from CP932.
  const std::string ground = run("Tarvix_attributes_jpn", "return m.getAttribute('001312D3').enums['2']");
  EXPECT_NE(ground, "Ground");
  EXPECT_TRUE(decodes(ground, "CP932"));
  // The default attribute table has no entry for the identifier the English table names.
  EXPECT_EQ(run("qvmxl_defaultAttrTable", "return tostring(m.getAttribute('00118C87'))"), "nil");
}

TEST_F(ScriptData, LanguageNames) {
  EXPECT_EQ(
      run("qvmxl_utilities",
          "local t = {} for _, s in ipairs({'eng', 'fra', 'deu', 'jpn', 'kor', 'chs', 'zzz', 'xyz'}) do "
          "t[#t + 1] = m.convertLangShortToLong(s) end return table.concat(t, ',')"),
      "English,French,German,Japanese,Korean,ChineseS,Zzzzzzz,Zzzzzzz");
}

// The scripts are embedded compiled: their functions keep the script's name and their line
// numbers, which error messages and tracebacks show.
TEST_F(ScriptData, ScriptsKeepTheirNamesAndLines) {
  const char* const kFunctions[][2] = {{"json", "decode"},
                                       {"qvmxl_utilities", "convertLangShortToLong"},
                                       {"commonTerms_jpn", "getString"},
                                       {"Tarvix_attributes_eng", "getAttribute"}};
  for (const auto& [module, function] : kFunctions) {
    const std::string where =
        run(module, std::string("local i = debug.getinfo(m.") + function +
                        ", 'SL') local lines = 0 for line in pairs(i.activelines) do "
                        "if line > i.linedefined then lines = lines + 1 end end "
                        "return i.short_src .. ' ' .. tostring(i.linedefined > 0 and lines > 0)");
    EXPECT_EQ(where, std::string("[string \"") + module + ".lua\"] true") << function;
  }
}

TEST_F(ScriptData, JsonModuleRaisesOnMalformedInput) {
  // Nulls inside an array survive a decode and encode round trip, and decode as the module's null
  // value.
  EXPECT_EQ(run("json", "return m.encode(m.decode('{\"a\":[1,2,null]}').a)"), "[1,2,null]");
  EXPECT_EQ(run("json", "return tostring(m.decode('[null]')[1] == m.null)"), "true");
  // Unclosed objects and arrays, trailing values and nil must all raise an error, which run turns
  // into "<error".
  for (const char* text : {"'{'", "'[1,'", "'1 2'", "nil"}) {
    const std::string result = run("json", std::string("return m.decode(") + text + ")");
    EXPECT_EQ(result.rfind("<error", 0), 0u) << text << ": " << result;
  }
}

}  // namespace
