// Walking a device's terminals: get a container, hold it in a guard, then begin, and while not at
// the end use the iterator and step it on.
#pragma once

#include <string>

#include "rocout/session/RoCoSessionInterface.h"

namespace rocout {

class TerminalContainerGuard {
 public:
  TerminalContainerGuard(RoCoSessionInterface& session, TerminalContainer container)
      : session_(session), container_(container) {}
  TerminalContainerGuard(const TerminalContainerGuard&) = delete;
  TerminalContainerGuard& operator=(const TerminalContainerGuard&) = delete;
  ~TerminalContainerGuard() { session_.terminalContainerDestroy(container_); }

  TerminalContainer container() const { return container_; }

  // Calls visitor(terminal) for each terminal of the container, in order. A failure of the
  // iteration ends the walk and reaches the caller; the visitor goes with the walk.
  template <class Visitor>
  void forEachTerminal(Visitor visitor);

 private:
  RoCoSessionInterface& session_;
  TerminalContainer container_;
};

class TerminalIteratorRef {
 public:
  TerminalIteratorRef(RoCoSessionInterface& session, TerminalContainer container, TerminalIterator iterator)
      : session_(session), container_(container), iterator_(iterator) {}

  // The terminal's "name"; a library that answers no text gives the empty name.
  std::string getName() const;

 private:
  RoCoSessionInterface& session_;
  TerminalContainer container_;
  TerminalIterator iterator_;
};

template <class Visitor>
void TerminalContainerGuard::forEachTerminal(Visitor visitor) {
  for (TerminalIterator it = session_.terminalContainerBegin(container_);
       !session_.terminalIteratorIsEnd(container_, it); session_.terminalIteratorNext(&it)) {
    visitor(TerminalIteratorRef(session_, container_, it));
  }
}

}  // namespace rocout
