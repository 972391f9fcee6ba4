/*
 * Renders a status's text through a caller-given renderer, retrying with fewer flags when a render
 * fails. It then converts or copies that text into the output and, if a failure remains, appends
 * the failure's JSON. translateStatus wraps this in a session it creates and destroys per call.
 */
#include "qvmxl/Mxlate.h"

#include "errors/Exception.h"
#include "errors/Status.h"
#include "qvxlator/Json1.h"
#include "qvxlator/Session.h"
#include "xlator/Languages.h"

namespace qvmxl {

namespace {

// Each retry starts from a cleared result and empty text, so a failed attempt leaves neither its
// error nor partial text behind.
void renderAgain(qvxlator::Session* session, const qverr::Status& status, uint32_t language, uint32_t flags,
                 Renderer renderer, qvhtl::String& text, qverr::Status& result) {
  qverr_clearStatus(&result);
  text.clear();
  renderer(session, status, language, flags, text, result);
}

}  // namespace

void mxlate(qvxlator::Session* session, const qverr::Status& status, uint32_t language, uint32_t flags,
            Renderer renderer, qvhtl::String& out, qverr::Status& result) {
  // A status with code 0 has no text, and an error already in result is left for the caller, so
  // out stays untouched in both cases.
  if (status.code == 0 || result.code < 0) return;
  using namespace qvxlator::json1;
  qvhtl::String text;
  renderer(session, status, language, flags, text, result);
  // Fallback order: first without kNested, then with kStatic alone, then kStatic alone on a copy
  // holding only the code. Each step runs only while the step before it failed.
  if (result.code < 0 && (flags & kNested) != 0) {
    renderAgain(session, status, language, flags & ~kNested, renderer, text, result);
  }
  if (result.code < 0 && (flags & kStatic) != 0) {
    renderAgain(session, status, language, kStatic, renderer, text, result);
  }
  if (result.code < 0 && (flags & kStatic) != 0) {
    // No translator member: the default translator describes the code from the shared files.
    qverr::OwnedStatus substitute;
    qverr_storeError(substitute.status, status.code, "statusin.code", "qvmxl/qvmxl", 118, qverr_libraryComponent());
    renderAgain(session, substitute.status, language, kStatic, renderer, text, result);
  }

  if ((flags & kToCodePage) != 0) {
    const int32_t kind =
        qvxlator::languageToCodePageKind(static_cast<int32_t>(language & 0xFFu), result, qverr_libraryComponent());
    qvxlator::utf8ToMbs(text.view(), kind, out, result, qverr_libraryComponent());
  } else {
    qverr::OwnedStatus growth;  // the text is set even after a failure
    out.assign(text.view(), growth.status);
    qverr_moveStatus(&result, &growth.status);
  }

  if (result.code < 0) {
    qverr::OwnedStatus growth;  // `out` must still take text while `result` holds the error
    if (!out.empty()) out.append("\n\n", growth.status);
    if (result.json != nullptr) out.append(result.json, growth.status);
  }
}

void translateStatus(const qverr::Status& status, uint32_t language, uint32_t flags, qvhtl::String& out,
                     qverr::Status& result) {
  qvxlator::Session* session = qvxlator::createSession(result);
  if (session == nullptr) return;
  mxlate(session, status, language, flags, &qvxlator::json1::translateErrStatusToRawText, out, result);
  qvxlator::destroySession(session);
}

}  // namespace qvmxl
