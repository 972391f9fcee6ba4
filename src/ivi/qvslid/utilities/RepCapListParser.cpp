#include "qvslid/utilities/RepCapListParser.h"

#include <new>

#include "errors/Status.h"
#include "qvmxl/Mxlate.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvxlator/Json1.h"
#include "qvxlator/Session.h"

namespace qvslid {

namespace {
// The dynamic description, in the code page of the session's language.
constexpr uint32_t kTranslationFlags = qvmxl::kToCodePage | qvxlator::json1::kDynamic;
}  // namespace

ViStatus RepCapListParser::parse(const char* list, int32_t count) {
  qverr::OwnedStatus status;
  heldError_ = qvmxlScopeElaborations::ErrorMark(session_).heldError();
  repCapName_.assign("Channel", status.status);
  if (status.status.code < 0) {
    reportStatus(status.status);
    return status.status.code;
  }
  grammar_.reset();
  table_.reset();
  table_.reset(new (std::nothrow) tarvix7391::nQVSIDL100::tIviCapInfo(session_, repCapName_.data(), count));
  if (table_ != nullptr) grammar_.reset(new (std::nothrow) ChannelParser(table_.get()));
  if (grammar_ == nullptr) {
    Ivi_SetErrorInfo(session_, 0, ivierrors::ERR_OUT_OF_MEMORY, 0, nullptr);
    return ivierrors::ERR_OUT_OF_MEMORY;
  }
  // A blank list counts no instance.
  grammar_->parse(list, status.status);
  reportStatus(status.status);
  return status.status.code;
}

bool RepCapListParser::reportStatus(const qverr::Status& status) {
  if (status.code == 0) return false;
  qverr::OwnedStatus result;
  qvhtl::String text;
  if (qvxlator::Session* session = qvxlator::createSession(result.status)) {
    qvmxl::mxlate(session, status, static_cast<uint32_t>(qvmxlScopeElaborations::sessionLanguage(session_)),
                  kTranslationFlags, &qvxlator::json1::translateErrStatusToRawText, text, result.status);
    qvxlator::destroySession(session);
  }
  // A description the engine recorded while refusing a name gives way to the translated one; an
  // error recorded before the parse stays.
  const ViBoolean overwrite = table_ != nullptr && table_->engineRefusedName() && !heldError_ ? 1 : 0;
  Ivi_SetErrorInfo(session_, overwrite, status.code, 0, text.empty() ? nullptr : text.data());
  return true;
}

}  // namespace qvslid
