/*
 * Serves registry-style string lookups from a text file whose path an environment variable may
 * override. readRegistryFile loads the file whole, and findValue scans it as sections headed by
 * the root key plus a key, holding name=value lines. reportNotFound turns each kind of absence
 * into -52006 with debug members and ordered usage terms. qvsysq_readRegistryString converts the
 * UTF-16 key and name to UTF-8, runs this chain and converts the value back; the UTF-8 variant
 * wraps it.
 */
#include "platform/Registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "platform/Utf8.h"
#include "platform/WideText.h"

namespace {

constexpr std::string_view kRootKey = "HKEY_LOCAL_MACHINE\\";
// A registry file is configuration text; anything larger is not one.
constexpr long kMaxRegistryFileSize = 16L * 1024 * 1024;

enum class Lookup { kFound, kNoKey, kNoValue };

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads the whole file; false with errno set when it cannot be read.
bool readRegistryFile(std::string& text) {
  // The path is looked up on each read, so a change to the variable applies to the next call.
  FILE* file = std::fopen(qvsysq_registryFile(), "rb");
  if (file == nullptr) return false;
  // A folder opens for reading on Linux; its size is not a file's.
  struct stat info {};
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  if (size < 0 || size > kMaxRegistryFileSize) {
    std::fclose(file);
    // A failed seek or tell reports EIO and an oversized file EFBIG; the caller reads errno right
    // after.
    errno = size < 0 ? EIO : EFBIG;
    return false;
  }
  std::rewind(file);
  text.resize(static_cast<size_t>(size));
  ok = std::fread(text.data(), 1, text.size(), file) == text.size();
  std::fclose(file);
  if (!ok) errno = EIO;
  return ok;
}

// Lines are split on LF with a trailing CR removed; blank lines and lines whose first non-blank is
// ';' or '#' are skipped.
Lookup findValue(std::string_view text, std::string_view key, std::string_view name, std::string& value) {
  bool keyFound = false;
  bool inKey = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trimBlanks(line);
    if (content.empty() || content.front() == ';' || content.front() == '#') continue;
    if (content.front() == '[') {
      const size_t close = content.rfind(']');
      std::string_view section =
          trimBlanks(content.substr(1, close == 0 ? std::string_view::npos : close - 1));
      // A heading matches only when it starts with the root key, case ignored, and the rest equals
      // key: for key SOFTWARE\X, "[hkey_local_machine\software\x]" matches, while the root key
      // alone never does.
      inKey = section.size() > kRootKey.size() &&
              qvsstutf8_compareNoCase(section.substr(0, kRootKey.size()), kRootKey) == 0 &&
              qvsstutf8_compareNoCase(section.substr(kRootKey.size()), key) == 0;
      // keyFound stays true once any matching heading was seen, so a later section of another key
      // does not turn a missing value into a missing key; several sections with the same key are
      // all searched.
      keyFound = keyFound || inKey;
      continue;
    }
    const size_t equals = content.find('=');
    if (!inKey || equals == std::string_view::npos) continue;
    if (qvsstutf8_compareNoCase(trimBlanks(content.substr(0, equals)), name) != 0) continue;
    // The value starts after the first '=' of the raw line; leading blanks are dropped but
    // trailing ones kept, so "Dir = /opt/x " yields "/opt/x ".
    std::string_view raw = line.substr(line.find('=') + 1);
    while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) raw.remove_prefix(1);
    value.assign(raw);
    // The first matching name line wins; later duplicates are never read.
    return Lookup::kFound;
  }
  return keyFound ? Lookup::kNoValue : Lookup::kNoKey;
}

// What a reader finds missing, with the sentence that says so.
struct Missing {
  const char* desc;
  const char* term;
  // Set for the one case whose errno is a system reason worth showing as kUsageTypeReason.
  bool systemReason = false;
};
constexpr Missing kNoFile = {"registry file not found", "kRegistryFileMissing"};
constexpr Missing kUnreadableFile = {"registry file cannot be read", "kRegistryFileUnreadable", true};
constexpr Missing kNoKey = {"registry key not found", "kRegistryKeyMissing"};
constexpr Missing kNoValue = {"registry value not found", "kRegistryValueMissing"};

// Names what is missing where a reader looks: which of the file, the key or the value, the file
// with the variable that chooses it (and the system's reason when it exists but cannot be read),
// the key as the file's section heading, and the value.
void reportNotFound(qverr::Status& status, const char* file, int32_t line, int errnoValue,
                    const Missing& missing, std::string_view key, std::string_view valueName) {
  qverr_JsonCursor cursor = qvapal_storeError(status, -52006, "qvapalerr_resourceNotFound", file, line);
  qvapal_addErrnoDetail(cursor, errnoValue);
  // When the code was not stored the cursor is null, and the debug and usage members are skipped.
  if (!cursor) return;
  qverr_JsonCursor debug = cursor.beginObject("qvsysq_debug");
  debug.addString("desc", missing.desc)
      .addString("registry_file", qvsysq_registryFile())
      .addString("variable", qvsysq_kRegistryFileVariable);
  cursor = debug.stepOver();
  // The usage term names the key as it appears in a section heading, root prefix included.
  std::string section(kRootKey);
  section.append(key);
  qverr_JsonCursor terms = qverr_openOrderedData(status, qvapal_libraryTranslator());
  terms.addElaborationTerm(missing.term).addStringUsage("kUsageTypeRegistryFile", qvsysq_registryFile());
  if (missing.systemReason) terms.addStringUsage("kUsageTypeReason", std::strerror(errnoValue));
  terms.addStringUsage("kUsageTypeRegistryKey", section).addStringUsage("kUsageTypeRegistryValue", valueName);
}

}  // namespace

const char* qvsysq_registryFile() {
  const char* path = std::getenv(qvsysq_kRegistryFileVariable);
  // An empty variable counts as unset.
  return path != nullptr && path[0] != '\0' ? path : qvsysq_kDefaultRegistryFile;
}

void qvsysq_readRegistryString(std::u16string_view key, std::u16string_view valueName, uint32_t viewFlags,
                               qvhtl::WideString& out, qverr::Status& status) {
  if (status.code < 0) return;
  qvhtl::String keyUtf8;
  qvhtl::String nameUtf8;
  qvsstutf8_wideToUtf8(key, keyUtf8, status);
  qvsstutf8_wideToUtf8(valueName, nameUtf8, status);
  if (status.code < 0) return;
  try {
    std::string text;
    if (!readRegistryFile(text)) {
      // errno is copied at once, since the calls that build the report could change it.
      const int error = errno;
      reportNotFound(status, "qvsysq/windowsRegistry", 91, error, error == ENOENT ? kNoFile : kUnreadableFile,
                     keyUtf8.view(), nameUtf8.view());
      return;
    }
    std::string value;
    switch (findValue(text, keyUtf8.view(), nameUtf8.view(), value)) {
      case Lookup::kNoKey:
        // A missing key and a missing value both report ENOENT but carry different location
        // members.
        reportNotFound(status, "qvsysq/windowsRegistry", 91, ENOENT, kNoKey, keyUtf8.view(), nameUtf8.view());
        return;
      case Lookup::kNoValue:
        reportNotFound(status, "qvsysq/stdpath", 77, ENOENT, kNoValue, keyUtf8.view(), nameUtf8.view());
        return;
      case Lookup::kFound:
        break;
    }
    qvsstutf8_utf8ToWide(value, out, status);
    // The value gets a trailing zero unit, which the trim in readSharedDir later removes.
    out.pushBack(u'\0', status);
  } catch (const std::bad_alloc&) {
    qvhtl_reportMemoryFull(status);
  }
}

void qvsysq_readRegistryStringUtf8(std::string_view key, std::string_view valueName, qvhtl::ByteVector& out,
                                   qverr::Status& status) {
  if (status.code < 0) return;
  qvhtl::WideString wideKey;
  qvhtl::WideString wideName;
  qvhtl::WideString value;
  qvsstutf8_utf8ToWide(key, wideKey, status);
  qvsstutf8_utf8ToWide(valueName, wideName, status);
  qvsysq_readRegistryString(wideKey.view(), wideName.view(), qvsysq_k32BitView, value, status);
  if (status.code < 0) return;
  // out is cleared only after a successful read, so a failure leaves its earlier content in place.
  out.clear();
  qvsstutf8_wideToUtf8Append(value.view(), out, status);
}
