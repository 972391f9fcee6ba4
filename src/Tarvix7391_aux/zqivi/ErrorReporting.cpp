#include "zqivi/ErrorReporting.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "platform/HtlString.h"
#include "qvmxlScopeElaborations/TextForms.h"
#include "xlator/Languages.h"
#include "zqivi/ErrorMark.h"
#include "zqivi/IviWrapperInterface.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/Raise.h"

namespace zqivi {

namespace {

constexpr uint32_t kReportFlags = 0x4000000A;
constexpr char kNoDescription[] = "Could not retrieve error description.";
// The engine keeps elaborations shorter than this; a longer text shows it was cut.
constexpr size_t kElaborationLimit = 1023;
constexpr ViStatus kFirstWarning = 0x3FFA0000;
// A text that keeps growing between a size answer and the next read is read this often at most.
constexpr int kElaborationReads = 4;

// The session's elaboration whole; false when it cannot be read.
bool readElaboration(IviWrapperInterface& wrapper, std::string& text) {
  std::string buffer(kElaborationLimit + 1, '\0');
  for (int read = 0; read < kElaborationReads; ++read) {
    const ViInt32 size = static_cast<ViInt32>(buffer.size());
    const ViStatus status =
        wrapper.getAttributeViString(nullptr, qvivi::kAttrErrorElaboration, 0, size, buffer.data(), 1);
    if (status < 0) return false;
    // A longer text answers the size it needs.
    if (status <= size || status >= kFirstWarning) {
      text.assign(buffer.c_str());
      return true;
    }
    buffer.assign(static_cast<size_t>(status), '\0');
  }
  return false;
}

// The record of the failure's own error, made after `since`: `added` goes before its text, unless the
// text holds it already, and its secondary error stays. False when the session holds no such record.
bool addToOwnRecord(IviWrapperInterface& wrapper, int32_t code, std::string_view added,
                    const ErrorMark& since) {
  ViInt32 primary = 0;
  if (code >= 0 || since.heldError() ||
      wrapper.getAttributeViInt32(nullptr, qvivi::kAttrPrimaryError, 0, &primary, 1) < 0 || primary != code) {
    return false;
  }
  ViInt32 secondary = 0;
  std::string text;
  // A record that cannot be read whole is left as it is.
  if (added.empty() ||
      wrapper.getAttributeViInt32(nullptr, qvivi::kAttrSecondaryError, 0, &secondary, 1) < 0 ||
      !readElaboration(wrapper, text)) {
    return true;
  }
  if (("\n" + text + "\n").find("\n" + std::string(added) + "\n") == std::string::npos)
    text = text.empty() ? std::string(added) : std::string(added) + "\n" + text;
  wrapper.setErrorInfo(1, code, secondary, text.c_str(), 1);
  return true;
}

// A text the engine would cut shows where: the characters at bytes 1020 to 1022 become periods up to
// byte 1022, so that what the engine keeps ends in whole characters of the language's code page.
std::string markedAsCut(std::string_view text, int32_t language) {
  std::string marked(text);
  if (text.size() < kElaborationLimit) return marked;
  qverr::OwnedStatus unknown;
  const int32_t codePage = qvxlator_languageCodePage(language, unknown.status);
  const size_t kept = qvmxlScopeElaborations::characterBoundary(text, kElaborationLimit - 3, codePage);
  const size_t resumed = qvmxlScopeElaborations::characterEnd(text, kElaborationLimit - 1, codePage);
  marked.replace(kept, resumed - kept, kElaborationLimit - kept, '.');
  return marked;
}

}  // namespace

void translateCurrentException(qverr::Status& status) {
  try {
    throw;
  } catch (qverr::ExceptionBase& exception) {
    qverr_moveStatus(&status, &exception.status());
  } catch (const std::exception& exception) {
    const int32_t code = typeid(exception) == typeid(std::bad_alloc) ? static_cast<int32_t>(0xBFFA0056)
                                                                     : static_cast<int32_t>(0xBFFA0000);
    qverr_setCodeWithLocation(&status, code, {"zqivi/ErrorReporting", 41, kComponent});
    qverr_openRoot(status)
        .addString("file", "zqivi/ErrorReporting")
        .addInt("line", 45)
        .addString("component", kComponent)
        .addString("std_exception_what", exception.what());
  }
}

void reportExceptionToIvi(qverr::Status& status, IviWrapperInterface& wrapper, MxlWrapper& mxl,
                          int32_t language, const ErrorMark* since) {
  translateCurrentException(status);
  mxl.prepareStatus(status);
  qvhtl::String text;
  qverr::OwnedStatus translation;
  mxl.translate(status, language, kReportFlags, text, translation.status);
  const bool translated = translation.status.code >= 0;
  if (!translated) {
    qverr::OwnedStatus growth;
    text.clear();
    text.append(kNoDescription, growth.status);
  }
  const std::string elaboration = markedAsCut(text.view(), language);
  // The fixed text of a failed translation adds nothing to a record that says why.
  if (since != nullptr &&
      addToOwnRecord(wrapper, status.code, translated ? std::string_view(elaboration) : std::string_view(),
                     *since)) {
    return;
  }
  wrapper.setErrorInfo(0, status.code, 0, elaboration.c_str(), 1);
}

}  // namespace zqivi
