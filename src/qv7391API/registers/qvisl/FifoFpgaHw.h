// A DMA FIFO of the open FPGA session, reached through the FPGA interface library.
#pragma once

#include <cstdint>

#include "qvisl/Fifo.h"

namespace qvisl {

// Adapts Fifo<T> to one hardware FIFO picked out by the session and resource numbers fixed at
// construction. Every override takes a tStatus to report through, and the header holds no
// definitions of the members.
template <class T>
class FifoFpgaHw : public Fifo<T> {
 public:
  // Both numbers are stored as given and are not checked here.
  FifoFpgaHw(uint32_t session, uint32_t resource) : session_(session), resource_(resource) {}

  void read(T* data, size_t count, uint32_t timeoutMs, size_t* remaining,
            nQVAPALS100::tStatus& status) override;
  void write(const T* data, size_t count, uint32_t timeoutMs, size_t* remaining,
             nQVAPALS100::tStatus& status) override;
  void configure(size_t requestedDepth, size_t* actualDepth, nQVAPALS100::tStatus& status) override;
  void restart(nQVAPALS100::tStatus& status) override;
  void start(nQVAPALS100::tStatus& status) override;
  void stop(nQVAPALS100::tStatus& status) override;
  // The acquire calls report how many elements they obtained through acquired, which can be fewer
  // than requested, and how many remain through remaining.
  void acquireReadElements(T** elements, size_t requested, uint32_t timeoutMs, size_t* acquired,
                           size_t* remaining, nQVAPALS100::tStatus& status) override;
  void acquireWriteElements(T** elements, size_t requested, uint32_t timeoutMs, size_t* acquired,
                            size_t* remaining, nQVAPALS100::tStatus& status) override;
  void releaseElements(size_t count, nQVAPALS100::tStatus& status) override;
  uint32_t getPeerToPeerEndpoint(nQVAPALS100::tStatus& status) override;

 private:
  uint32_t session_;
  uint32_t resource_;
};

// The extern declarations stop each including unit from instantiating the members itself. Because
// the header holds no member definitions, an element type other than these two needs its own
// explicit instantiation where the members are defined.
extern template class FifoFpgaHw<uint8_t>;
extern template class FifoFpgaHw<uint64_t>;

}  // namespace qvisl
