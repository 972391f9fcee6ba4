// Entry points of the signal-routing library. Failures are reported as a negative code and a JSON
// text in the caller's status record, whose buffer grows through the record's own callback.
#pragma once

#include <cstdint>

#include "errors/Status.h"

// Gives each entry point C linkage and default visibility, so the names stay unmangled and
// exported even when the rest of the library is built with hidden visibility.
#define QVROCOAPI_EXPORT extern "C" __attribute__((visibility("default")))

// The returned handle encodes a session number rather than pointing at memory. It is null when the
// call is refused, which includes a status record that already holds an error.
QVROCOAPI_EXPORT void* qvrocoapi_createSession(qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_createImmediateSession(void* a);
// Takes no status record. A null, unknown or already destroyed handle is logged and otherwise
// ignored. A valid one also removes every route that the session owns.
QVROCOAPI_EXPORT void qvrocoapi_destroySession(void* session);
// Returns a new route number at stage 1. Numbers start at 1 and rise across all sessions. Returns
// 0 when refused. Only whether `attributes` is null is looked at.
QVROCOAPI_EXPORT uint32_t qvrocoapi_calculateRoute(void* session, const char* source, const char* destination,
                                                   void* attributes, qverr::Status* status);
// Reserve moves a route from stage 1 to 2, program from 2 to 3, unprogram from 3 to 2 and
// unreserve from 2 to 1. A route at another stage, or one owned by another session, is refused.
QVROCOAPI_EXPORT void qvrocoapi_reserveRoute(void* session, uint32_t route, qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_programRoute(void* session, uint32_t route, qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_unprogramRoute(void* session, uint32_t route, qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_unreserveRoute(void* session, uint32_t route, qverr::Status* status);
// Removes the route from whatever stage it is at.
QVROCOAPI_EXPORT void qvrocoapi_destroyRoute(void* session, uint32_t route, qverr::Status* status);
// Checks only the session and changes no state.
QVROCOAPI_EXPORT void qvrocoapi_destroyImmediateRoute(void* session, void* first, void* second,
                                                      qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_showRoute(void* a, uint32_t b, void* c);
QVROCOAPI_EXPORT void qvrocoapi_getRouteInfo(void* a, uint32_t b, void* c);
QVROCOAPI_EXPORT void qvrocoapi_DeviceContainer_begin(void* a);
QVROCOAPI_EXPORT void qvrocoapi_DeviceIterator_next(void* a);
QVROCOAPI_EXPORT void qvrocoapi_DeviceIterator_getTerminalContainer(void* a, void* b);
QVROCOAPI_EXPORT void qvrocoapi_DeviceIterator_getDeviceName(void* a, void* b);
QVROCOAPI_EXPORT void qvrocoapi_DeviceIterator_isEnd(void* a, void* b);
QVROCOAPI_EXPORT void qvrocoapi_DeviceContainer_destroy(void* a);
QVROCOAPI_EXPORT void qvrocoapi_getSystemChangeNumber(void* a, void* b);
QVROCOAPI_EXPORT void qvrocoapi_hasTerminalInformationChanged(void* a, uint32_t b, void* c);
QVROCOAPI_EXPORT void qvrocoapi_getRoutableDevices(void* a, void* b);
// `attributeNames` ends with a null pointer.
QVROCOAPI_EXPORT void* qvrocoapi_getTerminalNamesAndAttributesForDevice(void* session, const char* device,
                                                                        const char* const* attributeNames,
                                                                        qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_destroyStringArray(void* a);
QVROCOAPI_EXPORT void qvrocoapi_destroyString(void* a);
QVROCOAPI_EXPORT void qvrocoapi_resetTerminal(void* session, const char* terminal, const char* value,
                                              qverr::Status* status);
// Creates a stage-1 route in the same way as qvrocoapi_calculateRoute.
QVROCOAPI_EXPORT uint32_t qvrocoapi_calculateResetTerminal(void* session, const char* terminal,
                                                           const char* value, qverr::Status* status);
// A malformed or unknown URI gives false without touching the status. Only an unknown session or
// an injected fault writes an error.
QVROCOAPI_EXPORT bool qvrocoapi_validateTerminalURI(void* session, const char* terminal,
                                                    qverr::Status* status);
// Compares the whole texts ignoring letter case, without parsing them as URIs.
QVROCOAPI_EXPORT bool qvrocoapi_areTerminalURIsEqual(void* session, const char* first, const char* second,
                                                     qverr::Status* status);
// The iterator is a 1-based position disguised as a pointer. The result is null for an empty or
// unknown container.
QVROCOAPI_EXPORT void* qvrocoapi_TerminalContainer_begin(void* container);
// Advances in place. A null iterator stays null.
QVROCOAPI_EXPORT void qvrocoapi_TerminalIterator_next(void** iterator);
// True when the iterator is null or past the last terminal, or when the container is unknown.
QVROCOAPI_EXPORT bool qvrocoapi_TerminalIterator_isEnd(void* container, void* iterator);
QVROCOAPI_EXPORT void qvrocoapi_TerminalContainer_destroy(void* container);
// The text belongs to the container.
QVROCOAPI_EXPORT const char* qvrocoapi_TerminalIterator_getStringAttribute(void* container, void* iterator,
                                                                           const char* name,
                                                                           qverr::Status* status);
// A terminal or attribute that is absent gives false and an error in the status.
QVROCOAPI_EXPORT bool qvrocoapi_TerminalIterator_getBoolAttribute(void* container, void* iterator,
                                                                  const char* name, qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_new(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_destroy(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_getConstraints(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_getSourceConstraints(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_getDestinationConstraints(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_setLifetime(void* a, uint32_t b, void* c);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_setForceMultiDeviceRoute(void* a, bool b, void* c);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_setOwnerName(void* a, void* b, void* c);
QVROCOAPI_EXPORT void qvrocoapi_RouteConstraints_setBoolConstraint(void* a, void* b, bool c, void* d);
QVROCOAPI_EXPORT void qvrocoapi_RouteConstraints_setStringConstraint(void* a, void* b, void* c, void* d);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_getOptionalModifiers(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteAttributes_getRequiredModifiers(void* a);
QVROCOAPI_EXPORT void qvrocoapi_RouteModifiers_setBoolModifier(void* a, void* b, bool c, void* d);
QVROCOAPI_EXPORT void qvrocoapi_RouteModifiers_setStringModifier(void* a, void* b, void* c, void* d);
// The reset calls only check the session.
QVROCOAPI_EXPORT void qvrocoapi_initiateDeviceReset(void* session, const char* device, qverr::Status* status);
QVROCOAPI_EXPORT void qvrocoapi_completeDeviceReset(void* session, const char* device, qverr::Status* status);
