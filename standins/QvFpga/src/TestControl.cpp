/*
 * Provides the test-side controls over the simulated library: each function takes the same
 * recursive mutex as the entry points and then reaches straight into the process-wide State. Tests
 * open sessions through openSession (which goes through QvFpgaDll_Open), then define registers,
 * FIFOs and targets, install hooks, inject call faults and shape the bus answers, and finally read
 * back call counts, traces and FIFO contents. Every session-based function looks up the board
 * first; an unknown session makes it do nothing or return 0 or an empty result.
 */
#include <algorithm>
#include <cstring>

#include "Board.h"
#include "QvFpga.h"
#include "QvFpgaTestControl.h"

namespace qvfpga_test {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

qvfpga::Board* board(uint32_t session) {
  const auto it = qvfpga::state().sessions.find(session);
  return it != qvfpga::state().sessions.end() ? it->second : nullptr;
}

qvfpga::Resource* resource(uint32_t session, uint32_t number) {
  qvfpga::Board* b = board(session);
  return b != nullptr ? b->resource(number) : nullptr;
}

qvfpga::Fifo* fifo(uint32_t session, uint32_t number) {
  qvfpga::Resource* r = resource(session, number);
  return r != nullptr ? r->fifo.get() : nullptr;
}

qvfpga::Target* target(uint32_t session, uint8_t id) {
  qvfpga::Board* b = board(session);
  return b != nullptr ? b->target(id) : nullptr;
}

}  // namespace

// Destroying the boards also discards every resource, target, hook and trace. Session handles
// start again from 1 and tracing is turned back on.
void resetAll() {
  auto& s = qvfpga::state();
  Lock lock(s.mutex);
  s.sessions.clear();
  s.boards.clear();
  s.lastSession = 0;
  s.tracing = true;
  s.calls.fill(0);
  s.faults.fill(0);
  s.faultDelays.fill(0);
  s.lastFindType = 0;
  s.sessionCalls.clear();
}

// Returns 0 on any failure, which is never a valid handle because Open skips 0.
uint32_t openSession(const char* resource) {
  uint32_t session = 0;
  return QvFpgaDll_Open(nullptr, nullptr, resource, 0x80000000u, &session) == 0 ? session : 0;
}

std::vector<SessionCall> sessionCalls() {
  Lock lock(qvfpga::state().mutex);
  return qvfpga::state().sessionCalls;
}

uint64_t callCount(Call call) {
  Lock lock(qvfpga::state().mutex);
  return qvfpga::state().calls[static_cast<size_t>(call)];
}

void setTracing(bool on) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::state().tracing = on;
}

// `after` is the number of calls that pass before the fault fires. The fault fires once and then
// clears.
void failNextCall(Call call, int32_t code, uint32_t after) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::state().faults[static_cast<size_t>(call)] = code;
  qvfpga::state().faultDelays[static_cast<size_t>(call)] = after;
}

void setSignature(uint32_t session, const uint32_t (&signature)[4]) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Board* b = board(session)) std::memcpy(b->signature, signature, sizeof(b->signature));
}

// Widths other than 8, 32 or 64, and duplicate names, return 0.
uint32_t defineRegister(uint32_t session, const char* name, uint32_t bits, uint64_t initial) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  if (b == nullptr || name == nullptr || (bits != 8 && bits != 32 && bits != 64)) return 0;
  return b->define(name, bits, initial, nullptr);
}

// U8 FIFOs get 1-byte elements and every other element type gets 8. The resource width is recorded
// as 8 or 64 bits.
uint32_t defineFifo(uint32_t session, const char* name, Direction direction, Element element) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  if (b == nullptr || name == nullptr) return 0;
  const size_t size = element == Element::U8 ? 1 : 8;
  auto f = std::make_unique<qvfpga::Fifo>(direction, size);
  return b->define(name, static_cast<uint32_t>(size * 8), 0, std::move(f));
}

uint32_t findResource(uint32_t session, const char* name) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  return b != nullptr && name != nullptr ? b->find(name) : 0;
}

uint32_t lastFindType() {
  Lock lock(qvfpga::state().mutex);
  return qvfpga::state().lastFindType;
}

uint64_t registerValue(uint32_t session, uint32_t number) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Resource* r = resource(session, number);
  return r != nullptr ? r->value : 0;
}

void setRegisterValue(uint32_t session, uint32_t number, uint64_t value) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Resource* r = resource(session, number)) r->value = value;
}

void setRegisterHook(uint32_t session, uint32_t number, RegisterHook hook) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Resource* r = resource(session, number)) r->hook = std::move(hook);
}

std::vector<RegisterWrite> registerWrites(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  return b != nullptr ? b->registerWrites : std::vector<RegisterWrite>{};
}

// Plays the FPGA side of a target-to-host FIFO. The count is clipped to the room left in the ring,
// the number actually stored is returned, and refill is not called.
size_t pushElements(uint32_t session, uint32_t number, const void* elements, size_t count) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Fifo* f = fifo(session, number);
  if (f == nullptr || f->direction != Direction::TargetToHost || elements == nullptr) return 0;
  const size_t n = std::min(count, f->depth - f->count);
  f->copyIn((f->head + f->count) % f->depth, elements, n);
  f->count += n;
  return n;
}

// Drains what the host wrote to a host-to-target FIFO. Elements handed to a consumer never enter
// the ring, so they cannot be popped.
size_t popElements(uint32_t session, uint32_t number, void* elements, size_t count) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Fifo* f = fifo(session, number);
  if (f == nullptr || f->direction != Direction::HostToTarget || elements == nullptr) return 0;
  const size_t n = std::min(count, f->count);
  f->copyOut(f->head, elements, n);
  f->head = (f->head + n) % f->depth;
  f->count -= n;
  return n;
}

std::vector<Transfer> transfers(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  return b != nullptr ? b->transfers : std::vector<Transfer>{};
}

FifoInfo fifoInfo(uint32_t session, uint32_t number) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Fifo* f = fifo(session, number);
  if (f == nullptr) return {};
  return {f->depth, f->count, f->acquired, f->started, f->starts, f->stops, f->transfers};
}

void setFifoRefill(uint32_t session, uint32_t number, std::function<void()> refill) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Fifo* f = fifo(session, number)) f->refill = std::move(refill);
}

// The pointer refers to the FIFO's vector; ConfigureFifo2 reassigns that vector, after which the
// pointer may no longer be valid.
FifoRing fifoRing(uint32_t session, uint32_t number) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Fifo* f = fifo(session, number);
  return f != nullptr ? FifoRing{f->ring.data(), f->ring.size()} : FifoRing{};
}

// A nonzero grant overrides the depth the next ConfigureFifo2 call would choose; 0 restores the
// normal rounding.
void grantDepth(uint32_t session, uint32_t number, size_t depth) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Fifo* f = fifo(session, number)) f->grant = depth;
}

void setPeerToPeerEndpoint(uint32_t session, uint32_t number, uint32_t endpoint) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Fifo* f = fifo(session, number)) f->endpoint = endpoint;
}

void defineTarget(uint32_t session, uint8_t id) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Board* b = board(session)) b->defineTarget(id);
}

// Reads the stored value directly and bypasses any hook on that address.
uint64_t targetValue(uint32_t session, uint8_t id, uint32_t address) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Target* t = target(session, id);
  if (t == nullptr) return 0;
  const auto it = t->values.find(address);
  return it != t->values.end() ? it->second : 0;
}

void setTargetValue(uint32_t session, uint8_t id, uint32_t address, uint64_t value) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Target* t = target(session, id)) t->values[address] = value;
}

void setAddressHook(uint32_t session, uint8_t id, uint32_t address, AddressHook hook) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Target* t = target(session, id)) t->hooks[address] = std::move(hook);
}

// The fallback serves every address that has no hook of its own set through setAddressHook.
void setTargetHook(uint32_t session, uint8_t id, AddressHook hook) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Target* t = target(session, id)) t->fallback = std::move(hook);
}

// Reads always return `value`, and writes keep the stored value, so the address never changes.
AddressHook readOnly(uint64_t value) {
  return {[value](uint32_t, uint64_t) { return value; },
          [](uint32_t, uint64_t stored, uint64_t) { return stored; }};
}

// Without a read function, reads return the stored value. Example: mask 0x1 and a write of 0x3
// store 0x2.
AddressHook clearOnWrite(uint64_t mask) {
  return {nullptr, [mask](uint32_t, uint64_t, uint64_t written) { return written & ~mask; }};
}

std::vector<BusAccess> busAccesses(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  return b != nullptr ? b->bus.accesses : std::vector<BusAccess>{};
}

std::vector<uint32_t> controlWrites(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::Board* b = board(session);
  return b != nullptr ? b->bus.controlWrites : std::vector<uint32_t>{};
}

// The number of status polls that return 0 before each answer shows; reset() leaves it as it is.
void setAnswerLatency(uint32_t session, uint32_t statusPolls) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Board* b = board(session)) b->bus.latency = statusPolls;
}

void setBusSilent(uint32_t session, bool silent) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Board* b = board(session)) b->bus.silent = silent;
}

// The next read or acknowledged write gets an error answer carrying `data` in place of being
// executed.
void failNextAnswer(uint32_t session, uint64_t data) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::Board* b = board(session)) b->bus.failNext = data;
}

}  // namespace qvfpga_test
