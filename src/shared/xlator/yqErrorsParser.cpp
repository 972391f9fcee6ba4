/*
 * Finds the description text of a status code in XML-like explanation files. findInErrorsDir
 * searches the language subfolder and then the folder itself. findInDir reads a folder's entries
 * in sorted order and asks findInFile about each regular .txt or .err file until one yields text
 * or an error. findInFile checks the two header lines, then readEntries reads qverror blocks
 * through LineReader, copying only the wanted block, trimming its trailing line ends and decoding
 * its entities. Failures go into the Status with a debug object; when no entry matches, the output
 * stays empty without an error.
 */
#include "xlator/yqErrorsParser.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/Folders.h"
#include "platform/PlatformError.h"
#include "xlator/Languages.h"

namespace {

constexpr size_t kMaxFolderPath = 4094;
constexpr size_t kMaxEntryPath = 4092;
constexpr size_t kMaxEntryName = 256;

// Reads a file in pieces of at most 1023 bytes, each ending after a line feed when one comes
// first; a carriage return before a line feed is dropped, as in text mode.
class LineReader {
 public:
  // The file is not owned; the caller closes it.
  explicit LineReader(FILE* file) : file_(file) {}

  // Returns false only at end of file with nothing read. A line longer than the piece size arrives
  // as several pieces, and each piece is tested against the tags on its own. "\r\n" becomes "\n",
  // while a lone '\r' is kept.
  bool next() {
    length_ = 0;
    while (length_ < kPieceSize) {
      int c = std::getc(file_);
      if (c == EOF) break;
      if (c == '\r') {
        const int following = std::getc(file_);
        if (following == '\n') {
          c = '\n';
        } else if (following != EOF) {
          std::ungetc(following, file_);
        }
      }
      piece_[length_++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    // The terminator lets text() be parsed by readCode.
    piece_[length_] = '\0';
    return length_ > 0;
  }

  bool startsWith(std::string_view tag) const {
    // The tag is compared without regard to case and must fit within the piece.
    return length_ >= tag.size() && ::strncasecmp(piece_, tag.data(), tag.size()) == 0;
  }
  std::string_view piece() const { return {piece_, length_}; }
  const char* text() const { return piece_; }

 private:
  static constexpr size_t kPieceSize = 1023;
  FILE* file_;
  char piece_[kPieceSize + 1] = {};
  size_t length_ = 0;
};

// `line` is the location number stored in the error.
void reportParser(qverr::Status& status, int32_t line, std::string_view debug, const char* key = nullptr,
                  std::string_view value = {}) {
  qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_resourceNotFound,
                                              "qvapalerr_resourceNotFound", "qvxlator/yqErrorsParser", line);
  qvapal_addDebugObject(cursor, "qvxlator_debug", "debug", debug, key, value);
}

void reportUnreadableCode(qverr::Status& status, int32_t conversions) {
  qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_resourceNotFound,
                                              "qvapalerr_resourceNotFound", "qvxlator/yqErrorsParser", 175);
  if (!cursor) return;
  qverr_JsonCursor debug = cursor.beginObject("qvxlator_debug");
  debug.addString("debug", "Could not successfully read the status data!").addInt("sscanf", conversions);
}

void reportOpenDirFailed(qverr::Status& status, std::string_view folder, int errnoValue) {
  qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_resourceNotFound,
                                              "qvapalerr_resourceNotFound", "qvxlator/qvxlator_internal", 63);
  qvapal_addErrnoDetail(cursor, errnoValue);
  qvapal_addDebugObject(cursor, "qvxlator_debug", "debug", "open dir failed", "path", folder);
}

// "%i": decimal, 0x hexadecimal or leading-zero octal with an optional sign, read into 64 bits
// and cut to 32, so that codes written in hex above INT32_MAX read as the negative codes they
// are. Returns the conversion count as sscanf would (-1 when only blanks remain). A number that
// fits in no 32-bit form leaves `matches` false: cut down, it would answer for some other code.
int32_t readCode(const char* text, int32_t& code, bool& matches) {
  matches = false;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '\0') return -1;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 0);
  // No digits after the blanks: zero conversions.
  if (end == text) return 0;
  // Example: "0xFFFFFFFF" reads as 4294967295, which is within range, so it matches as code -1.
  // "4294967296" is above UINT32_MAX, so it converts but does not match.
  matches = errno != ERANGE && value >= INT32_MIN && value <= static_cast<long long>(UINT32_MAX);
  code = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
  return 1;
}

bool hasDescriptionExtension(std::string_view name) {
  // The extension is the text after the last dot, compared with case: "a.TXT" and a name without a
  // dot are both rejected.
  const size_t dot = name.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  return extension == "txt" || extension == "err";
}

// The files declare themselves XML, so a text writes the markup characters as the five predefined
// entities; the reader hands the characters back. '&' and ';' are never trail bytes of the code
// pages' double-byte characters, so the bytes can be decoded before the text is converted.
void decodeEntities(qvhtl::String& text) {
  // Decodes in place in one pass. The write index never passes the read index, and a decoded
  // character is not read again: "&amp;lt;" becomes "&lt;", not "<".
  struct Entity {
    std::string_view name;
    char character;
  };
  static constexpr Entity kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  char* data = text.data();
  // A string without a buffer has nothing to decode.
  if (data == nullptr) return;
  const std::string_view in(data, text.size());
  size_t written = 0;
  for (size_t read = 0; read < in.size();) {
    const Entity* found = nullptr;
    if (in[read] == '&') {
      for (const Entity& entity : kEntities) {
        if (in.substr(read, entity.name.size()) == entity.name) found = &entity;
      }
    }
    if (found != nullptr) {
      data[written++] = found->character;
      read += found->name.size();
    } else {
      data[written++] = in[read++];
    }
  }
  text.truncate(written);
}

// Stops at </qvdocument>, at end of file, or after copying the wanted block; copying only adds to
// `out`.
void readEntries(LineReader& reader, int32_t code, qvhtl::String& out, qverr::Status& status) {
  while (reader.next()) {
    if (reader.startsWith("</qvdocument>")) return;
    if (reader.startsWith("<qverror code=\"")) {
      int32_t entryCode = 0;
      bool matches = false;
      // The offset 15 skips `<qverror code="`, and readCode stops at the closing quote.
      const int32_t conversions = readCode(reader.text() + 15, entryCode, matches);
      if (conversions != 1) {
        reportUnreadableCode(status, conversions);
        return;
      }
      // A code that matched no 32-bit form is never the wanted one, so its block is only skipped.
      const bool wanted = matches && entryCode == code;
      for (;;) {
        if (!reader.next()) {
          reportParser(status, 207,
                       "Bad explanation file. Could not find the end of the status code definition !");
          return;
        }
        if (reader.startsWith("</qverror>")) break;
        // Whole pieces are copied, line feeds included, and the trailing ones are trimmed below.
        // Example: a block with the single line "Disk full\r\n" reads as "Disk full\n" and ends as
        // "Disk full".
        if (wanted) out.append(reader.piece(), status);
      }
      if (wanted) {
        const size_t last = out.findLastNotOf("\r\n");
        if (last != qvhtl::String::npos) out.truncate(last + 1);
        decodeEntities(out);
        return;
      }
    } else if (reader.startsWith("<qvcomment>")) {
      // Comment lines are skipped up to their closing tag or the end of the file.
      while (reader.next() && !reader.startsWith("</qvcomment>")) {
      }
    } else if (reader.piece().front() == '\0') {
      reportParser(status, 228, "Bad explanation file. Unidentified section heading !");
      return;
    }
  }
}

}  // namespace

void yqErrorsParser::findInFile(std::string_view path, int32_t code, qvhtl::String& out,
                                qverr::Status& status) {
  out.clear();
  if (status.code < 0) return;
  FILE* file = nullptr;
  try {
    // Building the terminated path may throw bad_alloc, which becomes a memory-full status.
    file = std::fopen(std::string(path).c_str(), "rb");
  } catch (const std::bad_alloc&) {
    qvhtl_reportMemoryFull(status);
    return;
  }
  // A folder opens for reading here but holds no text: it is no file, as elsewhere.
  struct stat record;
  if (file != nullptr && (::fstat(::fileno(file), &record) != 0 || !S_ISREG(record.st_mode))) {
    std::fclose(file);
    file = nullptr;
  }
  if (file == nullptr) {
    reportParser(status, 147, "Could not open status explanations file", "path", path);
    return;
  }
  LineReader reader(file);
  // The XML declaration and <qvdocument> must be the first two pieces; otherwise the file yields
  // no text and no error.
  if (reader.next() && reader.startsWith("<?xml version=\"1.0\"") && reader.next() &&
      reader.startsWith("<qvdocument>")) {
    readEntries(reader, code, out, status);
  }
  std::fclose(file);
  // A failed read leaves no partial description behind.
  if (status.code < 0) out.clear();
}

void yqErrorsParser::findInDir(std::string_view folder, int32_t code, qvhtl::String& out,
                               qverr::Status& status) {
  out.clear();
  if (status.code < 0) return;
  // An empty or over-long folder is reported as an open failure with ENOENT or ENAMETOOLONG
  // respectively.
  if (folder.empty() || folder.size() >= kMaxFolderPath) {
    reportOpenDirFailed(status, folder, folder.empty() ? ENOENT : ENAMETOOLONG);
    return;
  }
  std::vector<std::string> names;
  std::string base;
  try {
    base = qvsysq_matchFolderCase(folder);
    // `base` is used to open entries, while `folder` is used in messages and length checks.
    DIR* dir = ::opendir(base.c_str());
    if (dir == nullptr) {
      reportOpenDirFailed(status, folder, errno);
      return;
    }
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    // Names are sorted bytewise, so files are searched in a fixed order.
    std::sort(names.begin(), names.end());
  } catch (const std::bad_alloc&) {
    qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_memoryFull, "qvapalerr_memoryFull",
                                                "qvxlator/qvxlator_internal", 35);
    qvapal_addDebugObject(cursor, "qvxlator_debug", "qvxlator", "failed to allocate memory");
    return;
  }
  for (const std::string& name : names) {
    if (name.size() >= kMaxEntryName || folder.size() + 1 + name.size() > kMaxEntryPath) {
      qverr_JsonCursor cursor = qvapal_storeError(
          status, qvapalerr_resourceNotFound, "qvapalerr_resourceNotFound", "qvxlator/yqErrorsParser", 95);
      qvapal_addErrnoDetail(cursor, ENAMETOOLONG);
      qvapal_addDebugObject(cursor, "qvxlator_debug", "qvxlator", "get file info failed", "path", folder);
      return;
    }
    const std::string path = base + "/" + name;
    struct stat record;
    // Entries that are missing, not regular, or have another extension are skipped without error.
    if (::stat(path.c_str(), &record) != 0 || !S_ISREG(record.st_mode) || !hasDescriptionExtension(name))
      continue;
    findInFile(path, code, out, status);
    // The first file that yields text wins, and any error stops the search.
    if (status.code < 0 || !out.empty()) return;
  }
}

// Example: folder E with language folder L is searched first as "E/L", then as E. The plain folder
// is tried only when "E/L" gives no text and no error; a missing "E/L" reports an open failure and
// stops.
void yqErrorsParser::findInErrorsDir(std::string_view folder, int32_t code, int32_t language,
                                     qvhtl::String& out, qverr::Status& status) {
  out.clear();
  if (status.code < 0) return;
  const char* languageFolder = qvxlator_languageFolder(language, status);
  if (status.code < 0) return;
  qvhtl::String candidate;
  candidate.assign(folder, status);
  candidate.append("/", status);
  candidate.append(languageFolder, status);
  findInDir(candidate.view(), code, out, status);
  if (status.code < 0 || !out.empty()) return;
  findInDir(folder, code, out, status);
}
