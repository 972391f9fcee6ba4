/*
 * Creates the six blocks of the default FPGA personality from one bus and board context, each
 * under its own subsystem id with instance 0, and hands them out by reference. If any creation
 * throws, release deletes whatever was already built and the exception propagates. A block whose
 * pointer stays null makes its getter throw resource-not-found through present. Destruction
 * deletes the blocks in reverse creation order.
 */
#include "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "moonriseScopeDefaultFpga_cpp/CreateSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/DecimationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/TriggerSubsystem.h"
#include "qvifw/DeleteAndClear.h"

namespace moonriseScopeDefaultFpga {

namespace {

// File tag reported with every resource-not-found error raised here.
constexpr const char* kFile = "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources";

template <class T>
T& present(T* subsystem, int32_t line) {
  if (subsystem == nullptr) {
    qverr_raise(qvapalerr_resourceNotFound, "nQVAPALS100_tStatus_kResourceNotFound", kFile, line);
  }
  return *subsystem;
}

}  // namespace

MoonriseScopeDefaultFpgaResources::MoonriseScopeDefaultFpgaResources(qvifw::InstructionTarget* bus,
                                                                     qvifw::ContextInterface* boardContext) {
  // A throwing constructor never runs the destructor, so this catch must free the blocks already
  // made. Members not yet assigned are still null, and deleting null does nothing.
  try {
    datapathControl_ = createSubsystem<DatapathControlSubsystem>(bus, boardContext, 2004, 0);
    decimation_ = createSubsystem<DecimationSubsystem>(bus, boardContext, 2001, 0);
    fetchChannelSelect_ = createSubsystem<FetchChannelSelectSubsystem>(bus, boardContext, 2003, 0);
    filters_ = createSubsystem<FiltersSubsystem>(bus, boardContext, 2005, 0);
    trigger_ = createSubsystem<TriggerSubsystem>(bus, boardContext, 2002, 0);
    probeCompensation_ = createSubsystem<ProbeCompensationSubsystem>(bus, boardContext, 2006, 0);
  } catch (...) {
    release();
    throw;
  }
}

MoonriseScopeDefaultFpgaResources::~MoonriseScopeDefaultFpgaResources() { release(); }

// Deletes in reverse of creation order. Because it is noexcept, it can run from both the
// destructor and the constructor's catch. Calling it twice is harmless, since each member is
// nulled before its object is deleted.
void MoonriseScopeDefaultFpgaResources::release() noexcept {
  qvifw::deleteAndClear(probeCompensation_);
  qvifw::deleteAndClear(trigger_);
  qvifw::deleteAndClear(filters_);
  qvifw::deleteAndClear(fetchChannelSelect_);
  qvifw::deleteAndClear(decimation_);
  qvifw::deleteAndClear(datapathControl_);
}

DatapathControlSubsystem& MoonriseScopeDefaultFpgaResources::getDatapathControlSubsystem() {
  return present(datapathControl_, 63);
}

DecimationSubsystem& MoonriseScopeDefaultFpgaResources::getDecimationSubsystem() {
  return present(decimation_, 72);
}

FetchChannelSelectSubsystem& MoonriseScopeDefaultFpgaResources::getFetchChannelSelectSubsystem() {
  return present(fetchChannelSelect_, 81);
}

FiltersSubsystem& MoonriseScopeDefaultFpgaResources::getFiltersSubsystem() { return present(filters_, 90); }

TriggerSubsystem& MoonriseScopeDefaultFpgaResources::getTriggerSubsystem() { return present(trigger_, 99); }

ProbeCompensationSubsystem& MoonriseScopeDefaultFpgaResources::getProbeCompensationSubsystem() {
  return present(probeCompensation_, 108);
}

}  // namespace moonriseScopeDefaultFpga
