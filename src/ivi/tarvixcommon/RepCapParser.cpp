#include "tarvixcommon/RepCapParser.h"

#include <string_view>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvmxlScopeElaborations/TextForms.h"
#include "qvslid/utilities/IviErrors.h"
#include "xlator/Languages.h"

namespace tarvixcommon {

namespace {

constexpr ViStatus kErrorAllocation = static_cast<ViStatus>(0xBFFF003C);
constexpr int32_t kMessageList = 3227;
constexpr int32_t kMessageUnknownName = 3224;
constexpr int32_t kMessageValidNames = 3225;
constexpr int32_t kMessageNameTwice = 3226;

ViInt32 channelCount(ViSession vi) {
  ViInt32 count = 0;
  Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrChannelCount, 0, &count);
  return count;
}

// "<message text> <argument>\n"; the user's argument is in the session's code page, as the line is.
void appendLine(ViSession vi, int32_t message, std::string_view argument, int32_t codePage,
                qvhtl::String& text, qverr::Status& result) {
  qvhtl::String line;
  qvmxlScopeElaborations::elaborate(vi, message, line, result);
  if (result.code < 0) return;
  text.append(line.view(), result);
  text.pushBack(' ', result);
  text.append(qvmxlScopeElaborations::shownText(argument, codePage), result);
  text.pushBack('\n', result);
}

}  // namespace

tRepCapParser::tRepCapParser(ViSession vi, const char* repCapName, int32_t count)
    : session_(vi), table_(vi, repCapName, count), grammar_(&table_) {}

ViStatus tRepCapParser::parse(const char* list) {
  qverr::OwnedStatus status;
  list_.assign(list != nullptr ? list : "", status.status);
  heldError_ = qvmxlScopeElaborations::ErrorMark(session_).heldError();
  table_.clearEngineRefusal();
  qvhtl::String expanded;
  grammar_.expandChannelList(list, true, expanded, status.status);
  grammar_.parse(static_cast<const qvhtl::String&>(expanded).data(), status.status);
  return report(status.status);
}

ViStatus tRepCapParser::report(const qverr::Status& status) { return status.code; }

tScopeChannelParser::tScopeChannelParser(ViSession vi) : tRepCapParser(vi, "Channel", channelCount(vi)) {}

ViStatus tScopeChannelParser::report(const qverr::Status& status) {
  if (status.code >= 0) return 0;
  qverr::OwnedStatus result;
  qvhtl::String text;
  qverr::OwnedStatus unknown;
  const int32_t codePage =
      qvxlator_languageCodePage(qvmxlScopeElaborations::sessionLanguage(session_), unknown.status);
  appendLine(session_, kMessageList, list_.view(), codePage, text, result.status);
  if (status.code == ivierrors::ERR_UNKNOWN_CHANNEL_NAME) {
    appendLine(session_, kMessageUnknownName, grammar_.errorText(), codePage, text, result.status);
    appendLine(session_, kMessageValidNames, table_.allNames(), codePage, text, result.status);
  } else if (status.code == ivierrors::ERR_DUPLICATE_CHANNEL_STRING) {
    appendLine(session_, kMessageNameTwice, grammar_.errorText(), codePage, text, result.status);
  }
  // The engine's own "bad name" description, recorded while it coerced, says less than these
  // lines: replace it rather than keep it, but never an error recorded before the parse.
  const ViBoolean overwrite = table_.engineRefusedName() && !heldError_ ? 1 : 0;
  if (result.status.code == qvapalerr_memoryFull) {
    Ivi_SetErrorInfo(session_, overwrite, kErrorAllocation, 0, nullptr);
    return kErrorAllocation;
  }
  if (result.status.code < 0) {
    // Texts out of reach (no shared folder) must not hide the refusal: it stands, and its
    // elaboration says why it has no lines.
    text.clear();
    qvmxlScopeElaborations::describeMissingTexts(session_, result.status, text);
  }
  Ivi_SetErrorInfo(session_, overwrite, status.code, 0, static_cast<const qvhtl::String&>(text).data());
  return status.code;
}

}  // namespace tarvixcommon
