/*
 * Plays a routing session as text. Each routing call builds its log entry and passes it, with the
 * argument failures are matched on, to record. record scans the preset failures in the order they
 * were added: on the first match it logs the entry with " failed" and raises, otherwise it logs
 * the entry. Terminal containers are heap snapshots owned by containers_ and handed out as opaque
 * pointers, and iterators point to names inside a snapshot.
 */
#include "RecordingRoutingSession.h"

#include <strings.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "errors/Exception.h"

namespace qvtest {

namespace {

// A null name becomes "(null)", so entries never read through null and show the missing value.
std::string text(const char* value) { return value != nullptr ? value : "(null)"; }

}  // namespace

void RecordingRoutingSession::failOn(Call call, int32_t status, std::string argument) {
  failures_.push_back({call, status, std::move(argument)});
}

// exchange returns the log and leaves log_ empty.
std::vector<std::string> RecordingRoutingSession::takeLog() { return std::exchange(log_, {}); }

void RecordingRoutingSession::record(Call call, const std::string& argument, std::string entry) {
  for (const Failure& failure : failures_) {
    // A failure with an empty argument matches every call of its kind.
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
  // The counter rises only after record returns, so a failing calculate uses no number. The first
  // success logs "calculate A B = 1" and returns 1.
  log_.back() += " = " + std::to_string(++routes_);
  return routes_;
}

void RecordingRoutingSession::routeStep(Call call, const char* name, uint32_t route) {
  // Route steps are matched on the route in decimal, so failOn(Call::program, status, "2") fails
  // only route 2.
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
  // Matched on the terminal alone; the reset value only appears in the entry.
  record(Call::reset, text(terminal), "reset " + text(terminal) + " " + text(resetValue));
}

void RecordingRoutingSession::setDeviceTerminals(const std::string& device, std::vector<std::string> names) {
  terminals_[device] = std::move(names);
}

rocout::TerminalContainer RecordingRoutingSession::getTerminalNamesAndAttributesForDevice(
    const char* deviceName, const std::vector<std::string>&) {
  // The names are copied, so later setDeviceTerminals calls don't change a container already
  // handed out. An unknown device gives an empty list.
  auto container = std::make_unique<Container>();
  container->device = text(deviceName);
  if (const auto it = terminals_.find(container->device); it != terminals_.end())
    container->names = it->second;
  containers_.push_back(std::move(container));
  return containers_.back().get();
}

rocout::TerminalIterator RecordingRoutingSession::terminalContainerBegin(
    rocout::TerminalContainer container) {
  return container != nullptr ? static_cast<Container*>(container)->names.data() : nullptr;
}

void RecordingRoutingSession::terminalIteratorNext(rocout::TerminalIterator* iterator) {
  auto* name = static_cast<std::string*>(*iterator);
  // Steps are logged only when they fail: a walk's log stays the calls that change something.
  const bool fails = std::any_of(failures_.begin(), failures_.end(), [&](const Failure& failure) {
    // Checked beforehand so that steps which don't fail leave no entry.
    return failure.call == Call::nextTerminal && (failure.argument.empty() || failure.argument == *name);
  });
  if (fails) record(Call::nextTerminal, *name, "next terminal " + *name);
  *iterator = name + 1;
}

bool RecordingRoutingSession::terminalIteratorIsEnd(rocout::TerminalContainer container,
                                                    rocout::TerminalIterator iterator) {
  if (container == nullptr) return true;
  const std::vector<std::string>& names = static_cast<Container*>(container)->names;
  // For an empty list, begin and end are both data(), so the walk ends at once.
  return iterator == names.data() + names.size();
}

void RecordingRoutingSession::terminalContainerDestroy(rocout::TerminalContainer container) {
  // Logged even for a null container.
  log_.push_back("release terminals " +
                 (container != nullptr ? static_cast<Container*>(container)->device : std::string("(null)")));
  // Frees the snapshot; iterators into it are no longer valid.
  std::erase_if(containers_, [&](const std::unique_ptr<Container>& c) { return c.get() == container; });
}

const char* RecordingRoutingSession::terminalIteratorGetStringAttribute(rocout::TerminalContainer,
                                                                        rocout::TerminalIterator iterator,
                                                                        const char* attributeName) {
  if (iterator == nullptr || attributeName == nullptr || std::string_view(attributeName) != "name") return "";
  return static_cast<const std::string*>(iterator)->c_str();
}

bool RecordingRoutingSession::areTerminalURIsEqual(const char* first, const char* second) {
  // The comparison ignores case; a null on either side counts as unequal.
  return first != nullptr && second != nullptr && strcasecmp(first, second) == 0;
}

}  // namespace qvtest
