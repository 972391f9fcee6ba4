// Driver-setup parsing with validation on and off, the tag lookups and typed readers, the
// DriverSetup part and its Language entry, and the decimal parsers. A found value is a piece of
// the input, the language and remainder stay within their 16 and 512 characters, and a number
// read back prints as its digits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "errors/Status.h"
#include "qvslid/utilities/DriverSetupParser.h"
#include "qvslid/utilities/parserStringUtils.h"

namespace {

// The status for a malformed option value; parseSetup may also end with -52000, and the number
// parsers and parseBoolean may fail only with this one.
constexpr int32_t kBadOptionValue = static_cast<int32_t>(0xBFFA004C);

void require(bool ok) {
  if (!ok) std::abort();
}

bool isPieceOf(std::string_view piece, std::string_view text) {
  return text.find(piece) != std::string_view::npos;
}

// The digits without their leading zeros ("0" for zeros only).
std::string canonical(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// Runs each typed reader on one tag, each with its own status so that one failure does not carry
// into the next; the shared found flag is overwritten by every call.
void readTyped(qvslid::DriverSetupParser& parser, const char* tag) {
  qverr::OwnedStatus status;
  bool found = false;
  int64_t i64 = 0;
  parser.getInt64Value(tag, i64, found, status.status);
  // On failure the reader must leave its output at the 0 it started with.
  require(status.status.code >= 0 || i64 == 0);
  qverr::OwnedStatus s2;
  uint64_t u64 = 0;
  parser.getUInt64Value(tag, u64, found, s2.status);
  require(s2.status.code >= 0 || u64 == 0);
  qverr::OwnedStatus s3;
  int32_t scope = 0;
  parser.getProcessScope(tag, scope, found, s3.status);
  // The scope must stay in 0..2 whatever the status says.
  require(scope >= 0 && scope <= 2);
  qverr::OwnedStatus s4;
  char buffer[8];
  const int32_t n = parser.getStringValue(tag, buffer, sizeof(buffer), found, s4.status);
  // The returned count is never negative; when it is below the 8-byte buffer and the tag was
  // found, the buffer must hold exactly that many characters before its terminator. A longer count
  // means the text was cut, and the buffer is not checked.
  require(n >= 0 && (n >= static_cast<int32_t>(sizeof(buffer)) || !found ||
                     std::strlen(buffer) == static_cast<size_t>(n)));
}

// Takes the whole input past the flag byte, bytes after a NUL included, so the parsers see
// embedded zeros as well.
void checkNumbers(std::string_view text) {
  qverr::OwnedStatus s1;
  const uint64_t u64 = qvslid::parseUInt64(text, s1.status);
  if (s1.status.code == 0) {
    // A success must mean plain digits: "007" gives 7, and both to_string and canonical give "7".
    // A sign, a space or any other byte that parses would abort here.
    require(std::to_string(u64) == canonical(text));
  } else {
    require(s1.status.code == kBadOptionValue && u64 == 0);
  }
  qverr::OwnedStatus s2;
  const int64_t i64 = qvslid::parseInt64(text, s2.status);
  if (s2.status.code == 0) {
    const bool negative = !text.empty() && text[0] == '-';
    // "-0" and "-000" reduce to the digits "0", and the expected text then has no sign because
    // to_string(0) is "0".
    const std::string digits = canonical(negative ? text.substr(1) : text);
    require(std::to_string(i64) == ((negative && digits != "0") ? "-" + digits : digits));
  } else {
    require(s2.status.code == kBadOptionValue && i64 == 0);
  }
  qverr::OwnedStatus s3;
  // The 32-bit parsers are checked only for their range, not for their status.
  require(qvslid::parseUInt32(text, s3.status) <= UINT32_MAX);
  qverr::OwnedStatus s4;
  const int64_t i32 = qvslid::parseInt32(text, s4.status);
  require(i32 >= INT32_MIN && i32 <= INT32_MAX);
  qverr::OwnedStatus s5;
  qvslid::parseBoolean(text, s5.status);
  require(s5.status.code == 0 || s5.status.code == kBadOptionValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is needed for the validation flag.
  if (size == 0) return 0;
  // Only the lowest bit of the first byte turns validation on.
  const bool validate = (data[0] & 1) != 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char* text = input.c_str();  // the setup and option strings end at a NUL
  const std::string_view setup(text);

  qvslid::DriverSetupParser parser;
  qverr::OwnedStatus status;
  parser.addTag("QVBitfile", status.status);
  parser.addTag("Bitfile", status.status);
  parser.parseSetup(text, validate, status.status);
  require(status.status.code == 0 || status.status.code == kBadOptionValue || status.status.code == -52000);
  if (status.status.code == 0) {
    // The name before the first colon, trimmed, so that one lookup uses a tag the setup itself
    // wrote; "QVBITFILE" is the added tag in another case.
    const std::string first(qvslid::trimmedView(setup.substr(0, setup.find(':'))));
    for (const char* tag : {"Bitfile", "QVBITFILE", first.c_str()}) {
      qverr::OwnedStatus lookup;
      qvhtl::String value;
      // A found value must be a piece of the text up to the first NUL.
      if (parser.getTagValue(tag, value, lookup.status)) require(isPieceOf(value.view(), setup));
      readTyped(parser, tag);
    }
  }

  qverr::OwnedStatus partStatus;
  qvhtl::String part;
  // Runs whatever parseSetup returned.
  parser.extractDriverSetup(text, part, partStatus.status);
  require(isPieceOf(part.view(), setup));

  // Exact sizes, so that a write beyond them is caught.
  auto* language = static_cast<char*>(std::malloc(qvslid::DriverSetupParser::kLanguageSize));
  auto* remainder = static_cast<char*>(std::malloc(qvslid::DriverSetupParser::kRemainderSize));
  qverr::OwnedStatus languageStatus;
  // The status is not checked, but both outputs must end within their buffers whether the
  // extraction succeeds or fails.
  parser.extractLanguage(text, language, remainder, languageStatus.status);
  require(std::strlen(language) < qvslid::DriverSetupParser::kLanguageSize && isPieceOf(language, setup));
  require(std::strlen(remainder) < qvslid::DriverSetupParser::kRemainderSize);
  std::free(language);
  std::free(remainder);

  // Passes input rather than setup, so the digits may run past a NUL.
  checkNumbers(input);
  return 0;
}
