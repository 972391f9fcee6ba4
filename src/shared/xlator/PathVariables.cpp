/*
 * Resolves named path variables and expands them inside paths. A name listed in kBuiltIns is
 * answered by its folder provider, and the answer is cached in the parallel kept array under
 * keptLock. Any other name is read as a registry string under the plugins key followed by the
 * translator name. qvxlatormgr_expandPath turns backslashes into slashes, then repeatedly cuts out
 * "$name" up to the next '/' and splices in the looked-up value. qvxlator_resetPathVariables
 * empties the cache, so the next lookup calls the providers again.
 */
#include "xlator/PathVariables.h"

#include <mutex>
#include <string>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/Folders.h"
#include "platform/PlatformError.h"
#include "platform/Registry.h"
#include "platform/TestControl.h"

namespace {

struct BuiltIn {
  std::string_view name;
  void (*provide)(qvhtl::String&, qverr::Status&);
};

constexpr BuiltIn kBuiltIns[] = {
    {"_qvShared32Dir", &qvsysq_sharedDir32},
    {"_qvSharedDir", &qvsysq_sharedDir},
    {"_commonAppDataDir", &qvsysq_commonAppDataDir},
    {"_tempDir", &qvsysq_tempDir},
};

// The built-in values, each read once and kept for the life of the process. A failed read keeps
// nothing, so the next use reports it again instead of answering an empty folder.
struct Kept {
  qvhtl::String value;
  bool filled = false;
};
std::mutex keptLock;
// Indexed like kBuiltIns: kept[i] caches the value of kBuiltIns[i].
Kept kept[std::size(kBuiltIns)];

// Ends in a backslash so the translator name can be appended directly to form the key.
constexpr std::string_view kPluginsKey = "SOFTWARE\\Quillon Vector\\QV-Xlator\\plugins\\";

void reportPathInvalid(qverr::Status& status, std::string_view path) {
  qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_invalidParameter,
                                              "qvapalerr_invalidParameter", "qvxlatormgr/qvxlatormgr", 75);
  qvapal_addDebugObject(cursor, "qvxlator_debug", "qvxlatordll", "plugin dll path invalid", "dllPath", path);
}

}  // namespace

void qvxlator_lookupVariable(std::string_view translatorName, std::string_view variableName,
                             qvhtl::String& out, qverr::Status& status) {
  out.clear();
  // The output is cleared even when an earlier error stops the lookup, so a failed lookup always
  // yields empty text.
  if (status.code < 0) return;
  for (size_t i = 0; i < std::size(kBuiltIns); ++i) {
    if (kBuiltIns[i].name != variableName) continue;
    // The lock is held across the provider call, so concurrent first uses read the folder once.
    std::lock_guard<std::mutex> guard(keptLock);
    Kept& entry = kept[i];
    if (!entry.filled) {
      entry.value.clear();
      kBuiltIns[i].provide(entry.value, status);
      entry.filled = status.code >= 0;
    }
    if (entry.filled) out.assign(entry.value.view(), status);
    return;
  }
  qvhtl::String key;
  // Example: translator name T gives the key kPluginsKey followed by T; the variable name is the
  // value read under that key.
  key.assign(kPluginsKey, status);
  key.append(translatorName, status);
  qvhtl::ByteVector value;
  qvsysq_readRegistryStringUtf8(key.view(), variableName, value, status);
  std::string_view text = value.view();
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  out.assign(text, status);
}

void qvxlatormgr_expandPath(std::string_view translatorName, qvhtl::String& path, qverr::Status& status) {
  if (status.code < 0) return;
  // The path is rebuilt under its own status so that, after a failed lookup, the remaining
  // variables are still removed.
  qverr::Status work;
  qvhtl::String result;
  result.assign(path.view(), work);
  for (size_t i = 0; i < result.size(); ++i) {
    // Converted before the search, so "$x\\y" ends its name at the slash that was a backslash.
    if (result[i] == '\\') result.data()[i] = '/';
  }
  qvhtl::String value;
  size_t start = 0;
  while (work.code >= 0) {
    const size_t dollar = result.find('$', start);
    if (dollar == qvhtl::String::npos) break;
    size_t end = result.find('/', dollar + 1);
    // With no '/' after it, the name runs to the end of the path. The invalid path goes into the
    // caller's status, but the variable is still replaced.
    if (end == qvhtl::String::npos) {
      reportPathInvalid(status, result.view());
      end = result.size();
    }
    qvhtl::String name;
    name.assign(result.view().substr(dollar + 1, end - dollar - 1), work);
    // Errors land in `status`, not `work`. Once a lookup fails, each later lookup returns empty
    // output, so the remaining variables are cut out.
    qvxlator_lookupVariable(translatorName, name.view(), value, status);
    result.erase(dollar, end - dollar, work);
    result.insert(dollar, value.view(), work);
    // Continue after the inserted value: a value is never expanded again.
    start = dollar + value.size();
  }
  // Only a failure of the rebuilding itself abandons the work and leaves the caller's path
  // unchanged.
  if (work.code < 0) {
    qverr_moveStatus(&status, &work);
    qverr_freeStatus(&work);
    return;
  }
  path = std::move(result);
}

void qvxlator_resetPathVariables() {
  std::lock_guard<std::mutex> guard(keptLock);
  for (Kept& entry : kept) {
    entry.value.reset();
    entry.filled = false;
  }
}
