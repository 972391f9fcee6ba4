/*
 * Implements the DMA FIFO interface for one FIFO of a session by forwarding each call to the FPGA
 * library, together with session_ and resource_. Element-typed calls go through the Calls table,
 * so only the uint8_t and uint64_t instantiations at the end exist. Every method returns at once
 * if status already holds an error, and otherwise passes the library's code into status.
 */
#include "qvisl/FifoFpgaHw.h"

#include "QvFpga.h"
#include "errors/ApalStatus.h"

namespace qvisl {

namespace {

constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvisl/FifoFpgaHw";

// The library's calls by element type.
template <class T>
struct Calls;

// Each specialisation maps the four element-typed operations to the library functions for that
// type; any other type fails to compile.
template <>
struct Calls<uint8_t> {
  static constexpr auto read = &QvFpgaDll_ReadFifoU8;
  static constexpr auto write = &QvFpgaDll_WriteFifoU8;
  static constexpr auto acquireRead = &QvFpgaDll_AcquireFifoReadElementsU8;
  static constexpr auto acquireWrite = &QvFpgaDll_AcquireFifoWriteElementsU8;
};

template <>
struct Calls<uint64_t> {
  static constexpr auto read = &QvFpgaDll_ReadFifoU64;
  static constexpr auto write = &QvFpgaDll_WriteFifoU64;
  static constexpr auto acquireRead = &QvFpgaDll_AcquireFifoReadElementsU64;
  static constexpr auto acquireWrite = &QvFpgaDll_AcquireFifoWriteElementsU64;
};

}  // namespace

template <class T>
void FifoFpgaHw<T>::read(T* data, size_t count, uint32_t timeoutMs, size_t* remaining,
                         nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // A code of 0 never changes a status.
  if (const int32_t code = Calls<T>::read(session_, resource_, data, count, timeoutMs, remaining); code != 0) {
    status.setCode(code, kComponent, kFile, 31);
  }
}

template <class T>
void FifoFpgaHw<T>::write(const T* data, size_t count, uint32_t timeoutMs, size_t* remaining,
                          nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  if (const int32_t code = Calls<T>::write(session_, resource_, data, count, timeoutMs, remaining); code != 0) {
    status.setCode(code, kComponent, kFile, 39);
  }
}

template <class T>
void FifoFpgaHw<T>::configure(size_t requestedDepth, size_t* actualDepth, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // actualDepth is where the library writes the granted depth, which FIFORegBus reads back.
  status.setCode(QvFpgaDll_ConfigureFifo2(session_, resource_, requestedDepth, actualDepth), kComponent,
                 kFile, 46);
}

template <class T>
void FifoFpgaHw<T>::restart(nQVAPALS100::tStatus& status) {
  // Stop, then start; a failed stop skips the start.
  if (status.isError()) return;
  status.setCode(QvFpgaDll_StopFifo(session_, resource_), kComponent, kFile, 53);
  if (status.isError()) return;
  status.setCode(QvFpgaDll_StartFifo(session_, resource_), kComponent, kFile, 55);
}

template <class T>
void FifoFpgaHw<T>::start(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  status.setCode(QvFpgaDll_StartFifo(session_, resource_), kComponent, kFile, 62);
}

template <class T>
void FifoFpgaHw<T>::stop(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  status.setCode(QvFpgaDll_StopFifo(session_, resource_), kComponent, kFile, 69);
}

template <class T>
void FifoFpgaHw<T>::acquireReadElements(T** elements, size_t requested, uint32_t timeoutMs, size_t* acquired,
                                        size_t* remaining, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // acquired receives how many elements *elements points at; they stay held until releaseElements.
  status.setCode(
      Calls<T>::acquireRead(session_, resource_, elements, requested, timeoutMs, acquired, remaining),
      kComponent, kFile, 77);
}

template <class T>
void FifoFpgaHw<T>::acquireWriteElements(T** elements, size_t requested, uint32_t timeoutMs, size_t* acquired,
                                         size_t* remaining, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  status.setCode(
      Calls<T>::acquireWrite(session_, resource_, elements, requested, timeoutMs, acquired, remaining),
      kComponent, kFile, 86);
}

template <class T>
void FifoFpgaHw<T>::releaseElements(size_t count, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // count is the number of previously acquired elements being given back.
  status.setCode(QvFpgaDll_ReleaseFifoElements(session_, resource_, count), kComponent, kFile, 93);
}

template <class T>
uint32_t FifoFpgaHw<T>::getPeerToPeerEndpoint(nQVAPALS100::tStatus& status) {
  // Returns 0 when status was already in error.
  uint32_t endpoint = 0;
  if (status.isError()) return endpoint;
  status.setCode(QvFpgaDll_GetPeerToPeerFifoEndpoint(session_, resource_, &endpoint), kComponent, kFile, 101);
  return endpoint;
}

// Explicit instantiations for the two element types that Calls defines.
template class FifoFpgaHw<uint8_t>;
template class FifoFpgaHw<uint64_t>;

}  // namespace qvisl
