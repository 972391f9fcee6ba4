/* The auxiliary library of the 7391 plug-in, libTarvix7391_aux.so, for C and C++ callers: a
 * per-session import/export object on an IVI session, and the save, restore, import and export of
 * the session's attribute configuration as JSON documents in files or caller buffers.
 *
 * Every function takes the IVI session (vi) first and returns an IVI status: 0 success, negative
 * errors, with the description recorded in the session's error information. The failures of
 * Tarvix7391_aux_Initialize and Tarvix7391_aux_Close go to the engine's error information without
 * a session (handle 0, the calling thread's); Tarvix7391_aux_Initialize's 0xBFFA0021 (the object
 * is attached already) is also recorded on the session, by the engine's refusal of the object's
 * attribute. A description longer than 1022 bytes is marked as cut with periods that end at byte
 * 1022, on whole characters of the session's code page.
 * The plug-in calls Tarvix7391_aux_Initialize once when it initializes a session and
 * Tarvix7391_aux_Close before it closes it; without the object the other six fail with 0xBFFA1190,
 * also while Tarvix7391_aux_Initialize on another thread is still making it. Each of the six first
 * reads the model number through the plug-in (TARVIX_ATTR_PRODUCT_CODE, read option 1) to learn
 * that the session is open to the calling thread: while the plug-in initializes or closes the
 * session on another thread they answer 0xBFFA1190, until the initialization has returned, also
 * once it has attached its object.
 * Called by the user, Tarvix7391_aux_Initialize attaches the object only to a session whose
 * attributes the plug-in has registered (its attribute handler installed), such as one that
 * TarvixSub_IviInitWithExtensions (which attaches none) initialized: before that, and while the
 * plug-in initializes the session on another thread, it answers 0xBFFA1190 and attaches nothing;
 * where the plug-in's own object is attached it answers 0xBFFA0021 and that object stays. One that
 * a close of the session on another thread (TarvixSub_IviClose, Tarvix7391_aux_Close) overtakes
 * attaches nothing and answers 0xBFFA1190; one that returned before the close began attached its
 * object, which the close takes.
 * The six take the session's lock, which is recursive: they may be called while it is held.
 * Tarvix7391_aux_Close takes no lock and may come from any thread: it takes the attached object and
 * answers 0, also while the six run on other threads; the six that begin after it fail with
 * 0xBFFA1190, the ones already running go on with the object, which is deleted as the last of them
 * returns, and every further close answers 0xBFFA1190, whether the object is deleted yet or not. A
 * Tarvix7391_aux_Initialize after the close attaches a new object.
 */
#ifndef TARVIX7391_AUX_H
#define TARVIX7391_AUX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t Tarvix7391_aux_Initialize(uint32_t vi);
int32_t Tarvix7391_aux_Close(uint32_t vi);
/* File paths are UTF-8. An import checks the document's form first (JSON, model, channels,
 * attributes, value types), then sets its attributes over the session's configuration, without a
 * reset, in the order it lists them (an attribute whose write sets others right after the entries
 * its write reads); an entry it refuses is named in the elaboration by its attribute, channel and
 * value, as is one a restore refuses, and what it set before the refusal stays. A text of the
 * document that holds a NUL is refused before anything is set: an entry's channel with 0xBFFA0020
 * (as is a channel that holds another control character), a text value with 0xBFFA0010, the
 * session's channels or the version with 0xBFFA87B7. Every text the caller gave that an error shows
 * (a channel, a value, a file path) shows each byte of a control character as \xHH. The plug-in's
 * imports (TarvixSub_Import*) reset every attribute first and put the session's configuration back
 * when the import fails. */
int32_t Tarvix7391_aux_ImportAttributeConfigurationFile(uint32_t vi, const char* filePath);
int32_t Tarvix7391_aux_ExportAttributeConfigurationFile(uint32_t vi, const char* filePath);
/* The document is the first `size` bytes of `configuration`. */
int32_t Tarvix7391_aux_ImportAttributeConfigurationBuffer(uint32_t vi, int32_t size,
                                                          const char* configuration);
/* size is the byte count of the caller's buffer. With size 0 writes nothing and answers the required
 * size (document length plus one) as a positive value; a smaller buffer fails with 0xBFFA87B5 and
 * stays untouched; otherwise the document and its NUL are copied and the answer is 0. */
int32_t Tarvix7391_aux_ExportAttributeConfigurationBuffer(uint32_t vi, int32_t size, char* configuration);
/* Keeps the user-set attributes in the session's object; a restore sets them back over the session's
 * configuration, without a reset, and keeps what it set before a refusal (the plug-in's
 * TarvixSub_RestoreAttributes puts the configuration back). A restore that cannot give back the
 * saved start time (TARVIX_ATTR_ACQUISITION_START_TIME) as saved is refused with 0xBFFA0010. */
int32_t Tarvix7391_aux_SaveAttributes(uint32_t vi);
int32_t Tarvix7391_aux_RestoreAttributes(uint32_t vi);

/* The host's graphical run-time: the module (a dlopen handle) whose memory-handle functions the
 * library calls, or the key of a thread-specific value that holds one for the calling thread
 * (-1: none). The two hooks do nothing. */
void SetYQRTModule(void* module);
void SetYQRTTLSIndex(int32_t index);
void SetYQRTModuleHook(void);
void SetYQRTTLSIndexHook(void);

#ifdef __cplusplus
}
#endif

#endif /* TARVIX7391_AUX_H */
