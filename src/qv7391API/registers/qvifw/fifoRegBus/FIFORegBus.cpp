/*
 * Implements the register bus. Instructions are packed into 64-bit words and streamed through the
 * DMA FIFO in batches; status and control register handshakes then collect each read result from
 * the data register, or confirm an acknowledged write. Every public call holds lock_, so one
 * caller's send and its handshakes never interleave with another's. Each handshake ends by writing
 * the idle control value, even after an error.
 */
#include "qvifw/fifoRegBus/FIFORegBus.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "errors/ApalStatus.h"
#include "platform/Time.h"

namespace qvifw {

namespace {

constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvifw/fifoRegBus/FIFORegBus";

constexpr uint32_t kRequestedDepth = 10240;
// Words staged on the stack before each FIFO write.
constexpr size_t kBatchWords = 256;
// A batch goes out once it holds this many words: one more instruction may need two.
constexpr size_t kBatchFlush = kBatchWords - 1;

// The opcode sits in the top byte; an extension word carries the high address and value bits for
// the word that follows it.
constexpr uint64_t kOpWrite = 0x00;
constexpr uint64_t kOpWriteAcknowledged = 0x01;
constexpr uint64_t kOpRead = 0x02;
constexpr uint64_t kOpWriteExtension = 0x04;
constexpr uint64_t kOpReadExtension = 0x06;

// Bits of the FPGA's status register that waitFor polls.
constexpr uint32_t kStatusReadReady = 1u << 0;
constexpr uint32_t kStatusWriteDone = 1u << 1;
constexpr uint32_t kStatusError = 1u << 2;

// Values written to the control register to claim a result, reset, or return to idle.
constexpr uint32_t kControlIdle = 0;
constexpr uint32_t kControlReadTaken = 1;
constexpr uint32_t kControlWriteTaken = 2;
constexpr uint32_t kControlReset = 3;

// Op goes in bits 56-63, the low 16 address bits in 40-55, the low 32 value bits in 8-39 and the
// target in 0-7. For example, word(kOpRead, 0x1234, 0, 3) is 0x0212340000000003.
uint64_t word(uint64_t op, uint64_t address16, uint64_t value32, uint8_t target) {
  return op << 56 | (address16 & 0xFFFF) << 40 | (value32 & 0xFFFFFFFF) << 8 | target;
}

size_t encode(const ReadInstruction& in, bool, uint64_t* out) {
  size_t n = 0;
  // An address above 16 bits first emits a read extension carrying address >> 16, so a read takes
  // one or two words.
  if (in.address > 0xFFFF) out[n++] = word(kOpReadExtension, in.address >> 16, 0, in.targetId);
  out[n++] = word(kOpRead, in.address, 0, in.targetId);
  return n;
}

size_t encode(const WriteInstruction& in, bool acknowledged, uint64_t* out) {
  size_t n = 0;
  // Either an address above 16 bits or a value above 32 bits needs the extension word. For
  // example, address 0x10 with value 0x100000000 sends extension (0, 1), then a write of address
  // 0x10 with value 0.
  if (in.address > 0xFFFF || in.value > 0xFFFFFFFF) {
    out[n++] = word(kOpWriteExtension, in.address >> 16, in.value >> 32, in.targetId);
  }
  // send asks for the acknowledged opcode only on the last instruction of a waited call.
  out[n++] = word(acknowledged ? kOpWriteAcknowledged : kOpWrite, in.address, in.value, in.targetId);
  return n;
}

}  // namespace

FIFORegBus::FIFORegBus(qvisl::Register<uint32_t>& control, qvisl::Register<uint32_t>& status,
                       qvisl::Register<uint64_t>& data, qvisl::Fifo<uint64_t>& fifo,
                       nQVAPALS100::tStatus& result)
    : control_(&control), status_(&status), data_(&data), fifo_(&fifo), lock_(result) {
  // Any failure is left in result for the constructor's caller to check.
  configureFifoDepth(kRequestedDepth, result);
}

void FIFORegBus::read(const ReadInstruction* instruction, uint64_t* value, nQVAPALS100::tStatus& status,
                      uint32_t timeoutMs) {
  readMany(instruction, 1, value, status, timeoutMs);
}

void FIFORegBus::write(const WriteInstruction* instruction, uint8_t wait, nQVAPALS100::tStatus& status,
                       uint32_t timeoutMs) {
  writeMany(instruction, 1, wait, status, timeoutMs);
}

void FIFORegBus::readMany(const ReadInstruction* instructions, uint64_t count, uint64_t* values,
                          nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  // An empty request returns before taking the lock.
  if (status.isError() || count == 0) return;
  if (instructions == nullptr || values == nullptr) {
    status.setCode(qvapalerr_invalidParameter, kComponent, kFile, 96);
    return;
  }
  std::lock_guard<qvapal::CriticalSection> guard(lock_);
  // All reads go out first; their results are then collected one at a time in instruction order.
  send(instructions, count, 0, status, timeoutMs);
  for (uint64_t i = 0; i < count; ++i) {
    // Per result: wait for ready, claim it with read-taken, wait for ready to drop, read the data,
    // then go back to idle.
    waitFor(kReadReady, timeoutMs, status);
    control_->write(kControlReadTaken, status);
    waitFor(kReadTaken, timeoutMs, status);
    values[i] = data_->read(status);
    returnToIdle(status);
  }
}

void FIFORegBus::writeMany(const WriteInstruction* instructions, uint64_t count, uint8_t wait,
                           nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  if (status.isError() || count == 0) return;
  if (instructions == nullptr) {
    status.setCode(qvapalerr_invalidParameter, kComponent, kFile, 117);
    return;
  }
  std::lock_guard<qvapal::CriticalSection> guard(lock_);
  send(instructions, count, wait, status, timeoutMs);
  // Without wait, the call returns once the words are in the FIFO, with no completion check.
  if (wait == 0) return;
  // One handshake covers the whole batch, since only its last write was sent acknowledged.
  waitFor(kWriteDone, timeoutMs, status);
  control_->write(kControlWriteTaken, status);
  waitFor(kWriteTaken, timeoutMs, status);
  returnToIdle(status);
}

void FIFORegBus::reset(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  std::lock_guard<qvapal::CriticalSection> guard(lock_);
  // Restarts the FIFO, then pulses control through reset back to idle.
  fifo_->restart(status);
  control_->write(kControlReset, status);
  control_->write(kControlIdle, status);
}

void FIFORegBus::configureFifoDepth(uint32_t requestedDepth, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  std::lock_guard<qvapal::CriticalSection> guard(lock_);
  size_t granted = 0;
  fifo_->configure(requestedDepth, &granted, status);
  if (status.isNotError()) {
    // Clamps a granted depth above uint32_t's range; on failure fifoDepth_ keeps its previous
    // value, 0 before any success.
    fifoDepth_ = static_cast<uint32_t>(std::min<size_t>(granted, std::numeric_limits<uint32_t>::max()));
  }
}

uint32_t FIFORegBus::getFifoDepth() {
  std::lock_guard<qvapal::CriticalSection> guard(lock_);
  return fifoDepth_;
}

template <class Instruction>
void FIFORegBus::send(const Instruction* instructions, uint64_t count, uint8_t wait,
                      nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  uint64_t batch[kBatchWords];
  size_t used = 0;
  size_t remaining = 0;
  for (uint64_t i = 0; i < count && status.isNotError(); ++i) {
    // Only the last instruction of a waited call is encoded as acknowledged.
    used += encode(instructions[i], wait != 0 && i + 1 == count, batch + used);
    // Flushing at 255 words leaves room for a two-word instruction. For example, at 254 words a
    // two-word write reaches 256 and triggers the flush.
    if (used >= kBatchFlush) {
      fifo_->write(batch, used, timeoutMs, &remaining, status);
      used = 0;
    }
  }
  if (used > 0) fifo_->write(batch, used, timeoutMs, &remaining, status);
}

// Polls the status register until the phase's condition holds, the FPGA raises its error bit,
// status fails or timeoutMs passes.
void FIFORegBus::waitFor(Phase phase, uint32_t timeoutMs, nQVAPALS100::tStatus& status) {
  bool done = false;
  bool failed = false;
  auto poll = [&] {
    const uint32_t bits = status_->read(status);
    switch (phase) {
      case kReadReady:
        done = (bits & kStatusReadReady) != 0;
        failed = (bits & kStatusError) != 0;
        break;
      case kReadTaken:
        // Each taken phase waits for the FPGA to clear the bit that the phase before it waited to
        // see set.
        done = (bits & kStatusReadReady) == 0;
        break;
      case kWriteDone:
        done = (bits & kStatusWriteDone) != 0;
        failed = (bits & kStatusError) != 0;
        break;
      case kWriteTaken:
        done = (bits & kStatusWriteDone) == 0;
        break;
    }
  };
  // The FPGA mostly answers before the first poll: the deadline, and its clock readings, are
  // paid for only when it has not. Started right after that poll, it expires as it always did.
  poll();
  if (!done && !failed && status.isNotError()) {
    qvapal::Timer deadline;
    deadline.setTimeout(timeoutMs);
    deadline.start();
    // A poll still runs after the deadline is seen to pass, so an answer that arrives at the last
    // moment is kept.
    bool expired = deadline.expired();
    for (;;) {
      if (!failed && status.isNotError()) qvapal_yield();
      if (expired || failed || status.isError()) break;
      expired = deadline.expired();
      poll();
      if (done) break;
    }
  }
  if (failed) {
    // On the error bit, the data register's low 32 bits are read as a signed code.
    int32_t code = static_cast<int32_t>(static_cast<uint32_t>(data_->read(status)));
    // An error flag must fail the call even when the FPGA left no error code behind.
    if (code >= 0) code = qvapalerr_softwareFault;
    status.setCode(code, kComponent, kFile, 203);
  }
  // Timeout is reported only when nothing else failed, so an error flag or a bus error keeps its
  // own code.
  if (!done && status.isNotError()) status.setCode(qvapalerr_timeout, kComponent, kFile, 206);
}

void FIFORegBus::returnToIdle(nQVAPALS100::tStatus& status) {
  // Without an error the caller's status takes the write's code by the same rule a merge would.
  if (status.isNotError()) {
    control_->write(kControlIdle, status);
    return;
  }
  // Back at idle even after a failure, so the next call starts from a clean handshake.
  nQVAPALS100::tStatus scratch;
  control_->write(kControlIdle, scratch);
  status.merge(scratch);
}

}  // namespace qvifw
