// The device library's view of signal routing: routes between terminals, terminal resets and the
// enumeration of a device's terminals. Every failure is thrown as qverr::Exception.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rocout {

using TerminalContainer = void*;
using TerminalIterator = void*;

class RoCoSessionInterface {
 public:
  virtual ~RoCoSessionInterface() = default;

  virtual uint32_t calculateRoute(const char* source, const char* destination, void* routeAttributes) = 0;
  virtual void reserveRoute(uint32_t route) = 0;
  virtual void programRoute(uint32_t route) = 0;
  virtual void unprogramRoute(uint32_t route) = 0;
  virtual void unreserveRoute(uint32_t route) = 0;
  virtual void destroyRoute(uint32_t route) = 0;
  virtual void resetTerminal(const char* terminal, const char* resetValue) = 0;
  virtual uint32_t calculateResetTerminal(const char* terminal, const char* resetValue) = 0;
  virtual void destroyImmediateRoute(void* first, void* second) = 0;
  virtual void initiateDeviceReset(const char* deviceName) = 0;
  virtual void completeDeviceReset(const char* deviceName) = 0;
  virtual TerminalContainer getTerminalNamesAndAttributesForDevice(
      const char* deviceName, const std::vector<std::string>& attributeNames) = 0;
  // Valid only on a container from getTerminalNamesAndAttributesForDevice.
  virtual TerminalIterator terminalContainerBegin(TerminalContainer container) = 0;
  virtual void terminalIteratorNext(TerminalIterator* iterator) = 0;
  virtual bool terminalIteratorIsEnd(TerminalContainer container, TerminalIterator iterator) = 0;
  virtual void terminalContainerDestroy(TerminalContainer container) = 0;
  // The text belongs to the library and lives as long as the container.
  virtual const char* terminalIteratorGetStringAttribute(TerminalContainer container,
                                                         TerminalIterator iterator,
                                                         const char* attributeName) = 0;
  virtual bool terminalIteratorGetBoolAttribute(TerminalContainer container, TerminalIterator iterator,
                                                const char* attributeName) = 0;
  virtual bool validateTerminalURI(const char* terminal) = 0;
  virtual bool areTerminalURIsEqual(const char* first, const char* second) = 0;
};

}  // namespace rocout
