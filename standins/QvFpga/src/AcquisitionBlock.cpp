#include "AcquisitionBlock.h"

#include <memory>

#include "Board.h"

namespace qvfpga {

namespace {
constexpr uint32_t kBlockSpan = 64;
constexpr uint32_t kCommand = 2;
constexpr uint32_t kStatus = 10;

enum Command : uint64_t { kReset = 1, kStart = 2, kAbort = 4 };
}  // namespace

bool AcquisitionBlock::inBlock(uint32_t address) const {
  return address >= setup_.base && address - setup_.base < kBlockSpan;
}

bool AcquisitionBlock::traitAnswer(uint32_t offset, uint64_t& value) const {
  const qvfpga_test::AcquisitionTraits& t = setup_.traits;
  switch (offset) {
    case kStatus:
      value = (overflow ? 1u : 0u) | (statusBit2 ? 4u : 0u);
      return true;
    case 21:
      value = t.memorySize;
      return true;
    case 22:
      value = t.memoryWordSize;
      return true;
    case 23:
      value = t.memoryTrait23;
      return true;
    case 24:
      value = t.memoryTrait24;
      return true;
    case 26:
      value = t.memoryTrait26;
      return true;
    case 27:
      value = t.sampleWidthBits;
      return true;
    case 28:
      value = t.sampleTrait28;
      return true;
    case 32:
      value = t.transferWidthBits;
      return true;
    case 33:
      value = t.samplesPerTime;
      return true;
    case 37:
      value = t.memoryTrait37;
      return true;
    case 39:
      value = t.fetchFifoNumber;
      return true;
    case 40:
      value = t.statusFifoNumber;
      return true;
    default:
      return false;
  }
}

uint64_t AcquisitionBlock::read(uint32_t address, uint64_t stored) {
  uint64_t value = stored;
  if (inBlock(address)) traitAnswer(static_cast<uint32_t>(address - setup_.base), value);
  return value;
}

uint64_t AcquisitionBlock::write(uint32_t address, uint64_t stored, uint64_t written) {
  if (!inBlock(address)) return written;
  const uint32_t offset = static_cast<uint32_t>(address - setup_.base);
  uint64_t preset = 0;
  if (traitAnswer(offset, preset)) return stored;
  if (offset == kCommand) execute(written);
  return written;
}

void AcquisitionBlock::execute(uint64_t command) {
  commands.push_back(command);
  switch (command) {
    case kReset:
    case kAbort:
      running = false;
      break;
    case kStart:
      running = true;
      break;
    default:
      break;
  }
}

uint64_t AcquisitionBlock::registerValue(uint32_t offset) {
  uint64_t value = 0;
  if (traitAnswer(offset, value)) return value;
  Target* target = board_.target(setup_.target);
  if (target == nullptr) return 0;
  const auto it = target->values.find(static_cast<uint32_t>(setup_.base + offset));
  return it != target->values.end() ? it->second : 0;
}

std::vector<qvfpga_test::AcquisitionBatch> AcquisitionBlock::batches() const {
  std::vector<qvfpga_test::AcquisitionBatch> out;
  uint64_t transfer = 0;
  for (const qvfpga_test::BusAccess& a : board_.bus.accesses) {
    if (!a.write || a.target != setup_.target || !inBlock(a.address)) continue;
    if (out.empty() || a.transfer != transfer) out.emplace_back();
    transfer = a.transfer;
    out.back().writes.push_back({static_cast<uint32_t>(a.address - setup_.base), a.value});
    out.back().waited = a.opcode == 1;
  }
  return out;
}

void AcquisitionBlock::reload() {
  running = false;
  overflow = statusBit2 = false;
  commands.clear();
}

}  // namespace qvfpga

namespace qvfpga_test {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

qvfpga::AcquisitionBlock* block(uint32_t session) {
  const auto it = qvfpga::state().sessions.find(session);
  return it != qvfpga::state().sessions.end() ? it->second->acquisition.get() : nullptr;
}

}  // namespace

void emulateAcquisitionBlock(uint32_t session, const AcquisitionBlockSetup& setup) {
  Lock lock(qvfpga::state().mutex);
  const auto it = qvfpga::state().sessions.find(session);
  if (it == qvfpga::state().sessions.end()) return;
  qvfpga::Board& board = *it->second;

  DescriptorTable table;
  table.records.push_back({0, {{1}, {2000, 1, 0, 0, 1, 0x100}}});
  table.records.push_back(
      {setup.target, {{100, setup.version, setup.oldestCompatibleVersion, 0, 0, setup.base}}});
  serveDescriptorTable(session, std::move(table));

  auto acquisition = std::make_shared<qvfpga::AcquisitionBlock>(board, setup);
  board.acquisition = acquisition;
  defineTarget(session, setup.target);
  // The hooks hold the block weakly: the board owns it.
  std::weak_ptr<qvfpga::AcquisitionBlock> weak = acquisition;
  AddressHook hook;
  hook.read = [weak](uint32_t address, uint64_t stored) {
    const auto b = weak.lock();
    return b ? b->read(address, stored) : stored;
  };
  hook.write = [weak](uint32_t address, uint64_t stored, uint64_t written) {
    const auto b = weak.lock();
    return b ? b->write(address, stored, written) : written;
  };
  setTargetHook(session, setup.target, std::move(hook));
}

void setAcquisitionTraits(uint32_t session, const AcquisitionTraits& traits) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) b->setup().traits = traits;
}

void setAcquisitionStatusBits(uint32_t session, bool overflow, bool bit2) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) {
    b->overflow = overflow;
    b->statusBit2 = bit2;
  }
}

uint64_t acquisitionRegister(uint32_t session, uint32_t offset) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr ? b->registerValue(offset) : 0;
}

std::vector<uint64_t> acquisitionCommands(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr ? b->commands : std::vector<uint64_t>{};
}

bool acquisitionRunning(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr && b->running;
}

std::vector<AcquisitionBatch> acquisitionBatches(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr ? b->batches() : std::vector<AcquisitionBatch>{};
}

}  // namespace qvfpga_test
