/*
 * Keeps one source terminal routed to a set of destinations through a routing session, holding the
 * routes it made in a table keyed by destination. The setters only record the wanted state, each
 * name qualified with the device name. The commit runs releaseStale and then routeNew, which
 * compare that state with the table and with the last committed source. Both collect the names to
 * act on in the scratch set work_.
 */
#include "rocout/RouteSetting.h"

#include <algorithm>
#include <boost/tokenizer.hpp>
#include <iterator>
#include <memory>
#include <utility>

#include "errors/Exception.h"
#include "platform/Utf8.h"
#include "qvsdo/TerminalNames.h"
#include "rocout/session/RoCoSessionInterface.h"

namespace rocout {

RouteSetting::RouteSetting(RoCoSessionInterface& session, std::string deviceName)
    : session_(session), deviceName_(std::move(deviceName)) {}

void RouteSetting::setSource(const std::string& terminal) {
  source_ = qvsdo::qualifyTerminalName(deviceName_, terminal);
}

// The set is built apart and moved in last, so a throw while qualifying keeps the old
// destinations; " a, ,B" yields a and B, and names that differ only in case count once.
void RouteSetting::setDestinations(const std::string& terminalList) {
  TerminalSet wanted;
  const boost::char_separator<char> commas(",");
  for (std::string piece : boost::tokenizer<boost::char_separator<char>>(terminalList, commas)) {
    qvsdo::trimRight(piece);
    qvsdo::trimLeft(piece);
    if (!piece.empty()) wanted.insert(qvsdo::qualifyTerminalName(deviceName_, piece));
  }
  destinations_ = std::move(wanted);
}

// Reset failures are swallowed so that one terminal cannot stop the release of the rest.
void RouteSetting::releaseWorkSet() {
  for (const std::string& name : work_) {
    routes_.erase(name);
    try {
      session_.resetTerminal(name.c_str(), "default");
    } catch (const qverr::Exception&) {
    }
  }
}

// The names are copied out first because releaseWorkSet erases from routes_ while it walks work_.
void RouteSetting::releaseAll() {
  work_.clear();
  for (const auto& entry : routes_) work_.insert(entry.first);
  releaseWorkSet();
}

void RouteSetting::releaseStale() {
  if (qvsstutf8_compareNoCase(source_, committedSource_) != 0) {
    releaseAll();
    return;
  }
  work_.clear();
  for (const auto& entry : routes_) {
    if (!destinations_.contains(entry.first)) work_.insert(entry.first);
  }
  releaseWorkSet();
}

// A changed source reroutes every destination and relies on releaseStale having emptied the table
// first. If make throws, committedSource_ keeps its old value, so the next releaseStale releases
// everything.
void RouteSetting::routeNew() {
  work_.clear();
  if (!source_.empty()) {
    const bool sourceChanged = qvsstutf8_compareNoCase(source_, committedSource_) != 0;
    for (const std::string& name : destinations_) {
      if (sourceChanged || !routes_.contains(name)) work_.insert(name);
    }
  }
  for (const std::string& name : work_) {
    auto route = std::make_unique<ProgrammedRoute>(session_);
    route->make(source_, name);
    // An existing route under the name is kept; the new one is released as it goes.
    routes_.emplace(name, std::move(route));
  }
  committedSource_ = source_;
}

}  // namespace rocout
