/*
 * Turns message numbers and attribute usages into localized text and records that text on an IVI
 * session. Message texts go through the library's shared session, with the plug-in's translator
 * named in the description. Term lines from appendTerms use a session made per call by
 * translateStatus. recordOrAddTo decides whether a new error replaces the session's record or is
 * merged into a record the failed step left. The naming functions build such lines and pass them
 * on.
 */
#include "qvmxlScopeElaborations/Elaborations.h"

#include <Tarvix7391.h>

#include <string>
#include <string_view>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "qvmxl/Mxlate.h"
#include "qvmxl/SharedSession.h"
#include "qvxlator/Json1.h"
#include "qvxlator/LocalRegistry.h"
#include "tarvixcommon/SessionStrings.h"
#include "xlator/Languages.h"

namespace qvmxlScopeElaborations {

namespace {

constexpr uint32_t kElaborationFlags = qvmxl::kToCodePage | qvxlator::json1::kStatic;
// The dictionary's terms and a description's usage lines, which need no texts from the shared folder.
constexpr uint32_t kTermFlags = qvmxl::kToCodePage | qvxlator::json1::kDynamic;

void elaborateInLanguage(int32_t language, int32_t messageNumber, qvhtl::String& out, qverr::Status& result) {
  // The description names the plug-in's translator, which holds the text of each message number.
  qverr::OwnedStatus description;
  // Message 0 leaves the description with code 0, so mxlate returns with out untouched.
  if (messageNumber != 0) {
    qverr_storeError(description.status, messageNumber, "stringCode", "qvmxlScopeElaborations/elaborations",
                     41, qverr_libraryComponent());
    qverr_openOrderedData(description.status, qvmxl_kTranslatorName);
  }
  // kElaborationFlags carries kStatic, so mxlate's fallbacks go as far as the code-only
  // description.
  qvmxl::sharedSession().translate(description.status, static_cast<uint32_t>(language), kElaborationFlags,
                                   out, result);
}

// Appends the usage lines of `description` in the language, or nothing when they cannot be rendered.
void appendTerms(const qverr::Status& description, int32_t language, qvhtl::String& out) {
  qverr::OwnedStatus result;
  qvhtl::String text;
  qvmxl::translateStatus(description, static_cast<uint32_t>(language), kTermFlags, text, result.status);
  // A failed render is dropped whole, since its text would end in JSON. A newline goes in only
  // between lines.
  if (result.status.code < 0 || text.empty()) return;
  qverr::OwnedStatus push;
  if (!out.empty()) out.pushBack('\n', push.status);
  out.append(text.view(), push.status);
}

}  // namespace

int32_t sessionLanguage(ViSession vi) {
  ViInt32 language = 0;
  // Asked first, since a refused read would stay the session's error.
  if (Ivi_AttributeIsAvailable(vi, nullptr, TARVIX_ATTR_LANGUAGE_INDEX) != 1) return 0;
  if (Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_LANGUAGE_INDEX, 0, &language) < 0) return 0;
  // Any index below 0, or at least qvxlator_kLanguageCount, falls back to 0.
  return language >= 0 && language < qvxlator_kLanguageCount ? language : 0;
}

void elaborate(ViSession vi, int32_t messageNumber, qvhtl::String& out, qverr::Status& result) {
  elaborateInLanguage(sessionLanguage(vi), messageNumber, out, result);
}

namespace {

// The message's text, or an empty one when it cannot be made.
std::string messageText(ViSession vi, int32_t messageNumber) {
  qverr::OwnedStatus result;
  qvhtl::String text;
  elaborate(vi, messageNumber, text, result.status);
  // A failed translation gives an empty string rather than text ending in JSON.
  return result.status.code < 0 || text.data() == nullptr ? std::string() : std::string(text.view());
}

}  // namespace

ViStatus setErrorWithElaboration(ViSession vi, const void*, ViStatus primaryError, ViStatus secondaryError,
                                 int32_t messageNumber) {
  return Ivi_SetErrorInfo(vi, 0, primaryError, secondaryError, messageText(vi, messageNumber).c_str());
}

ViStatus setErrorWithElaboration(const ErrorMark& since, ViStatus primaryError, ViStatus secondaryError,
                                 int32_t messageNumber) {
  return recordOrAddTo(since, primaryError, secondaryError,
                       messageText(since.session(), messageNumber).c_str());
}

ViStatus recordOrAddTo(const ErrorMark& since, ViStatus primaryError, ViStatus secondaryError,
                       const char* elaboration) {
  const ViSession vi = since.session();
  const std::string_view added = elaboration != nullptr ? elaboration : "";
  ViInt32 recorded = 0;
  // A fresh record is made unless all of these hold: the error is negative, none was held at the
  // mark, the primary attribute reads back, and it equals primaryError. Only then did the step
  // record this very error itself.
  if (primaryError >= 0 || since.heldError() ||
      Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrPrimaryError, 0, &recorded) < 0 ||
      recorded != primaryError) {
    return Ivi_SetErrorInfo(vi, 0, primaryError, secondaryError, elaboration);
  }
  ViInt32 secondary = 0;
  qvhtl::String earlier;
  if (Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrSecondaryError, 0, &secondary) < 0 ||
      tarvixcommon::getAttributeString(vi, nullptr, qvivi::kAttrErrorElaboration, earlier) < 0) {
    // When the existing record cannot be read, nothing is recorded and 0 is returned.
    return 0;
  }
  // The step's own secondary code wins; the given one fills in only for 0.
  if (secondary == 0) secondary = secondaryError;
  // A text the record holds already is not added again.
  std::string text(earlier.view());
  // Both sides are wrapped in newlines so that only a whole line matches. With earlier text "Bad
  // value", an added "Bad" is not found, and the result is "Bad", a newline, then "Bad value".
  const bool holds = ("\n" + text + "\n").find("\n" + std::string(added) + "\n") != std::string::npos;
  if (!added.empty() && !holds) text = text.empty() ? std::string(added) : std::string(added) + "\n" + text;
  // Overwrite 1 replaces the step's record with the merged text, the new line first.
  return Ivi_SetErrorInfo(vi, 1, primaryError, secondary, text.c_str());
}

void describeMissingTexts(ViSession vi, const qverr::Status& failure, qvhtl::String& out) {
  const int32_t language = sessionLanguage(vi);
  qverr::OwnedStatus sentence;
  // A nonzero code is needed, since mxlate gives nothing for code 0.
  if (qverr_storeError(sentence.status, 1, "1", "qvmxlScopeElaborations/elaborations", 58,
                       qverr_libraryComponent())) {
    qverr_JsonCursor entries = qverr_openOrderedData(sentence.status, qvmxl_kTranslatorName);
    if (entries) entries.addElaborationTerm("kElaborationTextsNotFound");
  }
  appendTerms(sentence.status, language, out);
  // The sentence comes first, then the failure's own terms, each on its own line.
  appendTerms(failure, language, out);
}

void nameAttribute(ViSession vi, ViAttr id, qvhtl::String& out) {
  qverr::OwnedStatus description;
  if (qverr_storeError(description.status, 1, "1", "qvmxlScopeElaborations/elaborations", 75,
                       qverr_libraryComponent())) {
    qverr_JsonCursor entries = qverr_openOrderedData(description.status, qvmxl_kTranslatorName);
    if (entries) entries.addUInt32Usage("kUsageTypeAttributeIdentifier", static_cast<uint32_t>(id));
  }
  appendTerms(description.status, sessionLanguage(vi), out);
}

namespace {

// The lines of an entry: its attribute, its channel unless empty, its value when there is one.
void appendEntryLines(ViSession vi, ViAttr id, ViConstString channel, const std::string_view* value,
                      qvhtl::String& out) {
  qverr::OwnedStatus description;
  if (qverr_storeError(description.status, 1, "1", "qvmxlScopeElaborations/elaborations", 85,
                       qverr_libraryComponent())) {
    qverr_JsonCursor entries = qverr_openOrderedData(description.status, qvmxl_kTranslatorName);
    if (entries) {
      entries.addAttributeUsage(static_cast<uint32_t>(id), channel);
      if (value != nullptr) entries.addStringUsage("kUsageTypeInvalidValue", *value);
    }
  }
  appendTerms(description.status, sessionLanguage(vi), out);
}

ViStatus nameRefused(const ErrorMark& since, ViStatus refusal, ViAttr id, ViConstString channel,
                     const std::string_view* value) {
  // No line is built when the refusal is not an error, or when the record held at the mark may not
  // be added to.
  if (refusal >= 0 || since.heldError()) return refusal;
  qvhtl::String lines;
  appendEntryLines(since.session(), id, channel, value, lines);
  // An empty HTL string may have no data, hence the empty-text fallback. The recording's result is
  // ignored and the refusal is returned unchanged.
  recordOrAddTo(since, refusal, 0, lines.data() != nullptr ? lines.data() : "");
  return refusal;
}

}  // namespace

void nameEntry(ViSession vi, ViAttr id, ViConstString channel, std::string_view value, qvhtl::String& out) {
  appendEntryLines(vi, id, channel, &value, out);
}

ViStatus nameRefusedEntry(const ErrorMark& since, ViStatus refusal, ViAttr id, ViConstString channel,
                          std::string_view value) {
  return nameRefused(since, refusal, id, channel, &value);
}

ViStatus nameRefusedChannel(const ErrorMark& since, ViStatus refusal, ViAttr id, ViConstString channel) {
  return nameRefused(since, refusal, id, channel, nullptr);
}

int32_t getElaboration(ViSession vi, int32_t messageNumber, qvhtl::String& out) {
  // Cleared first because for message 0 mxlate never writes out, which would otherwise keep its
  // old contents.
  out.clear();
  qverr::OwnedStatus result;
  elaborate(vi, messageNumber, out, result.status);
  return result.status.code;
}

}  // namespace qvmxlScopeElaborations
