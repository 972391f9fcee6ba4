// The action a terminal walk runs for each terminal of one device, with the routing session and
// the device's name it was made with.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "rocout/session/TerminalEnumeration.h"

namespace qvsdo {

class TerminalVisitor {
 public:
  // The terminal reference is valid only during the call.
  using Action = std::function<void(rocout::RoCoSessionInterface& session, const std::string& deviceName,
                                    const rocout::TerminalIteratorRef& terminal)>;

  TerminalVisitor(Action action, rocout::RoCoSessionInterface* session, std::string deviceName)
      : action_(std::move(action)), session_(session), deviceName_(std::move(deviceName)) {}

  void operator()(const rocout::TerminalIteratorRef& terminal) const {
    action_(*session_, deviceName_, terminal);
  }

 private:
  Action action_;
  rocout::RoCoSessionInterface* session_;
  std::string deviceName_;
};

}  // namespace qvsdo
