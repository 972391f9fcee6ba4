#include "RecordingRoutingSession.h"

#include <strings.h>

#include <utility>

#include "errors/Exception.h"

namespace qvtest {

namespace {

std::string text(const char* value) { return value != nullptr ? value : "(null)"; }

}  // namespace

void RecordingRoutingSession::failOn(Call call, int32_t status, std::string argument) {
  failures_.push_back({call, status, std::move(argument)});
}

std::vector<std::string> RecordingRoutingSession::takeLog() { return std::exchange(log_, {}); }

void RecordingRoutingSession::record(Call call, const std::string& argument, std::string entry) {
  for (const Failure& failure : failures_) {
    if (failure.call != call || (!failure.argument.empty() && failure.argument != argument)) continue;
    log_.push_back(entry + " failed");
    qverr_raiseWithRootText(failure.status, "routing failure", "tests/support/RecordingRoutingSession", 1,
                            "terminal", argument.c_str());
  }
  log_.push_back(std::move(entry));
}

uint32_t RecordingRoutingSession::calculateRoute(const char* source, const char* destination, void*) {
  const std::string entry = "calculate " + text(source) + " " + text(destination);
  record(Call::calculate, text(destination), entry);
  log_.back() += " = " + std::to_string(++routes_);
  return routes_;
}

void RecordingRoutingSession::routeStep(Call call, const char* name, uint32_t route) {
  record(call, std::to_string(route), name + (" " + std::to_string(route)));
}

void RecordingRoutingSession::reserveRoute(uint32_t route) { routeStep(Call::reserve, "reserve", route); }
void RecordingRoutingSession::programRoute(uint32_t route) { routeStep(Call::program, "program", route); }
void RecordingRoutingSession::unprogramRoute(uint32_t route) {
  routeStep(Call::unprogram, "unprogram", route);
}
void RecordingRoutingSession::unreserveRoute(uint32_t route) {
  routeStep(Call::unreserve, "unreserve", route);
}
void RecordingRoutingSession::destroyRoute(uint32_t route) { routeStep(Call::destroy, "destroy", route); }

void RecordingRoutingSession::resetTerminal(const char* terminal, const char* resetValue) {
  record(Call::reset, text(terminal), "reset " + text(terminal) + " " + text(resetValue));
}

bool RecordingRoutingSession::areTerminalURIsEqual(const char* first, const char* second) {
  return first != nullptr && second != nullptr && strcasecmp(first, second) == 0;
}

}  // namespace qvtest
