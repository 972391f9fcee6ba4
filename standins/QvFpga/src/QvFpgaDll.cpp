// The library's entry points over the in-memory boards.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "Board.h"
#include "QvFpga.h"

using qvfpga::Board;
using qvfpga::Fifo;
using qvfpga::Resource;
using qvfpga::state;
using qvfpga_test::Call;
using qvfpga_test::Direction;

namespace {

// Counts the call, applies an injected fault, and runs `body` under the library's lock.
template <class Body>
int32_t entry(Call call, Body&& body) {
  // The mutex is recursive because QvFpgaDll_Open and the other session calls already hold it when
  // they enter here.
  std::lock_guard<std::recursive_mutex> lock(state().mutex);
  const size_t index = static_cast<size_t>(call);
  ++state().calls[index];
  int32_t fault = 0;
  // A delay lets `faultDelays` calls pass untouched and the fault fires on the next one. Example:
  // failNextCall(ReadU32, -5, 2) leaves two reads normal and makes the third return -5. The fault
  // is consumed once taken.
  if (state().faultDelays[index] > 0) {
    --state().faultDelays[index];
  } else {
    fault = std::exchange(state().faults[index], 0);
  }
  // A negative fault replaces the call entirely and the body never runs. A positive one lets the
  // body run and replaces only a successful 0.
  if (fault < 0) return fault;
  const int32_t code = body();
  return code == 0 && fault > 0 ? fault : code;
}

Board* board(uint32_t session) {
  const auto it = state().sessions.find(session);
  return it != state().sessions.end() ? it->second : nullptr;
}

// Looks up a register of the given width; 0 or an error code in `code`.
Resource* reg(uint32_t session, uint32_t number, uint32_t bits, int32_t& code) {
  Board* b = board(session);
  if (b == nullptr) {
    code = kQvFpgaErrInvalidSession;
    return nullptr;
  }
  Resource* r = b->resource(number);
  if (r == nullptr || r->fifo) {
    code = kQvFpgaErrInvalidResource;
    return nullptr;
  }
  if (r->bits != bits) {
    code = kQvFpgaErrWrongType;
    return nullptr;
  }
  return r;
}

// `owner` is optional and is filled only on success.
Fifo* fifo(uint32_t session, uint32_t number, Board** owner, int32_t& code) {
  Board* b = board(session);
  if (b == nullptr) {
    code = kQvFpgaErrInvalidSession;
    return nullptr;
  }
  Resource* r = b->resource(number);
  if (r == nullptr || !r->fifo) {
    code = kQvFpgaErrInvalidResource;
    return nullptr;
  }
  if (owner != nullptr) *owner = b;
  return r->fifo.get();
}

Fifo* typedFifo(uint32_t session, uint32_t number, size_t elementSize, Direction direction, Board** owner,
                int32_t& code) {
  // The lookup errors from fifo() come first; element size or direction mismatch then reports
  // WrongType.
  Fifo* f = fifo(session, number, owner, code);
  if (f != nullptr && (f->elementSize != elementSize || f->direction != direction)) {
    code = kQvFpgaErrWrongType;
    return nullptr;
  }
  return f;
}

// The width check uses sizeof(T)*8, so ReadU32 on a 64-bit register gives WrongType. A null
// `value` is reported only after the register lookup succeeds.
template <class T>
int32_t readRegister(uint32_t session, uint32_t number, T* value) {
  int32_t code = 0;
  Resource* r = reg(session, number, sizeof(T) * 8, code);
  if (r == nullptr) return code;
  if (value == nullptr) return kQvFpgaErrInvalidParameter;
  *value = static_cast<T>(r->hook.read ? r->hook.read(r->value) : r->value);
  return 0;
}

// The trace records the value the host asked for, even when the register's write hook stores
// something else. On the bus control register that hook drives RegBusLogic::writeControl.
template <class T>
int32_t writeRegister(uint32_t session, uint32_t number, T value) {
  int32_t code = 0;
  Resource* r = reg(session, number, sizeof(T) * 8, code);
  if (r == nullptr) return code;
  if (state().tracing) board(session)->registerWrites.push_back({number, value});
  r->value = r->hook.write ? r->hook.write(r->value, value) : value;
  return 0;
}

// The per-FIFO transfer count advances even with tracing off. Elements are widened to uint64 for
// the trace: u8 values are zero-extended, and 8-byte elements are copied bytewise.
void recordTransfer(Board& b, uint32_t number, Fifo& f, const void* elements, size_t count) {
  ++f.transfers;
  if (!state().tracing) return;
  qvfpga_test::Transfer t{number, std::vector<uint64_t>(count)};
  for (size_t i = 0; i < count; ++i) {
    if (f.elementSize == 1) {
      t.elements[i] = static_cast<const uint8_t*>(elements)[i];
    } else {
      std::memcpy(&t.elements[i], static_cast<const uint8_t*>(elements) + i * 8, 8);
    }
  }
  b.transfers.push_back(std::move(t));
}

// All or nothing: if fewer than `count` elements are held, nothing is taken, `remaining` reports
// what is held and Timeout is returned. Plain reads are refused while elements are acquired, and a
// successful non-empty read calls refill so the FPGA side can add more.
template <class T>
int32_t readFifo(uint32_t session, uint32_t number, T* data, size_t count, size_t* remaining) {
  int32_t code = 0;
  Fifo* f = typedFifo(session, number, sizeof(T), Direction::TargetToHost, nullptr, code);
  if (f == nullptr) return code;
  if (data == nullptr && count > 0) return kQvFpgaErrInvalidParameter;
  if (f->acquired > 0) return kQvFpgaErrInvalidState;
  f->started = true;
  if (count > f->count) {
    if (remaining != nullptr) *remaining = f->count;
    return kQvFpgaErrTimeout;
  }
  f->copyOut(f->head, data, count);
  f->head = (f->head + count) % f->depth;
  f->count -= count;
  if (count > 0 && f->refill) f->refill();
  if (remaining != nullptr) *remaining = f->count;
  return 0;
}

// Free space excludes acquired elements. The transfer is traced before delivery. With a consumer
// the ring and count stay untouched, so `remaining` still reports the full free space afterwards.
template <class T>
int32_t writeFifo(uint32_t session, uint32_t number, const T* data, size_t count, size_t* remaining) {
  int32_t code = 0;
  Board* b = nullptr;
  Fifo* f = typedFifo(session, number, sizeof(T), Direction::HostToTarget, &b, code);
  if (f == nullptr) return code;
  if (data == nullptr && count > 0) return kQvFpgaErrInvalidParameter;
  f->started = true;
  if (count > f->freeSpace()) {
    if (remaining != nullptr) *remaining = f->freeSpace();
    return kQvFpgaErrTimeout;
  }
  recordTransfer(*b, number, *f, data, count);
  if (f->consumer) {
    if constexpr (sizeof(T) == sizeof(uint64_t)) f->consumer(reinterpret_cast<const uint64_t*>(data), count);
  } else {
    // New elements go after those already held, wrapping modulo depth.
    f->copyIn((f->head + f->count) % f->depth, data, count);
    f->count += count;
  }
  if (remaining != nullptr) *remaining = f->freeSpace();
  return 0;
}

// For reads, elements already handed out are not offered again. For writes, the region starts
// after the held elements and any outstanding acquisition. The grant stops at the ring's end so
// the returned pointer covers contiguous memory. Example: depth 16, head 12, count 0, writing,
// requested 8 gives start 12, granted 4 and remaining 12.
template <class T>
int32_t acquire(uint32_t session, uint32_t number, Direction direction, T** elements, size_t requested,
                size_t* acquired, size_t* remaining) {
  int32_t code = 0;
  Fifo* f = typedFifo(session, number, sizeof(T), direction, nullptr, code);
  if (f == nullptr) return code;
  if (elements == nullptr) return kQvFpgaErrInvalidParameter;
  f->started = true;
  const bool reading = direction == Direction::TargetToHost;
  const size_t available = reading ? f->count - f->acquired : f->freeSpace();
  if (requested > available) {
    if (acquired != nullptr) *acquired = 0;
    if (remaining != nullptr) *remaining = available;
    return kQvFpgaErrTimeout;
  }
  const size_t start = (f->head + (reading ? 0 : f->count) + f->acquired) % f->depth;
  const size_t granted = std::min(requested, f->depth - start);
  *elements = reinterpret_cast<T*>(f->ring.data() + start * f->elementSize);
  f->acquired += granted;
  if (acquired != nullptr) *acquired = granted;
  if (remaining != nullptr) *remaining = available - granted;
  return 0;
}

}  // namespace

// The outer lock keeps the session-call log below under the same lock as the call itself. Boards
// are keyed by resource name, so opening one name twice yields two sessions on a shared board.
QVFPGA_API int32_t QvFpgaDll_Open(const char* bitfile, const char* signature, const char* resource,
                                  uint32_t attribute, uint32_t* session) {
  std::lock_guard<std::recursive_mutex> lock(state().mutex);
  const int32_t code = entry(Call::Open, [&] {
    if (resource == nullptr || session == nullptr) return kQvFpgaErrInvalidParameter;
    auto& slot = state().boards[resource];
    if (!slot) slot = std::make_unique<Board>();
    uint32_t handle = state().lastSession;
    // Handles skip 0, any value with bit 0x2000 set, and handles in use. Example: lastSession
    // 0x1FFF makes every candidate from 0x2000 to 0x3FFF fail the bit test, so the next handle is
    // 0x4000.
    do {
      ++handle;
    } while (handle == 0 || (handle & 0x2000u) != 0 || state().sessions.count(handle) != 0);
    state().lastSession = handle;
    state().sessions[handle] = slot.get();
    *session = handle;
    return 0;
  });
  // The handle is logged on success, including a positive injected fault. The bitfile and
  // signature strings are recorded only as present or absent.
  state().sessionCalls.push_back({Call::Open, code >= 0 && session != nullptr ? *session : 0, attribute,
                                  resource != nullptr ? resource : "", bitfile != nullptr,
                                  signature != nullptr});
  return code;
}

namespace {
// Session calls keep their arguments for the tests.
void logSessionCall(Call call, uint32_t session, uint32_t attribute) {
  state().sessionCalls.push_back({call, session, attribute});
}
}  // namespace

// Only the session mapping goes; the board stays in `boards`, so reopening the same resource name
// finds its earlier state.
QVFPGA_API int32_t QvFpgaDll_Close(uint32_t session, uint32_t attribute) {
  std::lock_guard<std::recursive_mutex> lock(state().mutex);
  logSessionCall(Call::Close, session, attribute);
  return entry(Call::Close,
               [&] { return state().sessions.erase(session) != 0 ? 0 : kQvFpgaErrInvalidSession; });
}

// Download resets the board's runtime state through Board::reload without touching its
// definitions.
QVFPGA_API int32_t QvFpgaDll_Download(uint32_t session) {
  std::lock_guard<std::recursive_mutex> lock(state().mutex);
  logSessionCall(Call::Download, session, 0);
  return entry(Call::Download, [&] {
    Board* b = board(session);
    if (b == nullptr) return kQvFpgaErrInvalidSession;
    b->reload();
    return 0;
  });
}

QVFPGA_API int32_t QvFpgaDll_Run(uint32_t session, uint32_t attribute) {
  std::lock_guard<std::recursive_mutex> lock(state().mutex);
  logSessionCall(Call::Run, session, attribute);
  return entry(Call::Run, [&] { return board(session) != nullptr ? 0 : kQvFpgaErrInvalidSession; });
}

// `length` is in/out: on entry the caller's capacity in words, on return always 4, even when
// BufferTooSmall is returned, so a caller can size its buffer and retry.
QVFPGA_API int32_t QvFpgaDll_GetBitfileSignature(uint32_t session, uint32_t* signature, uint32_t* length) {
  return entry(Call::GetBitfileSignature, [&] {
    Board* b = board(session);
    if (b == nullptr) return kQvFpgaErrInvalidSession;
    if (signature == nullptr || length == nullptr) return kQvFpgaErrInvalidParameter;
    const uint32_t capacity = *length;
    *length = 4;
    if (capacity < 4) return kQvFpgaErrBufferTooSmall;
    std::memcpy(signature, b->signature, sizeof(b->signature));
    return 0;
  });
}

namespace {
// The find type is recorded before any validation, so even failed lookups update lastFindType.
// Only the FIFO lookup rejects names that belong to registers.
int32_t findResource(uint32_t session, const char* name, uint32_t type, uint32_t* resource, bool fifosOnly) {
  state().lastFindType = type;
  Board* b = board(session);
  if (b == nullptr) return kQvFpgaErrInvalidSession;
  if (name == nullptr || resource == nullptr) return kQvFpgaErrInvalidParameter;
  const uint32_t number = b->find(name);
  if (number == 0 || (fifosOnly && !b->resource(number)->fifo)) return kQvFpgaErrResourceNotFound;
  *resource = number;
  return 0;
}
}  // namespace

QVFPGA_API int32_t QvFpgaDll_FindRegisterPrivate(uint32_t session, const char* name, uint32_t type,
                                                 uint32_t* resource) {
  return entry(Call::FindRegisterPrivate, [&] { return findResource(session, name, type, resource, false); });
}

QVFPGA_API int32_t QvFpgaDll_FindFifoPrivate(uint32_t session, const char* name, uint32_t type,
                                             uint32_t* resource) {
  return entry(Call::FindFifoPrivate, [&] { return findResource(session, name, type, resource, true); });
}

QVFPGA_API int32_t QvFpgaDll_ReadU32(uint32_t session, uint32_t reg, uint32_t* value) {
  return entry(Call::ReadU32, [&] { return readRegister(session, reg, value); });
}

QVFPGA_API int32_t QvFpgaDll_WriteU32(uint32_t session, uint32_t reg, uint32_t value) {
  return entry(Call::WriteU32, [&] { return writeRegister(session, reg, value); });
}

QVFPGA_API int32_t QvFpgaDll_ReadU64(uint32_t session, uint32_t reg, uint64_t* value) {
  return entry(Call::ReadU64, [&] { return readRegister(session, reg, value); });
}

QVFPGA_API int32_t QvFpgaDll_WriteU64(uint32_t session, uint32_t reg, uint64_t value) {
  return entry(Call::WriteU64, [&] { return writeRegister(session, reg, value); });
}

// Accepted depths run from 1 to 2^30. A depth granted by the tests takes precedence; otherwise the
// depth is rounded up to a power of two with a minimum of 16 (100 gives 128, 5 gives 16). Resizing
// empties the ring and stops the FIFO.
QVFPGA_API int32_t QvFpgaDll_ConfigureFifo2(uint32_t session, uint32_t fifoNumber, size_t requestedDepth,
                                            size_t* actualDepth) {
  return entry(Call::ConfigureFifo2, [&] {
    int32_t code = 0;
    Fifo* f = fifo(session, fifoNumber, nullptr, code);
    if (f == nullptr) return code;
    if (requestedDepth == 0 || requestedDepth > (size_t{1} << 30)) return kQvFpgaErrInvalidParameter;
    f->resize(f->grant != 0 ? f->grant : std::max<size_t>(16, std::bit_ceil(requestedDepth)));
    f->started = false;
    if (actualDepth != nullptr) *actualDepth = f->depth;
    return 0;
  });
}

QVFPGA_API int32_t QvFpgaDll_StartFifo(uint32_t session, uint32_t fifoNumber) {
  return entry(Call::StartFifo, [&] {
    int32_t code = 0;
    Fifo* f = fifo(session, fifoNumber, nullptr, code);
    if (f == nullptr) return code;
    f->started = true;
    ++f->starts;
    return 0;
  });
}

// Stopping also drops held and acquired elements.
QVFPGA_API int32_t QvFpgaDll_StopFifo(uint32_t session, uint32_t fifoNumber) {
  return entry(Call::StopFifo, [&] {
    int32_t code = 0;
    Fifo* f = fifo(session, fifoNumber, nullptr, code);
    if (f == nullptr) return code;
    f->started = false;
    f->clear();
    ++f->stops;
    return 0;
  });
}

QVFPGA_API int32_t QvFpgaDll_ReadFifoU8(uint32_t session, uint32_t fifo, uint8_t* data, size_t count,
                                        uint32_t timeout, size_t* remaining) {
  return entry(Call::ReadFifoU8, [&] { return readFifo(session, fifo, data, count, remaining); });
}

QVFPGA_API int32_t QvFpgaDll_ReadFifoU64(uint32_t session, uint32_t fifo, uint64_t* data, size_t count,
                                         uint32_t timeout, size_t* remaining) {
  return entry(Call::ReadFifoU64, [&] { return readFifo(session, fifo, data, count, remaining); });
}

QVFPGA_API int32_t QvFpgaDll_WriteFifoU8(uint32_t session, uint32_t fifo, const uint8_t* data, size_t count,
                                         uint32_t timeout, size_t* remaining) {
  return entry(Call::WriteFifoU8, [&] { return writeFifo(session, fifo, data, count, remaining); });
}

QVFPGA_API int32_t QvFpgaDll_WriteFifoU64(uint32_t session, uint32_t fifo, const uint64_t* data, size_t count,
                                          uint32_t timeout, size_t* remaining) {
  return entry(Call::WriteFifoU64, [&] { return writeFifo(session, fifo, data, count, remaining); });
}

QVFPGA_API int32_t QvFpgaDll_AcquireFifoReadElementsU8(uint32_t session, uint32_t fifo, uint8_t** elements,
                                                       size_t requested, uint32_t timeout, size_t* acquired,
                                                       size_t* remaining) {
  return entry(Call::AcquireFifoReadElementsU8, [&] {
    return acquire(session, fifo, Direction::TargetToHost, elements, requested, acquired, remaining);
  });
}

QVFPGA_API int32_t QvFpgaDll_AcquireFifoReadElementsU64(uint32_t session, uint32_t fifo, uint64_t** elements,
                                                        size_t requested, uint32_t timeout, size_t* acquired,
                                                        size_t* remaining) {
  return entry(Call::AcquireFifoReadElementsU64, [&] {
    return acquire(session, fifo, Direction::TargetToHost, elements, requested, acquired, remaining);
  });
}

QVFPGA_API int32_t QvFpgaDll_AcquireFifoWriteElementsU8(uint32_t session, uint32_t fifo, uint8_t** elements,
                                                        size_t requested, uint32_t timeout, size_t* acquired,
                                                        size_t* remaining) {
  return entry(Call::AcquireFifoWriteElementsU8, [&] {
    return acquire(session, fifo, Direction::HostToTarget, elements, requested, acquired, remaining);
  });
}

QVFPGA_API int32_t QvFpgaDll_AcquireFifoWriteElementsU64(uint32_t session, uint32_t fifo, uint64_t** elements,
                                                         size_t requested, uint32_t timeout, size_t* acquired,
                                                         size_t* remaining) {
  return entry(Call::AcquireFifoWriteElementsU64, [&] {
    return acquire(session, fifo, Direction::HostToTarget, elements, requested, acquired, remaining);
  });
}

// Releasing more than is outstanding is refused. For reads, released elements leave the front of
// the ring and refill may add more.
QVFPGA_API int32_t QvFpgaDll_ReleaseFifoElements(uint32_t session, uint32_t fifoNumber, size_t count) {
  return entry(Call::ReleaseFifoElements, [&] {
    int32_t code = 0;
    Board* b = nullptr;
    Fifo* f = fifo(session, fifoNumber, &b, code);
    if (f == nullptr) return code;
    if (count > f->acquired) return kQvFpgaErrInvalidParameter;
    if (f->direction == Direction::TargetToHost) {
      f->head = (f->head + count) % f->depth;
      f->count -= count;
      f->acquired -= count;
      if (count > 0 && f->refill) f->refill();
      return 0;
    }
    // Committing written elements: they follow the ones already held.
    const size_t at = (f->head + f->count) % f->depth;
    std::vector<uint8_t> staged(count * f->elementSize);
    f->copyOut(at, staged.data(), count);
    f->acquired -= count;
    recordTransfer(*b, fifoNumber, *f, staged.data(), count);
    // With a consumer, head moves past the committed slots, so the ring space is reused and count
    // does not grow.
    if (f->consumer) {
      std::vector<uint64_t> words(count);
      std::memcpy(words.data(), staged.data(), staged.size());
      f->head = (f->head + count) % f->depth;
      f->consumer(words.data(), count);
    } else {
      f->count += count;
    }
    return 0;
  });
}

QVFPGA_API int32_t QvFpgaDll_GetPeerToPeerFifoEndpoint(uint32_t session, uint32_t fifoNumber,
                                                       uint32_t* endpoint) {
  return entry(Call::GetPeerToPeerFifoEndpoint, [&] {
    int32_t code = 0;
    Fifo* f = fifo(session, fifoNumber, nullptr, code);
    if (f == nullptr) return code;
    if (endpoint == nullptr) return kQvFpgaErrInvalidParameter;
    *endpoint = f->endpoint;
    return 0;
  });
}
