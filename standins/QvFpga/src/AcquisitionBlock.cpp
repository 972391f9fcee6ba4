/*
 * Emulates an acquisition block in one instruction target's address space, reached through the
 * target hook that emulateAcquisitionBlock installs for the 64 addresses from the block base.
 * Offsets with a trait answer read back traits or status flags and ignore writes. Other offsets
 * store plainly, except that a command write runs the command and a 1 at the fetch strobe queues a
 * Stream of sample bytes plus fill. Tests move records along with advance and completeRecord,
 * which push type/payload pairs into the U64 status FIFO, while pump feeds queued streams into the
 * U8 fetch FIFO.
 */
#include "AcquisitionBlock.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "Board.h"

namespace qvfpga {

namespace {
constexpr uint32_t kBlockSpan = 64;
constexpr uint32_t kCommand = 2;
constexpr uint32_t kStatus = 10;
constexpr uint32_t kFetchStrobe = 13;

enum Command : uint64_t { kReset = 1, kStart = 2, kAbort = 4, kStatusRequest = 8 };
}  // namespace

bool AcquisitionBlock::inBlock(uint32_t address) const {
  // Subtracting only after the lower-bound check keeps the test right even when base + 64 would
  // pass 2^32; base 100 covers addresses 100 to 163.
  return address >= setup_.base && address - setup_.base < kBlockSpan;
}

// Offsets listed here are read-only views of traits or status flags: true makes write() keep the
// stored value and read() answer from here. Offset 10 packs overflow as bit 0 and statusBit2 as
// bit 2, so both set read 5.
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
      // The slots the fetch channel selection keeps: the host reads it again before each fetch.
      value = static_cast<uint64_t>(std::popcount(selectedSlots()));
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
  // Outside the block, or at an offset with no trait answer, the target's stored value passes
  // through unchanged.
  if (inBlock(address)) traitAnswer(static_cast<uint32_t>(address - setup_.base), value);
  return value;
}

uint64_t AcquisitionBlock::write(uint32_t address, uint64_t stored, uint64_t written) {
  // The returned value is what the target stores, so addresses outside the block store what was
  // written.
  if (!inBlock(address)) return written;
  const uint32_t offset = static_cast<uint32_t>(address - setup_.base);
  uint64_t preset = 0;
  // Trait offsets keep their stored value, and no command or fetch request runs for them.
  if (traitAnswer(offset, preset)) return stored;
  // The command word is still stored, so reading offset 2 later gives the last command.
  if (offset == kCommand) execute(written);
  // The request registers come before the strobe in the same batch.
  if (offset == kFetchStrobe && written == 1) fetchRequest();
  return written;
}

uint64_t AcquisitionBlock::selectedSlots() const {
  // A mask of the low samplesPerTime bits; 64 or more gives all ones because a 64-bit shift by 64
  // is undefined. Four slots give 0xF.
  const uint64_t all = setup_.traits.samplesPerTime >= 64 ? ~uint64_t{0}
                                                          : (uint64_t{1} << setup_.traits.samplesPerTime) - 1;
  if (channelSelectTarget == 0) return all;
  const Target* target = board_.target(channelSelectTarget);
  // A named but undefined target also falls back to every slot.
  if (target == nullptr) return all;
  const auto it = target->values.find(channelSelectAddress);
  // Bits 16 to 31: the slot positions that carry a requested channel. None programmed yet: every slot.
  const uint64_t chosen = it != target->values.end() ? (it->second >> 16 & 0xFFFF) & all : 0;
  // With 4 slots and a stored 0x00050000, chosen is 0b0101, so slots 0 and 2 are sent; bits beyond
  // samplesPerTime are masked off, and a result of 0 means every slot.
  return chosen != 0 ? chosen : all;
}

// Pads a request to whole transfer words. Two 16-bit slots in a 64-bit transfer give perWord 2; 5
// times miss 1 time, so 4 fill bytes; 6 times need none. No slots, or a sample time wider than a
// transfer word, get no fill.
uint64_t AcquisitionBlock::fillBytes(uint64_t times, uint64_t slots) const {
  const qvfpga_test::AcquisitionTraits& t = setup_.traits;
  const uint64_t bitsPerTime = static_cast<uint64_t>(std::popcount(slots)) * t.sampleWidthBits;
  if (bitsPerTime == 0 || t.transferWidthBits < bitsPerTime) return 0;
  const uint64_t perWord = t.transferWidthBits / bitsPerTime;
  return (perWord - times % perWord) % perWord * bytesPerTime(slots);
}

void AcquisitionBlock::fetchRequest() {
  const uint64_t units = unitsPerTime();
  const uint64_t record = reg(16);
  const uint64_t saved = record_;
  // recordStart() reads record_, so the requested record is swapped in and the running record
  // restored right after.
  record_ = record;
  const uint64_t start = recordStart();
  record_ = saved;
  // Registers 17 and 19 are in memory units. With unitsPerTime 4, record start 1024 and register
  // 17 at 1040, the first sample time is 4; units of 0 give time 0 and no bytes.
  const uint64_t first = units != 0 ? (reg(17) - start) / units : 0;
  const uint64_t times = units != 0 ? reg(19) / units : 0;
  Stream stream{record, first, selectedSlots()};
  stream.bytes = times * bytesPerTime(stream.slots);
  stream.fill = fillBytes(times, stream.slots);
  streams_.push_back(stream);
  keepPattern(streams_.back());
  // Each request answers with a type-0 pair whose payload is 1 when the test marked the record
  // overwritten, else 0.
  push(0, overwrittenRecords.count(record) != 0 ? 1 : 0);
  // What does not fit waits in streams_ until pump runs again, as the fetch FIFO's refill callback
  // makes it do.
  pump();
}

namespace {
// Requests up to this size keep their bytes for the next request of the same data.
constexpr uint64_t kPatternLimit = uint64_t{64} << 20;
}  // namespace

// Lists the byte indices (slot * width + b) of the selected slots, then walks them from offset.
// With width 2 and slots 0b101 the indices are 0, 1, 4, 5, and offset 6 starts at firstTime + 1,
// index 4. Bytes depend only on record, time and index, so runs produced separately join
// seamlessly.
void AcquisitionBlock::makeSampleBytes(const Stream& s, uint64_t offset, uint8_t* out, uint64_t n) const {
  // The byte indices within a sample time that the selected slots carry.
  const uint64_t width = sampleBytes();
  std::vector<uint32_t> indices;
  for (uint64_t slot = 0; slot < 64; ++slot) {
    if ((s.slots >> slot & 1) == 0) continue;
    for (uint64_t b = 0; b < width; ++b) indices.push_back(static_cast<uint32_t>(slot * width + b));
  }
  if (indices.empty()) return;
  const uint64_t perTime = indices.size();
  uint64_t time = s.firstTime + offset / perTime;
  size_t index = static_cast<size_t>(offset % perTime);
  for (uint64_t i = 0; i < n; ++i) {
    out[i] = qvfpga_test::acquisitionSampleByte(s.record, time, indices[index]);
    if (++index == perTime) {
      index = 0;
      ++time;
    }
  }
}

uint64_t AcquisitionBlock::bytesPerTime(uint64_t slots) const {
  return static_cast<uint64_t>(std::popcount(slots)) * sampleBytes();
}

// Record and slots must match, and the stream's bytes must lie inside the pattern. A pattern from
// time 0 with 8 bytes per time and 800 bytes holds times 10 to 99 (720 bytes from byte 80).
bool AcquisitionBlock::patternHolds(const Stream& s) const {
  return pattern_.valid && pattern_.record == s.record && pattern_.slots == s.slots &&
         s.firstTime >= pattern_.firstTime &&
         (s.firstTime - pattern_.firstTime) * bytesPerTime(s.slots) + s.bytes <= pattern_.bytes.size();
}

void AcquisitionBlock::keepPattern(const Stream& s) {
  // Empty streams, ones above kPatternLimit and ones the current pattern already covers leave it
  // as it is; any other stream replaces it.
  if (s.bytes == 0 || s.bytes > kPatternLimit || patternHolds(s)) return;
  pattern_.valid = false;
  pattern_.bytes.resize(s.bytes);
  makeSampleBytes(s, 0, pattern_.bytes.data(), s.bytes);
  pattern_.record = s.record;
  pattern_.firstTime = s.firstTime;
  pattern_.slots = s.slots;
  pattern_.valid = true;
}

void AcquisitionBlock::pump() {
  Resource* r = board_.resource(fetchFifo);
  // Without a defined fetch FIFO nothing moves and the streams stay queued.
  if (r == nullptr || !r->fifo) return;
  Fifo& f = *r->fifo;
  // Bytes go in by runs: as far as the ring is contiguous, the room lasts and the part (samples or
  // fill) goes on.
  while (!streams_.empty() && f.count < f.depth) {
    Stream& s = streams_.front();
    const uint64_t total = s.bytes + s.fill;
    while (s.sent < total && f.count < f.depth) {
      // n is capped by the free room and by the distance to the ring's end, so each copy is
      // contiguous. With depth 16, head 10 and count 4, at is 14 and n is 2; the next run starts
      // at 0.
      const size_t at = (f.head + f.count) % f.depth;
      uint64_t n = std::min<uint64_t>(f.depth - f.count, f.depth - at);
      uint8_t* out = f.ring.data() + at;
      if (s.sent < s.bytes) {
        // A run never crosses from sample bytes into fill.
        n = std::min(n, s.bytes - s.sent);
        // Pattern bytes equal freshly made ones, since both come from makeSampleBytes with the
        // same record, slots and times.
        if (patternHolds(s)) {
          const uint64_t from = (s.firstTime - pattern_.firstTime) * bytesPerTime(s.slots) + s.sent;
          std::memcpy(out, pattern_.bytes.data() + from, n);
        } else {
          makeSampleBytes(s, s.sent, out, n);
        }
      } else {
        n = std::min(n, total - s.sent);
        std::memset(out, 0xEE, n);  // fill
      }
      f.count += n;
      s.sent += n;
    }
    // A partly sent stream stays first, so the next pump resumes it at sent.
    if (s.sent == total) streams_.pop_front();
  }
}

// Bytes still outside the fetch FIFO: the unsent sample and fill bytes of every queued stream.
uint64_t AcquisitionBlock::backlog() const {
  uint64_t bytes = 0;
  for (const Stream& s : streams_) bytes += s.bytes + s.fill - s.sent;
  return bytes;
}

// Every command word, known or not, is logged in order. Reset and Start both restart at record 0,
// but only Reset drops queued fetch streams and only Start sets running. Abort only stops, and
// unknown words do nothing else.
void AcquisitionBlock::execute(uint64_t command) {
  commands.push_back(command);
  switch (command) {
    case kReset:
      running = false;
      record_ = progress_ = 0;
      stage_ = kNotBegun;
      streams_.clear();
      break;
    case kAbort:
      running = false;
      break;
    case kStart:
      running = true;
      record_ = progress_ = 0;
      stage_ = kNotBegun;
      break;
    case kStatusRequest:
      // With answering off, the request is logged but nothing is pushed. The answer is type 5 with
      // the current position: record start plus progress in memory units.
      if (answering) push(5, recordStart() + progress_ * unitsPerTime());
      break;
    default:
      break;
  }
}

uint64_t AcquisitionBlock::reg(uint32_t offset) { return registerValue(offset); }

// Records rotate through register 3's slot count, each slot register 4 times memoryWordSize long.
// With 3 slots, record 4, register 4 at 100 and word size 8: slot 1, start 800. A count of 0 puts
// every record at 0.
uint64_t AcquisitionBlock::recordStart() {
  const uint64_t slots = reg(3);
  const uint64_t slot = slots != 0 ? record_ % slots : 0;
  return slot * reg(4) * setup_.traits.memoryWordSize;
}

void AcquisitionBlock::push(uint64_t type, uint64_t payload) {
  Resource* r = board_.resource(statusFifo);
  if (r == nullptr || !r->fifo) return;
  Fifo& f = *r->fifo;
  // A pair that does not fit is lost, as on a block whose host falls behind.
  if (f.depth - f.count < 2) return;
  const uint64_t pair[2] = {type, payload};
  f.copyIn((f.head + f.count) % f.depth, pair, 2);
  f.count += 2;
}

void AcquisitionBlock::begin() {
  push(2, recordStart());
  // Type 7 packs the low 32 bits of the pretrigger count (register 5) with register 6 shifted into
  // the high half.
  push(7, (reg(5) & 0xFFFFFFFFu) | reg(6) << 32);
  stage_ = kBegun;
}

void AcquisitionBlock::trigger() {
  // The correction goes out as 32-bit two's complement, so -1 gives 0xFFFFFFFF. Type 4 follows
  // with the trigger position, pretrigger sample times into the record, then register 8 timestamp
  // pairs.
  push(6, static_cast<uint32_t>(correction));
  const uint64_t pretrigger = reg(5);
  push(4, recordStart() + pretrigger * unitsPerTime());
  const uint64_t wanted = reg(8);
  for (uint64_t i = 0; i < wanted; ++i) {
    if (!timestampWords.empty()) {
      // Test-set words go out as given; a list shorter than register 8 asks for ends the sequence
      // early.
      if (i >= timestampWords.size()) break;
      push(1, timestampWords[i]);
    } else {
      // Start, reference, sub-sample and synchronized reference words, in turn.
      const uint64_t id = 1 + i % 4;
      // Record 3 with pretrigger 10 gives 3001, 3010, 0, 3010 for ids 1 to 4, each id in bits 61
      // and up.
      const uint64_t value = id == 1 ? record_ * 1000 + 1 : id == 3 ? 0 : record_ * 1000 + pretrigger;
      push(1, id << 61 | value);
    }
  }
  stage_ = kTriggered;
}

void AcquisitionBlock::finish() {
  push(3, 0);
  ++record_;
  progress_ = 0;
  stage_ = kNotBegun;
  const bool finiteRecords = (reg(9) & 1) != 0;
  // With register 9 bit 0 set and register 7 at 2, running stops after the second record finishes.
  if (finiteRecords && record_ >= reg(7)) running = false;
}

// One call can begin, trigger and finish a record. With pretrigger 10 and register 6 at 20,
// advancing 10 only begins, 1 more triggers (progress must exceed 10), and 19 more finishes, if
// register 9 bit 2 is set.
void AcquisitionBlock::advance(uint64_t samples) {
  if (!running) return;
  if (stage_ == kNotBegun) begin();
  progress_ += samples;
  const uint64_t pretrigger = reg(5);
  if (stage_ == kBegun && progress_ > pretrigger) trigger();
  const bool finiteSamples = (reg(9) & 4) != 0;
  if (stage_ == kTriggered && finiteSamples && progress_ >= pretrigger + reg(6)) finish();
}

// Runs the stages the record still lacks, so it always emits its begin, trigger and end pairs,
// whatever register 9 bit 2 says.
void AcquisitionBlock::completeRecord() {
  if (!running) return;
  if (stage_ == kNotBegun) begin();
  if (stage_ == kBegun) trigger();
  progress_ = reg(5) + reg(6);
  finish();
}

// Trait offsets answer from traits. Other offsets give the block's stored value in its target, 0
// when never written or when the target is missing.
uint64_t AcquisitionBlock::registerValue(uint32_t offset) {
  uint64_t value = 0;
  if (traitAnswer(offset, value)) return value;
  Target* target = board_.target(setup_.target);
  if (target == nullptr) return 0;
  const auto it = target->values.find(static_cast<uint32_t>(setup_.base + offset));
  return it != target->values.end() ? it->second : 0;
}

// Consecutive writes to this block that share a transfer number form one batch of offset/value
// pairs; waited follows the batch's last write, true when its opcode is 1.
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

// Clears streams, run state, record position, status bits and the command log. Traits, FIFO
// numbers, channel selection, overwritten marks, the kept pattern and the test settings stay.
void AcquisitionBlock::reload() {
  streams_.clear();
  running = false;
  record_ = progress_ = 0;
  stage_ = kNotBegun;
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
  // Unknown sessions are ignored and nothing is defined.
  if (it == qvfpga::state().sessions.end()) return;
  qvfpga::Board& board = *it->second;

  DescriptorTable table;
  table.records.push_back({0, {{1}, {2000, 1, 0, 0, 1, 0x100}}});
  table.records.push_back(
      {setup.target, {{100, setup.version, setup.oldestCompatibleVersion, 0, 0, setup.base}}});
  serveDescriptorTable(session, std::move(table));

  auto acquisition = std::make_shared<qvfpga::AcquisitionBlock>(board, setup);
  board.acquisition = acquisition;
  const std::string statusName = "acq.status fifo " + std::to_string(setup.traits.statusFifoNumber);
  acquisition->statusFifo = defineFifo(session, statusName.c_str(), Direction::TargetToHost, Element::U64);
  if (acquisition->statusFifo == 0) acquisition->statusFifo = findResource(session, statusName.c_str());
  const std::string fetchName = "acq.fetch fifo " + std::to_string(setup.traits.fetchFifoNumber);
  acquisition->fetchFifo = defineFifo(session, fetchName.c_str(), Direction::TargetToHost, Element::U8);
  if (acquisition->fetchFifo == 0) acquisition->fetchFifo = findResource(session, fetchName.c_str());
  // The refill callback re-runs pump whenever the fetch FIFO calls it, and does nothing once the
  // block is gone.
  if (qvfpga::Resource* r = board.resource(acquisition->fetchFifo); r != nullptr && r->fifo) {
    r->fifo->refill = [weak = std::weak_ptr<qvfpga::AcquisitionBlock>(acquisition)] {
      if (const auto b = weak.lock()) b->pump();
    };
  }
  defineTarget(session, setup.target);
  // The hooks hold the block weakly: the board owns it.
  std::weak_ptr<qvfpga::AcquisitionBlock> weak = acquisition;
  AddressHook hook;
  // With the block gone, reads give stored values and writes store what was written, as on a plain
  // target.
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
  // FIFO numbers in new traits change only what offsets 39 and 40 read; the FIFOs already defined
  // stay in use.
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

namespace qvfpga_test {

uint32_t acquisitionStatusFifo(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr ? b->statusFifo : 0;
}

void advanceRecord(uint32_t session, uint64_t samples) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) b->advance(samples);
}

void completeRecord(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) b->completeRecord();
}

void setTriggerCorrection(uint32_t session, int32_t correction) {
  Lock lock(qvfpga::state().mutex);
  // Used at each later trigger.
  if (qvfpga::AcquisitionBlock* b = block(session)) b->correction = correction;
}

void setRecordTimestamps(uint32_t session, std::vector<uint64_t> words) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) b->timestampWords = std::move(words);
}

void answerStatusRequests(uint32_t session, bool answer) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) b->answering = answer;
}

}  // namespace qvfpga_test

namespace qvfpga_test {

// Each input is multiplied by its own constant and the products are summed with wraparound, then
// high bits, middle bits and the time are folded into one byte. No state is read, so any caller
// can recompute a fetched byte without the lock.
uint8_t acquisitionSampleByte(uint64_t record, uint64_t sampleTime, uint32_t byteIndex) {
  const uint64_t mixed =
      record * 0x9E3779B97F4A7C15ull + sampleTime * 0xBF58476D1CE4E5B9ull + byteIndex * 0x94D049BBull;
  return static_cast<uint8_t>(mixed >> 56 ^ mixed >> 23 ^ sampleTime);
}

uint32_t acquisitionFetchFifo(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr ? b->fetchFifo : 0;
}

// selectedSlots reads this on every offset-33 read and fetch request, so it takes effect at once.
void setFetchChannelSelectRegister(uint32_t session, uint8_t target, uint32_t address) {
  Lock lock(qvfpga::state().mutex);
  if (qvfpga::AcquisitionBlock* b = block(session)) {
    b->channelSelectTarget = target;
    b->channelSelectAddress = address;
  }
}

void markRecordOverwritten(uint32_t session, uint64_t record, bool overwritten) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  if (b == nullptr) return;
  // Affects only the type-0 payload of later fetch requests for that record.
  if (overwritten) {
    b->overwrittenRecords.insert(record);
  } else {
    b->overwrittenRecords.erase(record);
  }
}

uint64_t acquisitionFetchBacklog(uint32_t session) {
  Lock lock(qvfpga::state().mutex);
  qvfpga::AcquisitionBlock* b = block(session);
  return b != nullptr ? b->backlog() : 0;
}

}  // namespace qvfpga_test
