// The routing session of a real device, over the routing library loaded at run time. Creating it
// never fails; a missing library or entry point fails the first operation that needs a library
// session. The library sessions are created on first use and destroyed with this object.
#pragma once

#include "errors/Status.h"
#include "platform/AutoLib.h"
#include "rocout/RoCoLib.h"
#include "rocout/session/RoCoSessionInterface.h"

namespace rocout {

class RoCoSession final : public RoCoSessionInterface {
 public:
  RoCoSession();
  RoCoSession(const RoCoSession&) = delete;
  RoCoSession& operator=(const RoCoSession&) = delete;
  ~RoCoSession() override;

  uint32_t calculateRoute(const char* source, const char* destination, void* routeAttributes) override;
  void reserveRoute(uint32_t route) override;
  void programRoute(uint32_t route) override;
  void unprogramRoute(uint32_t route) override;
  void unreserveRoute(uint32_t route) override;
  void destroyRoute(uint32_t route) override;
  void resetTerminal(const char* terminal, const char* resetValue) override;
  uint32_t calculateResetTerminal(const char* terminal, const char* resetValue) override;
  void destroyImmediateRoute(void* first, void* second) override;
  void initiateDeviceReset(const char* deviceName) override;
  void completeDeviceReset(const char* deviceName) override;
  TerminalContainer getTerminalNamesAndAttributesForDevice(
      const char* deviceName, const std::vector<std::string>& attributeNames) override;
  TerminalIterator terminalContainerBegin(TerminalContainer container) override;
  void terminalIteratorNext(TerminalIterator* iterator) override;
  bool terminalIteratorIsEnd(TerminalContainer container, TerminalIterator iterator) override;
  void terminalContainerDestroy(TerminalContainer container) override;
  const char* terminalIteratorGetStringAttribute(TerminalContainer container, TerminalIterator iterator,
                                                 const char* attributeName) override;
  bool terminalIteratorGetBoolAttribute(TerminalContainer container, TerminalIterator iterator,
                                        const char* attributeName) override;
  bool validateTerminalURI(const char* terminal) override;
  bool areTerminalURIsEqual(const char* first, const char* second) override;

 private:
  // The library session in `handle`, created when still null.
  void* sessionFor(void*& handle);
  // Throws the recorded load or resolution failure, description included, every time.
  void throwBindingFailure() const;
  // Calls `call(status)` with a fresh status; an error it reports is thrown, a warning dropped.
  template <class Call>
  auto checked(Call&& call);
  // The route operations: the entry point with the routing session and the route number.
  using RouteEntry = void (qvrocoapi::dynlib::RoCoLibInterface::*)(void*, uint32_t, qverr::Status*);
  void routeStep(RouteEntry entry, uint32_t route);

  void* routingSession_ = nullptr;
  void* resetSession_ = nullptr;
  qverr::OwnedStatus binding_;
  qvdynlib::AutoLibWithInterface<qvrocoapi::dynlib::RoCoLib> library_;
  qvrocoapi::dynlib::RoCoLibInterface* lib_;
};

}  // namespace rocout
