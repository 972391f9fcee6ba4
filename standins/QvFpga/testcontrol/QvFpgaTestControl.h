// Test control of the in-memory FPGA: preset data, resources, traces, hooks and faults.
// Used by tests and benchmarks only. Everything is keyed by an open session's handle; calls with
// an unknown handle do nothing and return empty values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#define QVFPGA_TEST_API __attribute__((visibility("default")))

namespace qvfpga_test {

// The library's entry points, for call counts and injected faults.
enum class Call : int {
  Open,
  Close,
  Download,
  Run,
  GetBitfileSignature,
  FindRegisterPrivate,
  FindFifoPrivate,
  ReadU32,
  WriteU32,
  ReadU64,
  WriteU64,
  ConfigureFifo2,
  StartFifo,
  StopFifo,
  ReadFifoU8,
  ReadFifoU64,
  WriteFifoU8,
  WriteFifoU64,
  AcquireFifoReadElementsU8,
  AcquireFifoReadElementsU64,
  AcquireFifoWriteElementsU8,
  AcquireFifoWriteElementsU64,
  ReleaseFifoElements,
  GetPeerToPeerFifoEndpoint,
  Count
};

enum class Direction { HostToTarget, TargetToHost };
enum class Element { U8, U64 };

// Forgets every board, session, count, trace and fault; tracing is switched back on.
QVFPGA_TEST_API void resetAll();
// Opens a session on a board (created on first use) through the library itself; 0 on failure.
QVFPGA_TEST_API uint32_t openSession(const char* resource = "RIO0");
QVFPGA_TEST_API uint64_t callCount(Call call);
// Traces cost memory per transfer; benchmarks switch them off.
QVFPGA_TEST_API void setTracing(bool on);

// ---- faults ----
// The next call of `call` after `after` further calls that go through returns `code`: a negative
// code instead of doing anything, a positive code (a warning) after doing its work when that work
// succeeded.
QVFPGA_TEST_API void failNextCall(Call call, int32_t code, uint32_t after = 0);

// ---- resources ----
QVFPGA_TEST_API void setSignature(uint32_t session, const uint32_t (&signature)[4]);
// Both return the new resource number, or 0 when the name is taken (one name space for both kinds).
QVFPGA_TEST_API uint32_t defineRegister(uint32_t session, const char* name, uint32_t bits,
                                        uint64_t initial = 0);
QVFPGA_TEST_API uint32_t defineFifo(uint32_t session, const char* name, Direction direction, Element element);
QVFPGA_TEST_API uint32_t findResource(uint32_t session, const char* name);
// The type argument of the last find call.
QVFPGA_TEST_API uint32_t lastFindType();
// The arguments of every Open, Close, Download and Run, in order, refused calls included.
struct SessionCall {
  Call call;
  uint32_t session = 0;         // the handle given (Open: the handle returned, 0 when refused)
  uint32_t attribute = 0;       // Open, Close and Run; 0 for Download
  std::string resource = {};    // Open only
  bool bitfileGiven = false;    // Open only
  bool signatureGiven = false;  // Open only
  bool operator==(const SessionCall&) const = default;
};
QVFPGA_TEST_API std::vector<SessionCall> sessionCalls();

QVFPGA_TEST_API uint64_t registerValue(uint32_t session, uint32_t resource);
QVFPGA_TEST_API void setRegisterValue(uint32_t session, uint32_t resource, uint64_t value);
// Host accesses of one register: `read` gives what the host reads, `write` what is kept.
struct RegisterHook {
  std::function<uint64_t(uint64_t stored)> read;
  std::function<uint64_t(uint64_t stored, uint64_t written)> write;
};
QVFPGA_TEST_API void setRegisterHook(uint32_t session, uint32_t resource, RegisterHook hook);
// Every host write to any register of the board, in order.
struct RegisterWrite {
  uint32_t resource;
  uint64_t value;
};
QVFPGA_TEST_API std::vector<RegisterWrite> registerWrites(uint32_t session);

// ---- FIFOs ----
// Target-to-host: appends elements (u8 or u64 as the FIFO's element); returns how many fitted.
QVFPGA_TEST_API size_t pushElements(uint32_t session, uint32_t fifo, const void* elements, size_t count);
// Host-to-target FIFOs without bus logic keep what the host wrote; this takes it out.
QVFPGA_TEST_API size_t popElements(uint32_t session, uint32_t fifo, void* elements, size_t count);
// One host-to-target transfer: a write call, or a release of acquired write elements.
struct Transfer {
  uint32_t fifo;
  std::vector<uint64_t> elements;  // u8 elements widened
};
QVFPGA_TEST_API std::vector<Transfer> transfers(uint32_t session);
struct FifoInfo {
  size_t depth = 0;
  size_t waiting = 0;   // elements held (target-to-host: not yet released by the host)
  size_t acquired = 0;  // acquired by the host and not yet released
  bool started = false;
  uint64_t starts = 0;
  uint64_t stops = 0;
  uint64_t transfers = 0;  // host-to-target transfers, counted also while tracing is off
};
QVFPGA_TEST_API FifoInfo fifoInfo(uint32_t session, uint32_t fifo);
// Target-to-host: `refill` runs after each read or release that took elements out, before the
// call reports what remains; it may push more (an FPGA that keeps streaming).
QVFPGA_TEST_API void setFifoRefill(uint32_t session, uint32_t fifo, std::function<void()> refill);
// Where the FIFO's ring lies (what acquired elements point into), with its size in bytes.
struct FifoRing {
  const void* data = nullptr;
  size_t bytes = 0;
};
QVFPGA_TEST_API FifoRing fifoRing(uint32_t session, uint32_t fifo);
// A fixed depth for every later configuration of the FIFO (0: the rounding rule).
QVFPGA_TEST_API void grantDepth(uint32_t session, uint32_t fifo, size_t depth);
QVFPGA_TEST_API void setPeerToPeerEndpoint(uint32_t session, uint32_t fifo, uint32_t endpoint);

// ---- register bus: target address spaces ----
// Instructions to a target that is not defined fail on the bus with kQvFpgaBusErrUnknownTarget.
QVFPGA_TEST_API void defineTarget(uint32_t session, uint8_t target);
QVFPGA_TEST_API uint64_t targetValue(uint32_t session, uint8_t target, uint32_t address);
QVFPGA_TEST_API void setTargetValue(uint32_t session, uint8_t target, uint32_t address, uint64_t value);
// Bus accesses of one address: `read` gives the value answered, `write` the value kept.
struct AddressHook {
  std::function<uint64_t(uint32_t address, uint64_t stored)> read;
  std::function<uint64_t(uint32_t address, uint64_t stored, uint64_t written)> write;
};
QVFPGA_TEST_API void setAddressHook(uint32_t session, uint8_t target, uint32_t address, AddressHook hook);
// The hook of every address of the target that has none of its own.
QVFPGA_TEST_API void setTargetHook(uint32_t session, uint8_t target, AddressHook hook);
// Reads answer `value`; writes are ignored.
QVFPGA_TEST_API AddressHook readOnly(uint64_t value);
// Bits of `mask` are never kept by a write (they read back as 0).
QVFPGA_TEST_API AddressHook clearOnWrite(uint64_t mask);

// Instructions as the bus logic executed them.
struct BusAccess {
  bool write;
  uint8_t target;
  uint32_t address;
  uint64_t value;
  uint64_t transfer = 0;  // instruction-FIFO transfer that carried it, counting from 1
  uint8_t opcode = 0;     // 1: a write the host waits on
};
QVFPGA_TEST_API std::vector<BusAccess> busAccesses(uint32_t session);
QVFPGA_TEST_API std::vector<uint32_t> controlWrites(uint32_t session);
// Each answer shows only after this many further status reads.
QVFPGA_TEST_API void setAnswerLatency(uint32_t session, uint32_t statusPolls);
// The status register stays 0: nothing is ever answered.
QVFPGA_TEST_API void setBusSilent(uint32_t session, bool silent);
// The next instruction that would answer fails instead: bit 2 with `data` in the data register.
QVFPGA_TEST_API void failNextAnswer(uint32_t session, uint64_t data);

// ---- subsystem descriptor table ----
// Served on target 0 (defined by the call) in place of its plain registers: address 0 answers the
// signature, 1 the format word (bits 31..0 format, 63..32 oldest compatible format), 2 the number of
// records, 3 the ready flag, 5 and 6 the target and entry count of the record selected by a write to
// 4, 8 to 13 subsystem id, version, oldest compatible version, instance, child count and base of the
// entry selected by a write to 7. Values are answered whole, so the host's cutting to width shows.
// The ready flag reads 0 for the first `readyAfterPolls` reads, then 1; never 1 when negative. The
// host's final 0 to address 3 changes nothing (it shows in the bus accesses). Selecting past the end
// answers 0.
struct DescriptorEntry {
  uint64_t subsystemId = 0;
  uint64_t version = 1;
  uint64_t oldestCompatibleVersion = 0;
  uint64_t instance = 0;
  uint64_t childCount = 0;
  uint64_t base = 0;
};
struct DescriptorRecord {
  uint64_t target = 0;
  std::vector<DescriptorEntry> entries;
  std::optional<uint64_t> entryCount = std::nullopt;  // what address 6 answers, when not the real count
};
struct DescriptorTable {
  uint64_t signature = 0x6EA04;
  uint64_t formatWord = 2 | (uint64_t{1} << 32);
  std::vector<DescriptorRecord> records;
  int64_t readyAfterPolls = 0;
  std::optional<uint64_t> recordCount = std::nullopt;  // what address 2 answers, when not the real count
};
QVFPGA_TEST_API void serveDescriptorTable(uint32_t session, DescriptorTable table);

// ---- acquisition block ----
// Preset answers of the block's trait registers, by register offset. The defaults pass the
// engine's checks and leave room for many record areas.
struct AcquisitionTraits {
  uint64_t memorySize = 1u << 20;   // 21
  uint64_t memoryWordSize = 64;     // 22
  uint64_t memoryTrait23 = 16;      // 23
  uint64_t memoryTrait24 = 4;       // 24
  uint64_t memoryTrait26 = 2;       // 26
  uint64_t sampleWidthBits = 16;    // 27
  uint64_t sampleTrait28 = 0;       // 28
  uint64_t transferWidthBits = 64;  // 32
  uint64_t samplesPerTime = 2;      // 33
  uint64_t memoryTrait37 = 128;     // 37
  uint64_t fetchFifoNumber = 0;     // 39
  uint64_t statusFifoNumber = 0;    // 40
};
struct AcquisitionBlockSetup {
  uint8_t target = 1;
  uint64_t base = 0x400;
  uint64_t version = 3;
  uint64_t oldestCompatibleVersion = 3;
  AcquisitionTraits traits;
};
// Serves a descriptor table with the board (2000) under the root and the acquisition block
// (100, instance 0) under the board, and emulates the block's registers at its base: trait
// registers answer the presets, register 10 the status bits, register 2 executes commands (1 reset,
// 2 start, 4 abort; every command word is logged), every other register keeps what was written.
QVFPGA_TEST_API void emulateAcquisitionBlock(uint32_t session, const AcquisitionBlockSetup& setup = {});
QVFPGA_TEST_API void setAcquisitionTraits(uint32_t session, const AcquisitionTraits& traits);
QVFPGA_TEST_API void setAcquisitionStatusBits(uint32_t session, bool overflow, bool bit2);
// The block's register file by offset (what the host wrote, or the preset answer).
QVFPGA_TEST_API uint64_t acquisitionRegister(uint32_t session, uint32_t offset);
QVFPGA_TEST_API std::vector<uint64_t> acquisitionCommands(uint32_t session);
QVFPGA_TEST_API bool acquisitionRunning(uint32_t session);
// Host writes to the block grouped by the instruction-FIFO transfer that carried them (needs tracing).
struct AcquisitionWrite {
  uint32_t offset;
  uint64_t value;
  bool operator==(const AcquisitionWrite&) const = default;
};
struct AcquisitionBatch {
  std::vector<AcquisitionWrite> writes;
  bool waited = false;  // the host asked for completion of the batch
};
QVFPGA_TEST_API std::vector<AcquisitionBatch> acquisitionBatches(uint32_t session);
// The status FIFO ("acq.status fifo " and register 40's value): raw elements go in with pushElements.
QVFPGA_TEST_API uint32_t acquisitionStatusFifo(uint32_t session);
// After a start the block acquires only when told. Each record reports, as pairs {type, payload} in its
// status FIFO: 2 start address (slot x register 4 x memory word size, slot = record mod register 3),
// 7 sample counts (registers 5 and 6), then once more than the pretrigger samples are in 6 the trigger
// correction, 4 the reference address, 1 for each of register 8's timestamps, and 3 when the record is
// complete (finite samples: registers 5 + 6 sample times). A finite acquisition (register 9 bit 0)
// stops after register 7's records. A status request (command 8) answers 5 with the write address.
QVFPGA_TEST_API void advanceRecord(uint32_t session, uint64_t samples);
QVFPGA_TEST_API void completeRecord(uint32_t session);
QVFPGA_TEST_API void setTriggerCorrection(uint32_t session, int32_t correction);
// The timestamp words of every later record; empty: start, reference, sub-sample and synchronized
// reference words in turn, from the record number.
QVFPGA_TEST_API void setRecordTimestamps(uint32_t session, std::vector<uint64_t> words);
QVFPGA_TEST_API void answerStatusRequests(uint32_t session, bool answer);
// The fetch FIFO ("acq.fetch fifo " and register 39's value). The fetch-request strobe (register 13
// written with 1) streams the sample times from (register 17 - the record's start address) / units
// per time, register 19 / units per time of them, of record register 16: each sample time's bytes
// (samples per time x sample bytes) are acquisitionSampleByte(record, time, byte index), followed by
// 0xEE fill up to whole transfer words. The answer {0, bit 0 = record marked overwritten} goes to the
// status FIFO at once. Bytes that do not fit wait in the block and move in as the host reads or
// releases.
QVFPGA_TEST_API uint32_t acquisitionFetchFifo(uint32_t session);
QVFPGA_TEST_API uint8_t acquisitionSampleByte(uint64_t record, uint64_t sampleTime, uint32_t byteIndex);
// Where the fetch channel selection register lives (target, address; bits 16 to 31 the slot
// positions that carry a requested channel). Once known, each sample time streams only the selected
// slots' bytes and register 33 answers their count; a selection of 0 (never programmed) keeps every
// slot. Target 0 forgets it.
QVFPGA_TEST_API void setFetchChannelSelectRegister(uint32_t session, uint8_t target, uint32_t address);
QVFPGA_TEST_API void markRecordOverwritten(uint32_t session, uint64_t record, bool overwritten = true);
// Fetch bytes still waiting in the block.
QVFPGA_TEST_API uint64_t acquisitionFetchBacklog(uint32_t session);

}  // namespace qvfpga_test
