// FPGA interface library: sessions on a board's FPGA, its registers and DMA FIFOs by resource number.
//
// This build is an in-memory FPGA. What its FPGA side does where the host side leaves it open:
// - Boards are named by the resource name given to Open and keep their state across sessions; a
//   session handle never has bit 13 (0x2000) set. Download reloads the board: register, FIFO,
//   target and bus state go back to their initial values; definitions and hooks stay.
// - Registers and FIFOs share one name space. FindRegisterPrivate finds either kind, FindFifoPrivate
//   only FIFOs; the third argument of both is ignored. Resource numbers count from 1 per board.
// - Time does not pass inside the library: a FIFO call that cannot complete at once fails with
//   kQvFpgaErrTimeout, as if its timeout had run out, and transfers nothing. A count of 0 never times
//   out; the remaining output tells what is waiting (read) or free (write).
// - FIFO depths: ConfigureFifo2 grants the request rounded up to a power of two (at least 16) and empties
//   the FIFO; before any configuration a FIFO holds 1024 elements. Reading or writing a stopped FIFO
//   starts it; Stop discards what it holds. Acquired elements lie in the FIFO's ring, so an acquisition
//   returns fewer elements than asked for when it reaches the end of the ring; a copying read is
//   refused while acquired elements are not released.
// - Register bus (resources "fifo reg bus ctrl 0", "fifo reg bus status 0", "fifo reg bus data 0" and
//   host-to-target FIFO "reg.host instruction fifo 0"): instruction words are executed in order as each
//   FIFO transfer arrives. An extension word applies only to the word right after it. Answers (a read's
//   value, the completion of a write with opcode 1, an error) are queued in order and shown one at a time:
//   status bit 0 with the value in the data register, bit 1, or bit 2 with the code sign-extended in the
//   data register. Control 1 or 2 takes the shown read or completion off the queue and drops its bit; the
//   next answer shows after control 0. An error (unknown target or opcode) discards every later word and
//   answer until the host writes control 0 (or 3) while it is shown. A test may delay each answer by a
//   number of status reads; the data register changes only when its answer shows. Control 3 empties the bus
//   logic; target registers keep their values. Address bits 31..16 of an instruction come from its extension.
// - Instruction targets are sparse 32-bit address spaces of 64-bit values that read 0 until written; a
//   target id exists only once test control defines it, and each address may carry a hook.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define QVFPGA_API extern "C" __attribute__((visibility("default")))

// Status codes: 0 success, negative error, positive warning.
inline constexpr int32_t kQvFpgaErrInvalidSession = -61001;
inline constexpr int32_t kQvFpgaErrInvalidResource = -61002;
inline constexpr int32_t kQvFpgaErrWrongType = -61003;
inline constexpr int32_t kQvFpgaErrTimeout = -61004;
inline constexpr int32_t kQvFpgaErrInvalidParameter = -61005;
inline constexpr int32_t kQvFpgaErrResourceNotFound = -61006;
inline constexpr int32_t kQvFpgaErrBufferTooSmall = -61007;
inline constexpr int32_t kQvFpgaErrInvalidState = -61008;
// Codes the register bus logic reports through its data register.
inline constexpr int32_t kQvFpgaBusErrUnknownTarget = -61100;
inline constexpr int32_t kQvFpgaBusErrBadOpcode = -61101;

QVFPGA_API int32_t QvFpgaDll_Open(const char* bitfile, const char* signature, const char* resource,
                                  uint32_t attribute, uint32_t* session);
QVFPGA_API int32_t QvFpgaDll_Close(uint32_t session, uint32_t attribute);
QVFPGA_API int32_t QvFpgaDll_Download(uint32_t session);
QVFPGA_API int32_t QvFpgaDll_Run(uint32_t session, uint32_t attribute);
QVFPGA_API int32_t QvFpgaDll_GetBitfileSignature(uint32_t session, uint32_t* signature, uint32_t* length);
QVFPGA_API int32_t QvFpgaDll_FindRegisterPrivate(uint32_t session, const char* name, uint32_t type,
                                                 uint32_t* resource);
QVFPGA_API int32_t QvFpgaDll_FindFifoPrivate(uint32_t session, const char* name, uint32_t type,
                                             uint32_t* resource);

QVFPGA_API int32_t QvFpgaDll_ReadU32(uint32_t session, uint32_t reg, uint32_t* value);
QVFPGA_API int32_t QvFpgaDll_WriteU32(uint32_t session, uint32_t reg, uint32_t value);
QVFPGA_API int32_t QvFpgaDll_ReadU64(uint32_t session, uint32_t reg, uint64_t* value);
QVFPGA_API int32_t QvFpgaDll_WriteU64(uint32_t session, uint32_t reg, uint64_t value);

QVFPGA_API int32_t QvFpgaDll_ConfigureFifo2(uint32_t session, uint32_t fifo, size_t requestedDepth,
                                            size_t* actualDepth);
QVFPGA_API int32_t QvFpgaDll_StartFifo(uint32_t session, uint32_t fifo);
QVFPGA_API int32_t QvFpgaDll_StopFifo(uint32_t session, uint32_t fifo);
QVFPGA_API int32_t QvFpgaDll_ReadFifoU8(uint32_t session, uint32_t fifo, uint8_t* data, size_t count,
                                        uint32_t timeout, size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_ReadFifoU64(uint32_t session, uint32_t fifo, uint64_t* data, size_t count,
                                         uint32_t timeout, size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_WriteFifoU8(uint32_t session, uint32_t fifo, const uint8_t* data, size_t count,
                                         uint32_t timeout, size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_WriteFifoU64(uint32_t session, uint32_t fifo, const uint64_t* data, size_t count,
                                          uint32_t timeout, size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_AcquireFifoReadElementsU8(uint32_t session, uint32_t fifo, uint8_t** elements,
                                                       size_t requested, uint32_t timeout, size_t* acquired,
                                                       size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_AcquireFifoReadElementsU64(uint32_t session, uint32_t fifo, uint64_t** elements,
                                                        size_t requested, uint32_t timeout, size_t* acquired,
                                                        size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_AcquireFifoWriteElementsU8(uint32_t session, uint32_t fifo, uint8_t** elements,
                                                        size_t requested, uint32_t timeout, size_t* acquired,
                                                        size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_AcquireFifoWriteElementsU64(uint32_t session, uint32_t fifo, uint64_t** elements,
                                                         size_t requested, uint32_t timeout, size_t* acquired,
                                                         size_t* remaining);
QVFPGA_API int32_t QvFpgaDll_ReleaseFifoElements(uint32_t session, uint32_t fifo, size_t count);
QVFPGA_API int32_t QvFpgaDll_GetPeerToPeerFifoEndpoint(uint32_t session, uint32_t fifo, uint32_t* endpoint);
