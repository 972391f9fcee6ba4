// The routing library's entry points, resolved by name at run time. The library is not linked:
// a missing library or entry point leaves its failure in the owner's status instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qverr {
// The entry list uses Status only through pointers and references, so a forward declaration is
// enough here.
struct Status;
}

// X(name, result, parameters, arguments), in the library's table order. Entries that nothing
// here calls are typed only by the count and width of their arguments.
#define QVROCOAPI_ENTRY_POINTS(X)                                                                           \
  X(createSession, void*, (qverr::Status * status), (status))                                               \
  X(createImmediateSession, void, (void* a), (a))                                                           \
  X(destroySession, void, (void* session), (session))                                                       \
  X(calculateRoute, uint32_t,                                                                               \
    (void* session, const char* source, const char* destination, void* attributes, qverr::Status* status),  \
    (session, source, destination, attributes, status))                                                     \
  X(reserveRoute, void, (void* session, uint32_t route, qverr::Status* status), (session, route, status))   \
  X(programRoute, void, (void* session, uint32_t route, qverr::Status* status), (session, route, status))   \
  X(unprogramRoute, void, (void* session, uint32_t route, qverr::Status* status), (session, route, status)) \
  X(unreserveRoute, void, (void* session, uint32_t route, qverr::Status* status), (session, route, status)) \
  X(destroyRoute, void, (void* session, uint32_t route, qverr::Status* status), (session, route, status))   \
  X(destroyImmediateRoute, void, (void* session, void* first, void* second, qverr::Status* status),         \
    (session, first, second, status))                                                                       \
  X(showRoute, void, (void* a, uint32_t b, void* c), (a, b, c))                                             \
  X(getRouteInfo, void, (void* a, uint32_t b, void* c), (a, b, c))                                          \
  X(DeviceContainer_begin, void, (void* a), (a))                                                            \
  X(DeviceIterator_next, void, (void* a), (a))                                                              \
  X(DeviceIterator_getTerminalContainer, void, (void* a, void* b), (a, b))                                  \
  X(DeviceIterator_getDeviceName, void, (void* a, void* b), (a, b))                                         \
  X(DeviceIterator_isEnd, void, (void* a, void* b), (a, b))                                                 \
  X(DeviceContainer_destroy, void, (void* a), (a))                                                          \
  X(getSystemChangeNumber, void, (void* a, void* b), (a, b))                                                \
  X(hasTerminalInformationChanged, void, (void* a, uint32_t b, void* c), (a, b, c))                         \
  X(getRoutableDevices, void, (void* a, void* b), (a, b))                                                   \
  X(getTerminalNamesAndAttributesForDevice, void*,                                                          \
    (void* session, const char* device, const char* const* attributeNames, qverr::Status* status),          \
    (session, device, attributeNames, status))                                                              \
  X(destroyStringArray, void, (void* a), (a))                                                               \
  X(destroyString, void, (void* a), (a))                                                                    \
  X(resetTerminal, void, (void* session, const char* terminal, const char* value, qverr::Status* status),   \
    (session, terminal, value, status))                                                                     \
  X(calculateResetTerminal, uint32_t,                                                                       \
    (void* session, const char* terminal, const char* value, qverr::Status* status),                        \
    (session, terminal, value, status))                                                                     \
  X(validateTerminalURI, bool, (void* session, const char* terminal, qverr::Status* status),                \
    (session, terminal, status))                                                                            \
  X(areTerminalURIsEqual, bool,                                                                             \
    (void* session, const char* first, const char* second, qverr::Status* status),                          \
    (session, first, second, status))                                                                       \
  X(TerminalContainer_begin, void*, (void* container), (container))                                         \
  X(TerminalIterator_next, void, (void** iterator), (iterator))                                             \
  X(TerminalIterator_isEnd, bool, (void* container, void* iterator), (container, iterator))                 \
  X(TerminalContainer_destroy, void, (void* container), (container))                                        \
  X(TerminalIterator_getStringAttribute, const char*,                                                       \
    (void* container, void* iterator, const char* name, qverr::Status* status),                             \
    (container, iterator, name, status))                                                                    \
  X(TerminalIterator_getBoolAttribute, bool,                                                                \
    (void* container, void* iterator, const char* name, qverr::Status* status),                             \
    (container, iterator, name, status))                                                                    \
  X(RouteAttributes_new, void, (void* a), (a))                                                              \
  X(RouteAttributes_destroy, void, (void* a), (a))                                                          \
  X(RouteAttributes_getConstraints, void, (void* a), (a))                                                   \
  X(RouteAttributes_getSourceConstraints, void, (void* a), (a))                                             \
  X(RouteAttributes_getDestinationConstraints, void, (void* a), (a))                                        \
  X(RouteAttributes_setLifetime, void, (void* a, uint32_t b, void* c), (a, b, c))                           \
  X(RouteAttributes_setForceMultiDeviceRoute, void, (void* a, bool b, void* c), (a, b, c))                  \
  X(RouteAttributes_setOwnerName, void, (void* a, void* b, void* c), (a, b, c))                             \
  X(RouteConstraints_setBoolConstraint, void, (void* a, void* b, bool c, void* d), (a, b, c, d))            \
  X(RouteConstraints_setStringConstraint, void, (void* a, void* b, void* c, void* d), (a, b, c, d))         \
  X(RouteAttributes_getOptionalModifiers, void, (void* a), (a))                                             \
  X(RouteAttributes_getRequiredModifiers, void, (void* a), (a))                                             \
  X(RouteModifiers_setBoolModifier, void, (void* a, void* b, bool c, void* d), (a, b, c, d))                \
  X(RouteModifiers_setStringModifier, void, (void* a, void* b, void* c, void* d), (a, b, c, d))             \
  X(initiateDeviceReset, void, (void* session, const char* device, qverr::Status* status),                  \
    (session, device, status))                                                                              \
  X(completeDeviceReset, void, (void* session, const char* device, qverr::Status* status),                  \
    (session, device, status))

namespace qvrocoapi::dynlib {

// Per entry point: has_<name>() tells whether it was resolved; <name>(...) calls it unchecked.
class RoCoLibInterface {
 public:
  // A virtual destructor lets any implementation of the entry table be destroyed through an
  // interface pointer.
  virtual ~RoCoLibInterface() = default;

// For each entry this generates a pure virtual has_ query and a pure virtual function with the
// entry's result type and parameter list. For example, calculateRoute becomes a uint32_t function
// of session, source, destination, attributes and status. Code that takes the interface can then
// work with any implementation of the whole table, not just the dynamically loaded one.
#define QVROCOAPI_DECLARE(name, result, parameters, arguments) \
  virtual bool has_##name() const = 0;                         \
  virtual result name parameters = 0;
  // Every entry in QVROCOAPI_ENTRY_POINTS is expanded here in list order. Adding or removing an
  // entry in that one list changes the interface, the index enum, the name table and the
  // forwarders together.
  QVROCOAPI_ENTRY_POINTS(QVROCOAPI_DECLARE)
#undef QVROCOAPI_DECLARE
};

// Stores one raw address per entry and implements every interface method by casting that address
// to the entry's signature. It owns no module handle; the module passed to the constructor stays
// the caller's to free.
class RoCoLib final : public RoCoLibInterface {
 public:
// Each entry gets an enumerator equal to its position in the list: createSession is 0,
// createImmediateSession 1, destroySession 2 and calculateRoute 3.
#define QVROCOAPI_INDEX(name, result, parameters, arguments) kEntry_##name,
  // kEntryCount comes after the last entry, so it equals the number of entries. It sizes both
  // kEntryNames and addresses_, which keeps index, name and address aligned.
  enum Entry : size_t { QVROCOAPI_ENTRY_POINTS(QVROCOAPI_INDEX) kEntryCount };
#undef QVROCOAPI_INDEX

  // The exported names, prefix included, in table order.
  static const char* const kEntryNames[kEntryCount];

  // Resolves every entry point it can find; does nothing when `status` already holds an error.
  RoCoLib(void* module, qverr::Status& status);

// has_<name> only tests the stored address for null. The call casts the address to <name>_fn,
// built from the list's result and parameters, and passes the arguments unchanged. The list's
// signature must therefore match the library's export exactly, because nothing checks it at run
// time. For example, reserveRoute_fn is a void function taking a session pointer, a uint32_t route
// and a Status pointer.
#define QVROCOAPI_FORWARD(name, result, parameters, arguments)                      \
  using name##_fn = result(*) parameters;                                           \
  bool has_##name() const override { return addresses_[kEntry_##name] != nullptr; } \
  result name parameters override { return reinterpret_cast<name##_fn>(addresses_[kEntry_##name]) arguments; }
  // Expands the forwarders in the same list order as the enum and the name table.
  QVROCOAPI_ENTRY_POINTS(QVROCOAPI_FORWARD)
#undef QVROCOAPI_FORWARD

 private:
  // Zero-initialised, so any entry the constructor never resolves stays null and its has_ query
  // answers false. That includes every entry when the status already held an error on entry.
  void* addresses_[kEntryCount] = {};
};

}  // namespace qvrocoapi::dynlib
