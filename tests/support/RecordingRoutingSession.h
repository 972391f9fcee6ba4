// A routing session that logs every route call with its arguments, numbers routes 1, 2, 3 ...
// and can be told to make any call fail with a given status. The failure's description names
// the call's argument under "terminal", as a routing library's report would.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rocout/session/RoCoSessionInterface.h"

namespace qvtest {

class RecordingRoutingSession : public rocout::RoCoSessionInterface {
 public:
  enum class Call { calculate, reserve, program, unprogram, unreserve, destroy, reset, nextTerminal };

  // Calls of that kind fail from now on: every one when `argument` is empty, else those whose
  // argument equals it (the destination of a calculate, the terminal of a reset, the name of the
  // terminal a terminal step leaves, the route number in decimal otherwise). A failing calculate
  // hands out no route number.
  void failOn(Call call, int32_t status, std::string argument = "");
  void clearFailures() { failures_.clear(); }

  // The names of a device's terminals, in enumeration order; a device without a list has none.
  void setDeviceTerminals(const std::string& device, std::vector<std::string> names);

  // "calculate <source> <destination> = <n>", "reserve <n>", "program <n>", "unprogram <n>",
  // "unreserve <n>", "destroy <n>", "reset <terminal> <mode>", "next terminal <name>" (only when it
  // fails), "release terminals <device>"; a failed call ends in " failed".
  const std::vector<std::string>& log() const { return log_; }
  // The log so far, which starts afresh.
  std::vector<std::string> takeLog();

  uint32_t calculateRoute(const char* source, const char* destination, void* routeAttributes) override;
  void reserveRoute(uint32_t route) override;
  void programRoute(uint32_t route) override;
  void unprogramRoute(uint32_t route) override;
  void unreserveRoute(uint32_t route) override;
  void destroyRoute(uint32_t route) override;
  void resetTerminal(const char* terminal, const char* resetValue) override;
  uint32_t calculateResetTerminal(const char* terminal, const char* resetValue) override { return ++routes_; }
  void destroyImmediateRoute(void* first, void* second) override {}
  void initiateDeviceReset(const char* deviceName) override {}
  void completeDeviceReset(const char* deviceName) override {}
  // Containers are snapshots of the device's list; an iterator points at a name in it.
  rocout::TerminalContainer getTerminalNamesAndAttributesForDevice(
      const char* deviceName, const std::vector<std::string>& attributeNames) override;
  rocout::TerminalIterator terminalContainerBegin(rocout::TerminalContainer container) override;
  void terminalIteratorNext(rocout::TerminalIterator* iterator) override;
  bool terminalIteratorIsEnd(rocout::TerminalContainer container, rocout::TerminalIterator iterator) override;
  void terminalContainerDestroy(rocout::TerminalContainer container) override;
  // "name" gives the terminal's name, every other attribute "".
  const char* terminalIteratorGetStringAttribute(rocout::TerminalContainer container,
                                                 rocout::TerminalIterator iterator,
                                                 const char* attributeName) override;
  bool terminalIteratorGetBoolAttribute(rocout::TerminalContainer container,
                                        rocout::TerminalIterator iterator,
                                        const char* attributeName) override {
    return false;
  }
  bool validateTerminalURI(const char* terminal) override { return true; }
  bool areTerminalURIsEqual(const char* first, const char* second) override;

 private:
  struct Failure {
    Call call;
    int32_t status;
    std::string argument;
  };

  // Logs the entry; throws when a failure matches.
  void record(Call call, const std::string& argument, std::string entry);
  void routeStep(Call call, const char* name, uint32_t route);

  struct Container {
    std::string device;
    std::vector<std::string> names;
  };

  std::vector<Failure> failures_;
  std::vector<std::string> log_;
  uint32_t routes_ = 0;
  std::map<std::string, std::vector<std::string>> terminals_;
  std::vector<std::unique_ptr<Container>> containers_;
};

}  // namespace qvtest
