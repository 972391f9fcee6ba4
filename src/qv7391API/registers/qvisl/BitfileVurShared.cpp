/*
 * Wraps a session handle of the FPGA library. The constructor rejects handles carrying
 * kInvalidHandleBit, then reads the bitfile signature. findResource looks up registers and FIFOs
 * by name. Both turn a failed library code into a thrown exception, so a constructed object always
 * holds a session whose signature was read.
 */
#include "qvisl/BitfileVurShared.h"

#include "QvFpga.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace qvisl {

namespace {

constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvisl/BitfileVurShared";
// Handles with this bit set never name a session.
constexpr uint32_t kInvalidHandleBit = 0x2000;
constexpr uint32_t kAnyType = 0xFFFFFFFF;

bool isFifoKind(int32_t kind) { return kind >= 36 && kind <= 71; }

}  // namespace

BitfileVurShared::BitfileVurShared(uint32_t session) : session_(session) {
  if ((session & kInvalidHandleBit) != 0) {
    qverr::Exception exception;
    // The reason string is attached only when qverr_prepare returns true; the exception is thrown
    // either way.
    if (qverr_prepare(exception, -52, "-52", kFile, 29, kComponent)) {
      qverr_openRoot(exception.status()).addString("reason:", "Invalid VUR handle!");
    }
    throw exception;
  }
  // length is the element count of signature_, four words.
  uint32_t length = 4;
  nQVAPALS100::tStatus status;
  status.setCode(QvFpgaDll_GetBitfileSignature(session_, signature_, &length), kComponent, kFile, 36);
  qverr_throwIfApalError(status);
}

uint32_t BitfileVurShared::findResource(const char* name, int32_t kind) {
  uint32_t resource = 0;
  nQVAPALS100::tStatus status;
  // kind only chooses between FIFO and register lookup; its exact value is not passed to the
  // library.
  const int32_t code = isFifoKind(kind) ? QvFpgaDll_FindFifoPrivate(session_, name, kAnyType, &resource)
                                        : QvFpgaDll_FindRegisterPrivate(session_, name, kAnyType, &resource);
  status.setCode(code, kComponent, kFile, 63);
  qverr_throwIfApalError(status);
  return resource;
}

}  // namespace qvisl
