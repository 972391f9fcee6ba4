// The in-memory FPGA of one board: resources by number and name, target address spaces, bus logic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "QvFpgaTestControl.h"
#include "RegBusLogic.h"

namespace qvfpga {

class AcquisitionBlock;

struct Fifo {
  Fifo(qvfpga_test::Direction d, size_t size) : direction(d), elementSize(size) { resize(depth); }

  qvfpga_test::Direction direction;
  size_t elementSize;
  size_t depth = 1024;
  size_t grant = 0;
  std::vector<uint8_t> ring;
  size_t head = 0;      // first element held
  size_t count = 0;     // elements held
  size_t acquired = 0;  // elements handed to the host and not yet released
  bool started = false;
  uint64_t starts = 0;
  uint64_t stops = 0;
  uint64_t transfers = 0;
  uint32_t endpoint = 0;
  // Host-to-target elements go here instead of the ring when set (u64 FIFOs only).
  std::function<void(const uint64_t*, size_t)> consumer;
  // Target-to-host: called after the host took elements out (a read or a release), so the FPGA
  // side can move in what waits.
  std::function<void()> refill;

  void clear() { head = count = acquired = 0; }
  void resize(size_t elements) {
    depth = elements;
    ring.assign(depth * elementSize, 0);
    clear();
  }
  size_t freeSpace() const { return depth - count - acquired; }
  // Copies n elements from/to the ring starting at element index `at`, across the wrap.
  void copyOut(size_t at, void* out, size_t n) const;
  void copyIn(size_t at, const void* in, size_t n);
};

struct Resource {
  std::string name;
  uint32_t bits = 0;  // registers: 8, 32 or 64; FIFOs: element bits
  uint64_t initial = 0;
  uint64_t value = 0;
  qvfpga_test::RegisterHook hook;
  std::unique_ptr<Fifo> fifo;
};

struct Target {
  std::unordered_map<uint32_t, uint64_t> values;
  std::unordered_map<uint32_t, qvfpga_test::AddressHook> hooks;
  qvfpga_test::AddressHook fallback;

  uint64_t read(uint32_t address);
  void write(uint32_t address, uint64_t value);
};

class Board {
 public:
  Board();

  uint32_t define(const std::string& name, uint32_t bits, uint64_t initial, std::unique_ptr<Fifo> fifo);
  Resource* resource(uint32_t number);
  uint32_t find(const char* name) const;
  Target* target(uint8_t id) { return targets_[id].get(); }
  void defineTarget(uint8_t id);
  void reload();

  uint32_t signature[4] = {0x7391A001u, 0x4D6F6F6Eu, 0x72697365u, 0x00000001u};
  RegBusLogic bus;
  std::vector<qvfpga_test::RegisterWrite> registerWrites;
  std::vector<qvfpga_test::Transfer> transfers;
  std::shared_ptr<AcquisitionBlock> acquisition;

 private:
  std::vector<Resource> resources_;
  std::map<std::string, uint32_t> names_;
  std::array<std::unique_ptr<Target>, 256> targets_;
};

// Process-wide state; every entry point and test-control call holds `mutex`.
struct State {
  std::recursive_mutex mutex;
  std::map<std::string, std::unique_ptr<Board>> boards;
  std::map<uint32_t, Board*> sessions;
  uint32_t lastSession = 0;
  bool tracing = true;
  uint32_t lastFindType = 0;
  std::vector<qvfpga_test::SessionCall> sessionCalls;
  std::array<uint64_t, static_cast<size_t>(qvfpga_test::Call::Count)> calls{};
  std::array<int32_t, static_cast<size_t>(qvfpga_test::Call::Count)> faults{};
  std::array<uint32_t, static_cast<size_t>(qvfpga_test::Call::Count)> faultDelays{};
};
State& state();

}  // namespace qvfpga
