/*
 * Locates the four FPGA resources of one numbered register bus in a bitfile and wraps them as
 * hardware registers and a FIFO. Each resource name is built from a fixed pattern plus the bus
 * index, then looked up together with a kind code. The constructor does every lookup once, and the
 * accessors hand out references to the owned wrappers, which stay valid for the object's lifetime.
 */
#include "hardware/RegisterBusFpgaResources.h"

#include <cstdio>

#include "qvisl/BitfileInterface.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvisl/RegisterFpgaHw.h"

namespace qv7391API {

namespace {

// Kind codes passed to findResource alongside each name; each one is paired with exactly one
// resource below.
constexpr int32_t kControlKind = 15;
constexpr int32_t kStatusKind = 6;
constexpr int32_t kDataKind = 8;
constexpr int32_t kInstructionFifoKind = 53;

// Formats the bus index into a name; snprintf cuts off anything past 63 characters, and the index
// is passed as int to match the %d in the patterns.
std::string named(const char* format, uint32_t index) {
  char name[64];
  std::snprintf(name, sizeof(name), format, static_cast<int>(index));
  return name;
}

}  // namespace

std::string RegisterBusFpgaResources::controlName(uint32_t index) {
  return named("fifo reg bus ctrl %d", index);
}
std::string RegisterBusFpgaResources::statusName(uint32_t index) {
  return named("fifo reg bus status %d", index);
}
std::string RegisterBusFpgaResources::dataName(uint32_t index) {
  return named("fifo reg bus data %d", index);
}
std::string RegisterBusFpgaResources::instructionFifoName(uint32_t index) {
  return named("reg.host instruction fifo %d", index);
}

// Members are built in declaration order, so if a later lookup throws, the wrappers already made
// are freed with the partly built object.
RegisterBusFpgaResources::RegisterBusFpgaResources(uint32_t session, qvisl::BitfileInterface& bitfile,
                                                   uint32_t index)
    : control_(std::make_unique<qvisl::RegisterFpgaHw<uint32_t>>(
          session, bitfile.findResource(controlName(index).c_str(), kControlKind))),
      status_(std::make_unique<qvisl::RegisterFpgaHw<uint32_t>>(
          session, bitfile.findResource(statusName(index).c_str(), kStatusKind))),
      data_(std::make_unique<qvisl::RegisterFpgaHw<uint64_t>>(
          session, bitfile.findResource(dataName(index).c_str(), kDataKind))),
      fifo_(std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(
          session, bitfile.findResource(instructionFifoName(index).c_str(), kInstructionFifoKind))) {}

RegisterBusFpgaResources::~RegisterBusFpgaResources() = default;

qvisl::Register<uint32_t>& RegisterBusFpgaResources::getControlRegister() { return *control_; }
qvisl::Register<uint32_t>& RegisterBusFpgaResources::getStatusRegister() { return *status_; }
qvisl::Register<uint64_t>& RegisterBusFpgaResources::getDataRegister() { return *data_; }
qvisl::Fifo<uint64_t>& RegisterBusFpgaResources::getInstructionFifo() { return *fifo_; }

}  // namespace qv7391API
