/*
 * Implements the simulated board: a numbered, named list of registers and FIFOs, up to 256 target
 * address spaces reached through the register bus, and a RegBusLogic that the board's own
 * instruction FIFO feeds. Fifo keeps a ring of `depth` elements tracked by head and count, and
 * copyOut/copyIn split each copy at the ring's end. Target reads and writes pass the stored value
 * through a per-address hook or else the fallback hook. reload() returns register values, FIFO
 * contents, target values and the bus to their start, while keeping definitions, hooks and FIFO
 * depths.
 */
#include "Board.h"

#include <algorithm>
#include <cstring>

#include "AcquisitionBlock.h"

namespace qvfpga {

// Function-local static, so the single State is built on first use and shared by the library entry
// points and the test controls.
State& state() {
  static State instance;
  return instance;
}

// Callers pass `at` < depth and n <= depth. Example: depth 8, at 6, n 5 gives first = 2 (elements
// 6..7), then 3 more from element 0.
void Fifo::copyOut(size_t at, void* out, size_t n) const {
  if (n == 0) return;
  const size_t first = std::min(n, depth - at);
  std::memcpy(out, ring.data() + at * elementSize, first * elementSize);
  if (n > first)
    std::memcpy(static_cast<uint8_t*>(out) + first * elementSize, ring.data(), (n - first) * elementSize);
}

void Fifo::copyIn(size_t at, const void* in, size_t n) {
  if (n == 0) return;
  const size_t first = std::min(n, depth - at);
  std::memcpy(ring.data() + at * elementSize, in, first * elementSize);
  if (n > first)
    std::memcpy(ring.data(), static_cast<const uint8_t*>(in) + first * elementSize,
                (n - first) * elementSize);
}

// An address never written reads as 0 before any hook sees it. A hook set for that address takes
// priority over the fallback, and a hook without a read function returns the stored value
// unchanged.
uint64_t Target::read(uint32_t address) {
  const auto v = values.find(address);
  const uint64_t stored = v != values.end() ? v->second : 0;
  const auto h = hooks.find(address);
  const qvfpga_test::AddressHook& hook = h != hooks.end() ? h->second : fallback;
  return hook.read ? hook.read(address, stored) : stored;
}

// operator[] creates the entry before the hook runs, so the hook receives the old value (0 when
// new) and its return value becomes the new stored value.
void Target::write(uint32_t address, uint64_t value) {
  uint64_t& stored = values[address];
  const auto h = hooks.find(address);
  const qvfpga_test::AddressHook& hook = h != hooks.end() ? h->second : fallback;
  stored = hook.write ? hook.write(address, stored, value) : value;
}

// On a fresh board these are the first four defines, so control, status, data and the instruction
// FIFO get numbers 1 to 4 in that order.
Board::Board() : bus(*this) {
  const uint32_t control = define("fifo reg bus ctrl 0", 32, 0, nullptr);
  const uint32_t status = define("fifo reg bus status 0", 32, 0, nullptr);
  const uint32_t data = define("fifo reg bus data 0", 64, 0, nullptr);
  auto fifo = std::make_unique<Fifo>(qvfpga_test::Direction::HostToTarget, sizeof(uint64_t));
  // Words written to this FIFO never enter its ring; they go straight to the bus logic for
  // decoding.
  fifo->consumer = [this](const uint64_t* words, size_t count) { bus.consume(words, count); };
  define("reg.host instruction fifo 0", 64, 0, std::move(fifo));

  resource(control)->hook.write = [this](uint64_t, uint64_t written) {
    bus.writeControl(static_cast<uint32_t>(written));
    return written;
  };
  // Status and data reads come from the bus logic, and their write hooks keep the stored value, so
  // host writes to them have no effect.
  resource(status)->hook = {[this](uint64_t) { return static_cast<uint64_t>(bus.readStatus()); },
                            [](uint64_t stored, uint64_t) { return stored; }};
  resource(data)->hook = {[this](uint64_t) { return bus.readData(); },
                          [](uint64_t stored, uint64_t) { return stored; }};
}

// Returns 0 for a duplicate name. Otherwise it returns the 1-based position in resources_, which
// is what resource() and find() use.
uint32_t Board::define(const std::string& name, uint32_t bits, uint64_t initial, std::unique_ptr<Fifo> fifo) {
  if (names_.count(name) != 0) return 0;
  Resource r;
  r.name = name;
  r.bits = bits;
  r.initial = r.value = initial;
  r.fifo = std::move(fifo);
  resources_.push_back(std::move(r));
  const uint32_t number = static_cast<uint32_t>(resources_.size());
  names_[name] = number;
  return number;
}

Resource* Board::resource(uint32_t number) {
  return number >= 1 && number <= resources_.size() ? &resources_[number - 1] : nullptr;
}

uint32_t Board::find(const char* name) const {
  const auto it = names_.find(name);
  return it != names_.end() ? it->second : 0;
}

void Board::defineTarget(uint8_t id) {
  if (!targets_[id]) targets_[id] = std::make_unique<Target>();
}

// FIFO depth, grant and the start/stop/transfer counters survive. Target hooks also stay, but
// stored target values are dropped.
void Board::reload() {
  for (Resource& r : resources_) {
    r.value = r.initial;
    if (r.fifo) {
      r.fifo->clear();
      r.fifo->started = false;
    }
  }
  for (auto& t : targets_) {
    if (t) t->values.clear();
  }
  bus.reset();
  if (acquisition) acquisition->reload();
}

}  // namespace qvfpga
