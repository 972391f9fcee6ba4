/*
 * Tests the Lua translator through the exported factory, the Lua-specific create, the local list
 * and the getDynamicDesc entry. The factory matches names exactly, returns a qvxlator_Translator
 * whose function pointers the tests call, and reports failures as codes plus JSON members in a
 * qverr::Status, which member() reads back as raw JSON text. The DynamicDesc fixture creates one
 * translator per test and destroys it in TearDown. Its describe helper passes a counting caller
 * allocator, so each test can check how many result texts were allocated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "XlatorTestSupport.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "errors/Json.h"
#include "errors/Status.h"
#include "xlator/LuaTranslator.h"
#include "xlator/Translator.h"

// This is declared with C linkage so the test can call the exported symbol directly.
extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

using qvtest::StatusHolder;
using qvtest::TextHolder;

std::string member(const qverr::Status& status, const char* name) {
  const char* position = status.json != nullptr ? qverr_jsonFindMember(status.json, name) : nullptr;
  if (position == nullptr) return "<none>";
  const char* end = qverr_jsonParseValue(position, nullptr);
  return end != nullptr ? std::string(position, end) : "<bad>";
}

TEST(ExportedCreate, FindsTheLuaTranslatorByExactName) {
  StatusHolder status;
  qvxlator_Translator* translator =
      qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status.value);
  ASSERT_NE(translator, nullptr) << status.json();
  EXPECT_EQ(status.value.code, 0);
  // The translator record reports its own size, which must be 32, and must fill all three entry
  // points.
  EXPECT_EQ(translator->structSize, 32u);
  EXPECT_NE(translator->destroy, nullptr);
  EXPECT_NE(translator->getStaticDesc, nullptr);
  EXPECT_NE(translator->getDynamicDesc, nullptr);
  translator->destroy(translator);
}

TEST(ExportedCreate, UnknownNamesFail) {
  // The match is exact and case-sensitive: an uppercase copy, another translator's name, the empty
  // string and a one-character-short prefix are all refused.
  for (const char* name : {"MXLATOR_QV7391API", "qvxlator_default", "", "mxlator_qv7391AP"}) {
    StatusHolder status;
    EXPECT_EQ(qvxlator_exported_create(name, "{}", &status.value), nullptr) << name;
    EXPECT_EQ(status.value.code, -52005) << name;
    EXPECT_EQ(member(status.value, "error_constant"), "\"qvapalerr_invalidParameter\"");
    EXPECT_EQ(member(status.value, "file"), "\"qvxlator/exported\"");
    EXPECT_EQ(member(status.value, "line"), "45");
    // The debug object echoes both the requested name and the registration info given, here "{}".
    EXPECT_EQ(member(status.value, "qvxlator_debug"),
              std::string("{\"qvxlator_exported\":\"could not find xlator\",\"name\":\"") + name +
                  "\",\"registrationInfo\":\"{}\"}");
  }
}

TEST(ExportedCreate, StatusHoldingAnErrorIsLeftAlone) {
  StatusHolder status;
  // The error code -1 is set before the call, so create must return null and keep this code and
  // this JSON unchanged.
  qverr_setCode(&status.value, -1);
  qverr_setJson(&status.value, "{\"mine\":1}");
  EXPECT_EQ(qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status.value),
            nullptr);
  EXPECT_EQ(status.value.code, -1);
  EXPECT_STREQ(status.json(), "{\"mine\":1}");
}

TEST(LuaTranslatorCreate, RegistrationInformation) {
  struct Case {
    const char* info;
    int32_t code;
  };
  // Only complete JSON naming an existing module under qvxlatorlua_xlator succeeds. A
  // settings-only object, an unknown module, non-JSON, trailing text and null all fail in setupEnv
  // with -52003.
  const Case cases[] = {
      {"{\"qvxlatorlua_xlator\":\"mxlator\"}", 0},
      {"{\"qvxlatorlua_settings\":{\"driverName\":\"Tarvix\"}}", -52003},
      {"{\"qvxlatorlua_xlator\":\"noSuchModule\"}", -52003},
      {"not json", -52003},
      {"{\"qvxlatorlua_xlator\":\"mxlator\"} trailing", -52003},
      {nullptr, -52003},
  };
  for (const Case& c : cases) {
    StatusHolder status;
    qvxlator_Translator* translator = qvxlatorlua_create("mxlator_qv7391API", c.info, &status.value);
    EXPECT_EQ(status.value.code, c.code) << (c.info ? c.info : "null") << status.json();
    // A translator is returned exactly when the code stays 0.
    EXPECT_EQ(translator == nullptr, c.code != 0);
    if (c.code != 0) {
      EXPECT_EQ(member(status.value, "line"), "362");
      EXPECT_NE(member(status.value, "internal_error").find("\"api\":\"lua\""), std::string::npos);
      EXPECT_NE(member(status.value, "qvxlatorlua_debug").find("\"debug\":\"lua setupEnv failed\""),
                std::string::npos);
    }
    // This also runs for failed cases, with a null translator.
    qvxlatorlua_destroy(translator);
  }
}

TEST(LuaTranslatorCreate, FailedRecordAllocationIsReported) {
  // The hook makes the record allocation fail. It is reset right after the call, before any check,
  // so no later test inherits it.
  qvxlatorlua_setRecordAllocator([](size_t) -> void* { return nullptr; });
  StatusHolder status;
  qvxlator_Translator* translator =
      qvxlatorlua_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status.value);
  qvxlatorlua_setRecordAllocator(nullptr);
  EXPECT_EQ(translator, nullptr);
  EXPECT_EQ(status.value.code, -52000);
  EXPECT_EQ(member(status.value, "error_constant"), "\"qvapalerr_memoryFull\"");
}

TEST(LocalList, HoldsTheLuaTranslatorWithItsBuiltInInformation) {
  qvxlator_LocalEntry* entry = qvxlator_findLocal("mxlator_qv7391API");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->registrationInfo, qvxlator_kLuaRegistrationInfo);
  // The exported lookup's entry for this name must have no next entry.
  EXPECT_EQ(qvxlator_findExported("mxlator_qv7391API")->next, nullptr);
}

class DynamicDesc : public ::testing::Test {
 protected:
  void SetUp() override {
    translator_ =
        qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status_.value);
    ASSERT_NE(translator_, nullptr) << status_.json();
  }
  void TearDown() override {
    if (translator_ != nullptr) translator_->destroy(translator_);
  }
  // &calls_ is the allocator's context, so calls_ counts every text the translator asks the caller
  // to allocate; the TextHolder frees the result.
  TextHolder describe(const char* json, uint32_t language, const char* format, StatusHolder& status) {
    return TextHolder(translator_->getDynamicDesc(translator_, json, language, format, &qvtest::allocText,
                                                  &calls_, &status.value));
  }

  StatusHolder status_;
  qvxlator_Translator* translator_ = nullptr;
  int calls_ = 0;
};

TEST_F(DynamicDesc, UnsupportedFormatAnswersACode) {
  struct Case {
    int32_t before;
    int32_t after;
  };
  // The code is stored by the precedence rule: over success and warnings, never over an error.
  for (const Case& c : {Case{0, -52029}, Case{7, -52029}}) {
    StatusHolder status;
    status.value.code = c.before;
    EXPECT_EQ(describe("{}", 0, "json", status).get(), nullptr);
    EXPECT_EQ(status.value.code, c.after);
    EXPECT_EQ(member(status.value, "error_constant"), "\"(int32_t)lua_tointeger(L, -1)\"");
    EXPECT_EQ(member(status.value, "line"), "514");
    EXPECT_EQ(member(status.value, "qvxlatorlua_debug"), "{\"debug\":\"failed to get dynamic desc\"}");
  }
  StatusHolder failed;
  qverr_setCode(&failed.value, -3);
  EXPECT_EQ(describe("{}", 0, "json", failed).get(), nullptr);
  EXPECT_EQ(failed.value.code, -3);
  // With an earlier error (-3), the code is kept and the caller's allocator is never called.
  EXPECT_EQ(calls_, 0);
}

TEST_F(DynamicDesc, WithoutOrderedData) {
  StatusHolder status;
  TextHolder text =
      describe("{\"translator\":\"mxlator_qv7391API\",\"file\":\"a/b\",\"line\":7}", 0, "json1", status);
  ASSERT_NE(text.get(), nullptr) << status.json();
  EXPECT_EQ(calls_, 1);
  const std::string result = text.get();
  EXPECT_NE(result.find("\"dynamic\":{}"), std::string::npos) << result;
  EXPECT_NE(result.find("\"key\":\"rest_of_input_json\""), std::string::npos) << result;
  // The rest-of-input value is an escaped JSON string holding only the translator member, so file
  // and line are not part of it.
  EXPECT_NE(result.find("{\\\"translator\\\":\\\"mxlator_qv7391API\\\"}"), std::string::npos) << result;
  EXPECT_NE(result.find("\"value\":\"7\""), std::string::npos) << result;
}

// The result is kept under a registry key of its own: what a library or script keeps with luaL_ref
// (whose first reference is 1) survives a description.
TEST_F(DynamicDesc, ResultKeyLeavesReferencesAlone) {
  // The public translator pointer is treated as the Lua translator record, which gives the test
  // direct access to its Lua state.
  lua_State* L = reinterpret_cast<qvxlatorlua_Translator*>(translator_)->state;
  lua_pushstring(L, "kept");
  const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
  // A second round checks that a later description, which reuses the result key, still leaves the
  // reference alone.
  for (int round = 0; round < 2; ++round) {
    StatusHolder status;
    TextHolder text = describe("{\"file\":\"a/b\"}", 0, "json1", status);
    ASSERT_NE(text.get(), nullptr) << status.json();
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    EXPECT_STREQ(lua_tostring(L, -1), "kept") << "round " << round << ", reference " << reference;
    lua_pop(L, 1);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

// Scripts are compiled on their first require, once: creation compiles only what setting up needs,
// and a description compiles its language's terms, which then stay in place of their loader.
TEST_F(DynamicDesc, ScriptsAreCompiledOnFirstRequireOnly) {
  lua_State* L = reinterpret_cast<qvxlatorlua_Translator*>(translator_)->state;
  // A C function in package.preload is a loader not yet run, and a Lua function is a compiled
  // module. All three pushed values are popped before the kind is returned.
  auto preloaded = [&](const char* module) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_getfield(L, -1, module);
    const char* kind = lua_iscfunction(L, -1) ? "loader" : lua_isfunction(L, -1) ? "compiled" : "none";
    lua_pop(L, 3);
    return std::string(kind);
  };
  EXPECT_EQ(preloaded("qvxlatorlua"), "compiled");
  EXPECT_EQ(preloaded("commonTerms_kor"), "loader");
  StatusHolder status;
  // Language 4 is the one whose terms module is commonTerms_kor here; the deu module must stay
  // unloaded.
  TextHolder text = describe("{\"file\":\"a/b\"}", 4, "json1", status);
  ASSERT_NE(text.get(), nullptr) << status.json();
  EXPECT_EQ(preloaded("commonTerms_kor"), "compiled");
  EXPECT_EQ(preloaded("commonTerms_deu"), "loader");
}

TEST_F(DynamicDesc, ScriptFailuresAreReported) {
  // Both non-JSON text and a null pointer make the script fail inside the description call, not at
  // creation.
  for (const char* json : {static_cast<const char*>("not json"), static_cast<const char*>(nullptr)}) {
    StatusHolder status;
    EXPECT_EQ(describe(json, 0, "json1", status).get(), nullptr);
    EXPECT_EQ(status.value.code, -52003);
    EXPECT_EQ(member(status.value, "line"), "537");
    // The handler appended the traceback to the message.
    EXPECT_NE(member(status.value, "internal_error").find("stack traceback"), std::string::npos);
  }
  // A failed description never asks the caller to allocate a result.
  EXPECT_EQ(calls_, 0);
}

}  // namespace
