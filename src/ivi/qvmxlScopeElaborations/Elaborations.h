// The plug-in's own error texts: a message number turned into the elaboration text of the IVI
// session's language by the plug-in's translator, and errors recorded on the session with it.
#pragma once

#include <cstdint>
#include <string_view>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"
#include "qvmxlScopeElaborations/ErrorMark.h"

namespace qverr {
struct Status;
}

namespace qvmxlScopeElaborations {

// The language of the session: 0 to 5, English (0) when unreadable or out of range.
int32_t sessionLanguage(ViSession vi);

// Writes the text of the message number into `out`; message 0 gives no text. Failures stay in
// `result`, and `out` then ends with their JSON text.
void elaborate(ViSession vi, int32_t messageNumber, qvhtl::String& out, qverr::Status& result);

// Records the errors on the session with the message's text (empty when translation fails),
// overwrite off: an error recorded before stays whole. Returns the result of Ivi_SetErrorInfo.
ViStatus setErrorWithElaboration(ViSession vi, const void* ignored, ViStatus primaryError,
                                 ViStatus secondaryError, int32_t messageNumber);
// The same for the error of a step that failed after `since`, as recordOrAddTo records it.
ViStatus setErrorWithElaboration(const ErrorMark& since, ViStatus primaryError, ViStatus secondaryError,
                                 int32_t messageNumber);

// Records the error of a step that failed after `since`. Where the step left a record of the same
// error itself (the engine's refusal, a write callback's device error, a list parser's), that
// record says why it failed: it stays and takes the secondary error when it has none and the
// elaboration as its first line, which says what failed. A record held at the mark is another
// call's and stays whole; otherwise the error is recorded with overwrite off. Returns the result of
// Ivi_SetErrorInfo.
ViStatus recordOrAddTo(const ErrorMark& since, ViStatus primaryError, ViStatus secondaryError,
                       const char* elaboration);

// Why a message's text is missing, for the elaboration of the error that needed it: a sentence of
// the translator's dictionary (which travels with the library), then what `failure` names (the
// registry file, key and value when the shared folder is not named). Never JSON: a part that cannot
// be rendered is left out.
void describeMissingTexts(ViSession vi, const qverr::Status& failure, qvhtl::String& out);

// Appends the line that names the attribute (its name in the translator's table, else its
// identifier) in the session's language, or nothing when it cannot be rendered.
void nameAttribute(ViSession vi, ViAttr id, qvhtl::String& out);

// Appends the lines that name an entry a set refused: its attribute, its channel (none when empty)
// and the value as `value` shows it, in the session's language, as the auxiliary library names the
// refused entry of an import; nothing when they cannot be rendered.
void nameEntry(ViSession vi, ViAttr id, ViConstString channel, std::string_view value, qvhtl::String& out);

// Names the entry whose set was refused after `since` with `refusal` (nameEntry's lines, as
// recordOrAddTo adds a line): first in the refusal's own record, whose reason follows; alone where the
// refusal recorded nothing; not at all where an error was held at the mark. Returns `refusal`.
ViStatus nameRefusedEntry(const ErrorMark& since, ViStatus refusal, ViAttr id, ViConstString channel,
                          std::string_view value);
// The same for a refusal of the channel name itself: the attribute and the channel.
ViStatus nameRefusedChannel(const ErrorMark& since, ViStatus refusal, ViAttr id, ViConstString channel);

// Empties `out`, fills it with the message's text and returns 0 or the failed translation's code.
int32_t getElaboration(ViSession vi, int32_t messageNumber, qvhtl::String& out);

}  // namespace qvmxlScopeElaborations
