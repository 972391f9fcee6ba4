// The register layer of the acquisition engine. Every operation reports through the caller's
// platform status record and, except `reset`, does nothing when it already holds an error.
#pragma once

#include "qvmrecacq/EngineRecords.h"

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvmrecacq {

class CommandControlInterface {
 public:
  virtual void getTraits(HardwareTraits& traits, nQVAPALS100::tStatus& status, bool refresh) = 0;
  virtual void readMemoryTraits(nQVAPALS100::tStatus& status) = 0;
  virtual void readSampleTraits(nQVAPALS100::tStatus& status) = 0;
  virtual void setAcquisitionSettings(const AcquisitionSettings& settings, nQVAPALS100::tStatus& status) = 0;
  virtual void setRecordSettings(const RecordSettings& settings, nQVAPALS100::tStatus& status) = 0;
  virtual void setSampleSettings(const SampleSettings& settings, nQVAPALS100::tStatus& status) = 0;
  virtual void setImmediateTriggerSettings(const ImmediateTriggerSettings& settings,
                                           nQVAPALS100::tStatus& status) = 0;
  virtual void setArbitrationSettings(const ArbitrationSettings& settings, nQVAPALS100::tStatus& status) = 0;
  virtual void setReadGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) = 0;
  virtual void setWriteGrantTime(uint32_t clocks, nQVAPALS100::tStatus& status) = 0;
  virtual void invalidateSampleSettings(nQVAPALS100::tStatus& status) = 0;
  virtual void writeAll(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void writeRecordSettings(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void writeSampleSettings(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void writeImmediateTriggerSettings(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void writeArbitrationSettings(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void writeReadGrantTime(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void writeWriteGrantTime(nQVAPALS100::tStatus& status, bool force) = 0;
  virtual void start(nQVAPALS100::tStatus& status) = 0;
  virtual void reset(nQVAPALS100::tStatus& status) = 0;
  virtual void abort(nQVAPALS100::tStatus& status) = 0;
  virtual void requestStatus(nQVAPALS100::tStatus& status) = 0;
  virtual void writeFetchRequest(const FetchRequestRecord& request, nQVAPALS100::tStatus& status) = 0;
  virtual void readOverflowFlag(bool* overflow, nQVAPALS100::tStatus& status) = 0;
  virtual void readStatusBit2(bool* bit2, nQVAPALS100::tStatus& status) = 0;
  virtual ~CommandControlInterface() = default;
};

}  // namespace qvmrecacq
