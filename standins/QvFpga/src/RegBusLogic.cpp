/*
 * Executes the 64-bit instruction words that reach the bus through the board's instruction FIFO,
 * applies them to the board's targets, and exposes the outcome through a status/data/control
 * handshake. consume() runs each word through execute(), which decodes it, reads or writes a
 * Target, and queues an answer for reads, acknowledged writes and errors. Answers show one at a
 * time: readStatus() reports the front answer after `latency` polls and latches its data, the host
 * takes it with control 1 or 2, and then writes 0 to show the next. After an error, further words
 * are dropped until control 0 clears it.
 */
#include "RegBusLogic.h"

#include "Board.h"
#include "QvFpga.h"

namespace qvfpga {

namespace {
constexpr uint32_t kOpWrite = 0x00;
constexpr uint32_t kOpWriteAcknowledged = 0x01;
constexpr uint32_t kOpRead = 0x02;
constexpr uint32_t kOpWriteExtension = 0x04;
constexpr uint32_t kOpReadExtension = 0x06;
}  // namespace

// transferCount counts FIFO transfers, not words. Once an error answer exists, the remaining words
// of this and later transfers are ignored.
void RegBusLogic::consume(const uint64_t* words, size_t count) {
  ++transferCount;
  for (size_t i = 0; i < count && !failed_; ++i) execute(words[i]);
}

// Layout: opcode in bits 56-63, 16-bit address in bits 40-55, 32-bit value in bits 8-39 and target
// id in bits 0-7.
void RegBusLogic::execute(uint64_t word) {
  const uint32_t op = static_cast<uint32_t>(word >> 56);
  const uint8_t targetId = static_cast<uint8_t>(word);
  const uint32_t low = static_cast<uint32_t>(word >> 40) & 0xFFFF;
  const uint64_t value = (word >> 8) & 0xFFFFFFFFull;
  // Extension flags are read and then cleared, so an extension applies only to the word that
  // immediately follows it.
  const bool readExtension = readExtension_;
  const bool writeExtension = writeExtension_;
  readExtension_ = writeExtension_ = false;

  switch (op) {
    case kOpReadExtension:
      readExtension_ = true;
      readHigh_ = low;
      return;
    case kOpWriteExtension:
      writeExtension_ = true;
      writeHigh_ = low;
      writeValueHigh_ = value;
      return;
    case kOpRead:
    case kOpWrite:
    case kOpWriteAcknowledged:
      break;
    default:
      fail(kQvFpgaBusErrBadOpcode);
      return;
  }

  const bool isRead = op == kOpRead;
  const bool answers = isRead || op == kOpWriteAcknowledged;
  // An injected failure takes the place of the next answering word (a read or an acknowledged
  // write), which then never reaches its target.
  if (answers && failNext) {
    answer(Kind::Error, *failNext);
    failNext.reset();
    return;
  }
  Target* target = board_.target(targetId);
  if (target == nullptr) {
    fail(kQvFpgaBusErrUnknownTarget);
    return;
  }
  if (isRead) {
    const uint32_t address = (readExtension ? readHigh_ << 16 : 0) | low;
    const uint64_t result = target->read(address);
    if (state().tracing)
      accesses.push_back({false, targetId, address, result, transferCount, static_cast<uint8_t>(op)});
    answer(Kind::Read, result);
    return;
  }
  // Example: a write extension with address 0x0001 and value 0xAB, followed by a write to 0x0002
  // with value 0x10, stores 0xAB00000010 at 0x00010002.
  const uint32_t address = (writeExtension ? writeHigh_ << 16 : 0) | low;
  const uint64_t written = (writeExtension ? writeValueHigh_ << 32 : 0) | value;
  target->write(address, written);
  if (state().tracing)
    accesses.push_back({true, targetId, address, written, transferCount, static_cast<uint8_t>(op)});
  // A plain write (opcode 0) leaves no answer to wait for.
  if (answers) answer(Kind::Written, 0);
}

// A new answer is shown at once only when nothing is on show and the host has not yet written
// control 0 after its last acknowledgement.
void RegBusLogic::answer(Kind kind, uint64_t data) {
  answers_.push_back({kind, data});
  if (kind == Kind::Error) failed_ = true;
  if (!shown_ && !acked_) showNext();
}

void RegBusLogic::showNext() {
  if (answers_.empty()) return;
  shown_ = true;
  pollsLeft_ = latency;
}

// Returns 0 while silent, while nothing is shown, and for the first `latency` polls. Example:
// latency 2 gives 0, 0 and then the real status. The data register is latched here, not when the
// answer is queued.
uint32_t RegBusLogic::readStatus() {
  if (silent || !shown_) return 0;
  if (pollsLeft_ > 0) {
    --pollsLeft_;
    return 0;
  }
  // The data register changes only when its answer shows.
  if (answers_.front().kind != Kind::Written) data_ = answers_.front().data;
  switch (answers_.front().kind) {
    case Kind::Read:
      return 1u;
    case Kind::Written:
      return 2u;
    case Kind::Error:
      return 4u;
  }
  return 0;
}

// `shown` is true only when the host could see the answer through readStatus. An acknowledgement
// removes the front answer only if it matches the visible kind. An error answer cannot be
// acknowledged this way; writing 0 discards every queued answer and lets words run again.
void RegBusLogic::writeControl(uint32_t value) {
  if (state().tracing) controlWrites.push_back(value);
  const bool shown = shown_ && !silent && pollsLeft_ == 0;
  switch (value) {
    case 0:
      acked_ = false;
      if (shown_ && answers_.front().kind == Kind::Error) {
        answers_.clear();
        shown_ = failed_ = false;
        readExtension_ = writeExtension_ = false;
      }
      if (!shown_) showNext();
      return;
    case 1:
    case 2:
      if (shown && answers_.front().kind == (value == 1 ? Kind::Read : Kind::Written)) {
        answers_.pop_front();
        shown_ = false;
        acked_ = true;
      }
      return;
    case 3:
      reset();
      return;
    default:
      return;
  }
}

// Latency, silence, a pending failNext, the traces and transferCount are left as they are.
void RegBusLogic::reset() {
  answers_.clear();
  shown_ = acked_ = failed_ = false;
  readExtension_ = writeExtension_ = false;
  pollsLeft_ = 0;
  data_ = 0;
}

}  // namespace qvfpga
