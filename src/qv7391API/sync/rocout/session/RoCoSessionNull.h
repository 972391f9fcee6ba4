// The routing session of a simulated device: routes are only counted, nothing is routed.
#pragma once

#include "rocout/session/RoCoSessionInterface.h"

namespace rocout {

// Each operation with no result does nothing and cannot fail; only the per-terminal questions
// raise.
class RoCoSessionNull final : public RoCoSessionInterface {
 public:
  uint32_t calculateRoute(const char* source, const char* destination, void* routeAttributes) override;
  void reserveRoute(uint32_t route) override {}
  void programRoute(uint32_t route) override {}
  void unprogramRoute(uint32_t route) override {}
  void unreserveRoute(uint32_t route) override {}
  void destroyRoute(uint32_t route) override {}
  void resetTerminal(const char* terminal, const char* resetValue) override {}
  uint32_t calculateResetTerminal(const char* terminal, const char* resetValue) override;
  void destroyImmediateRoute(void* first, void* second) override {}
  void initiateDeviceReset(const char* deviceName) override {}
  void completeDeviceReset(const char* deviceName) override {}
  TerminalContainer getTerminalNamesAndAttributesForDevice(
      const char* deviceName, const std::vector<std::string>& attributeNames) override {
    // Enumeration yields a null container and a null iterator, and terminalContainerDestroy
    // accepts that null, so a guard may hold it.
    return nullptr;
  }
  TerminalIterator terminalContainerBegin(TerminalContainer container) override { return nullptr; }
  void terminalIteratorNext(TerminalIterator* iterator) override;
  // The iterator is always at the end, so forEachTerminal calls its visitor zero times.
  bool terminalIteratorIsEnd(TerminalContainer container, TerminalIterator iterator) override { return true; }
  void terminalContainerDestroy(TerminalContainer container) override {}
  const char* terminalIteratorGetStringAttribute(TerminalContainer container, TerminalIterator iterator,
                                                 const char* attributeName) override;
  bool terminalIteratorGetBoolAttribute(TerminalContainer container, TerminalIterator iterator,
                                        const char* attributeName) override;
  // No terminal name is valid on a simulated device.
  bool validateTerminalURI(const char* terminal) override { return false; }
  bool areTerminalURIsEqual(const char* first, const char* second) override;

 private:
  // Starts at 0 and is raised before each return, so numbers begin at 1; as a uint32_t it wraps to
  // 0 after 4294967295 calls.
  uint32_t routeCounter_ = 0;
};

}  // namespace rocout
