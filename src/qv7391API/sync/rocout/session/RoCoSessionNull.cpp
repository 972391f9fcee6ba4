/*
 * Answers the simulated session's non-empty operations. Route numbers come from a counter, an
 * iterator step always ends the walk, and every per-terminal question raises an invalid-parameter
 * error because no terminal exists.
 */
#include "rocout/session/RoCoSessionNull.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace rocout {

namespace {

// No terminal exists to be asked about.
[[noreturn]] void raiseNoTerminal(int32_t line) {
  qverr_raise(qvapalerr_invalidParameter, "-52005", "rocout/session/RoCoSessionNull", line);
}

}  // namespace

// Route and reset calculations share one counter, so the first call of either returns 1 and the
// next returns 2.
uint32_t RoCoSessionNull::calculateRoute(const char*, const char*, void*) { return ++routeCounter_; }

uint32_t RoCoSessionNull::calculateResetTerminal(const char*, const char*) { return ++routeCounter_; }

void RoCoSessionNull::terminalIteratorNext(TerminalIterator* iterator) {
  if (iterator != nullptr) *iterator = nullptr;
}

const char* RoCoSessionNull::terminalIteratorGetStringAttribute(TerminalContainer, TerminalIterator,
                                                                const char*) {
  raiseNoTerminal(148);
}

bool RoCoSessionNull::terminalIteratorGetBoolAttribute(TerminalContainer, TerminalIterator, const char*) {
  raiseNoTerminal(153);
}

bool RoCoSessionNull::areTerminalURIsEqual(const char*, const char*) { raiseNoTerminal(160); }

}  // namespace rocout
