/*
 * Resolves the folders the stack uses and reads small text files, passing a qverr::Status through
 * every step so that each function does nothing once an earlier step failed. The shared
 * directories come from a value under a fixed installer key read through
 * qvsysq_readRegistryString, converted to UTF-8 and trimmed. The common data folder is a fixed
 * base plus a subfolder, and the temporary folder comes from TMPDIR. qvsysq_matchFolderCase
 * repairs letter case one path component at a time with stat and a directory scan.
 */
#include "platform/Folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "platform/WideText.h"

namespace {

constexpr std::u16string_view kInstallerKey = u"SOFTWARE\\Quillon Vector\\Common\\Installer";
constexpr int32_t kTextFileNotFound = static_cast<int32_t>(0xBFFA9171);

// The trim also drops the zero unit that qvsysq_readRegistryString appends to the value, and any
// trailing separator, so callers can append "/name" directly.
void readSharedDir(const char16_t* valueName, uint32_t view, qvhtl::String& out, qverr::Status& status) {
  if (status.code < 0) return;
  qvhtl::WideString value;
  qvsysq_readRegistryString(kInstallerKey, valueName, view, value, status);
  qvsstutf8_wideToUtf8(value.view(), out, status);
  out.trim(status);
}

bool exists(const std::string& path) {
  struct stat record;
  return ::stat(path.c_str(), &record) == 0;
}

// The first entry of `folder` (by name order) that matches `name` without regard to case.
// "." and ".." are never matched, nor a name that only decodes to one of them (the decoder lets
// overlong forms through): a path part must not climb out of its folder.
bool isDotEntry(std::string_view name) {
  return qvsstutf8_compareNoCase(name, ".") == 0 || qvsstutf8_compareNoCase(name, "..") == 0;
}

std::string findNoCase(const std::string& folder, std::string_view name) {
  if (isDotEntry(name)) return {};
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    // Ties among several case variants are broken by byte order, so "Opt" beats "opt" whatever
    // order readdir returns; an empty result means no match or a folder that could not be opened.
    if (qvsstutf8_compareNoCase(candidate, name) == 0 && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

void qvsysq_getFolderPath(int32_t folder, qvhtl::WideString& out, qverr::Status& status) {
  if (status.code < 0) return;
  // Only the common application-data identifier is handled; any other gets -52006 with an EINVAL
  // errno detail and leaves out untouched.
  if (folder != qvsysq_kCommonAppData) {
    qverr_JsonCursor cursor =
        qvapal_storeError(status, -52006, "qvapalerr_resourceNotFound", "qvsysq/stdpath", 114);
    qvapal_addErrnoDetail(cursor, EINVAL);
    qvapal_addDebugObject(cursor, "qvsysq_debug", "desc", "SHGetFolderPathW failed");
    return;
  }
  qvsstutf8_utf8ToWide("/var/lib", out, status);
}

void qvsysq_sharedDir32(qvhtl::String& out, qverr::Status& status) {
  readSharedDir(u"QVSHAREDDIR", qvsysq_k32BitView, out, status);
}

void qvsysq_sharedDir(qvhtl::String& out, qverr::Status& status) {
  readSharedDir(u"QVSHAREDDIR64", qvsysq_kDefaultView, out, status);
}

void qvsysq_commonAppDataDir(qvhtl::String& out, qverr::Status& status) {
  if (status.code < 0) return;
  qvhtl::WideString folder;
  qvsysq_getFolderPath(qvsysq_kCommonAppData, folder, status);
  qvsstutf8_wideToUtf8(folder.view(), out, status);
  out.append("/quillon-vector", status);
  out.trim(status);
}

void qvsysq_tempDir(qvhtl::String& out, qverr::Status& status) {
  if (status.code < 0) return;
  const char* tmp = std::getenv("TMPDIR");
  out.assign(tmp != nullptr ? tmp : "", status);
  // A TMPDIR made only of separators or white space trims to empty, e.g. "/" becomes "", and then
  // falls back to "/tmp".
  out.trim(status);
  // A temporary folder is never empty, whatever the environment says.
  if (out.empty()) out.assign("/tmp", status);
}

void qvsysq_readTextFile(std::string_view path, qvhtl::String& out, qverr::Status& status) {
  if (status.code < 0) return;
  out.clear();
  FILE* file = nullptr;
  try {
    // Building the terminated std::string may throw, so its allocation failure is turned into
    // -52000 here.
    file = std::fopen(std::string(path).c_str(), "rb");
  } catch (const std::bad_alloc&) {
    qvhtl_reportMemoryFull(status);
    return;
  }
  if (file == nullptr) {
    if (qverr_setCode(&status, kTextFileNotFound)) qverr_setJson(&status, "{}");
    return;
  }
  char chunk[4096];
  bool pendingCr = false;
  size_t n;
  while (status.code >= 0 && (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
    for (size_t i = 0; i < n && status.code >= 0; ++i) {
      // A CR is held back until the next byte is known, across chunk boundaries too: CR LF yields
      // LF alone and a lone CR is kept, so "a\r\nb\rc" reads as "a\nb\rc".
      if (pendingCr && chunk[i] != '\n') out.pushBack('\r', status);
      pendingCr = chunk[i] == '\r';
      if (!pendingCr) out.pushBack(chunk[i], status);
    }
  }
  // A CR as the very last byte has no successor and is kept.
  if (pendingCr) out.pushBack('\r', status);
  std::fclose(file);
}

std::string qvsysq_matchFolderCase(std::string_view path) {
  std::string whole(path);
  // A path that already exists, or an empty one, is returned exactly as given.
  if (whole.empty() || exists(whole)) return whole;
  std::string result;
  size_t start = 0;
  if (path.front() == '/') {
    result = "/";
    start = 1;
  }
  // The loop also visits the part after the last slash; empty parts from doubled or trailing
  // slashes are skipped, so "a//b/" comes back as "a/b" when it has to be rebuilt.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (!component.empty()) {
      std::string candidate = result;
      if (!candidate.empty() && candidate.back() != '/') candidate += '/';
      const std::string folder = candidate;
      candidate += component;
      if (!exists(candidate)) {
        // Only a component missing under its exact name is searched for; with no match it is kept
        // as written and later components are still tried beneath it.
        const std::string match = findNoCase(folder.empty() ? "." : folder, component);
        if (!match.empty()) candidate = folder + match;
      }
      result = candidate;
    }
    start = end + 1;
  }
  return result;
}

namespace qv7391API {

void readInstalledVersion(qvhtl::String& out, qverr::Status& status) {
  if (status.code < 0) return;
  qvhtl::String path;
  qvsysq_sharedDir32(path, status);
  path.append("/", status);
  path.append(kModuleInfoFolder, status);
  path.append("/version/qv7391.txt", status);
  qvsysq_readTextFile(path.view(), out, status);
}

}  // namespace qv7391API
