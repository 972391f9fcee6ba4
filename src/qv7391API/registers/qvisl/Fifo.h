// One DMA FIFO with elements of type T. Counts and depths are element counts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvisl {

// Abstract DMA FIFO; every call reports through a status, and FifoFpgaHw does nothing once that
// status holds an error.
template <class T>
class Fifo {
 public:
  virtual ~Fifo() = default;
  virtual void read(T* data, size_t count, uint32_t timeoutMs, size_t* remaining,
                    nQVAPALS100::tStatus& status) = 0;
  virtual void write(const T* data, size_t count, uint32_t timeoutMs, size_t* remaining,
                     nQVAPALS100::tStatus& status) = 0;
  // actualDepth receives the depth actually granted, which FIFORegBus keeps as its FIFO depth.
  virtual void configure(size_t requestedDepth, size_t* actualDepth, nQVAPALS100::tStatus& status) = 0;
  virtual void restart(nQVAPALS100::tStatus& status) = 0;
  virtual void start(nQVAPALS100::tStatus& status) = 0;
  virtual void stop(nQVAPALS100::tStatus& status) = 0;
  // The acquire calls return element pointers in place rather than copying; releaseElements gives
  // the acquired elements back.
  virtual void acquireReadElements(T** elements, size_t requested, uint32_t timeoutMs, size_t* acquired,
                                   size_t* remaining, nQVAPALS100::tStatus& status) = 0;
  virtual void acquireWriteElements(T** elements, size_t requested, uint32_t timeoutMs, size_t* acquired,
                                    size_t* remaining, nQVAPALS100::tStatus& status) = 0;
  virtual void releaseElements(size_t count, nQVAPALS100::tStatus& status) = 0;
  // Returns the endpoint the library reports for peer-to-peer FIFO use.
  virtual uint32_t getPeerToPeerEndpoint(nQVAPALS100::tStatus& status) = 0;
};

}  // namespace qvisl
