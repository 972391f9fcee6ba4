// The repeated-capability table of an IVI session: the instance names read from the engine once,
// when the table is built.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"
#include "platform/HtlVector.h"
#include "qvslid/grammar/RepCapInfo.h"

namespace tarvix7391::nQVSIDL100 {

class tIviCapInfo : public qvslid::iRepCapInfo {
 public:
  // Reads the names of indices 1 to `count`; a count below 0 reads none. The name is borrowed:
  // "Channel" (any letter case) reads the channel table, any other name that repeated capability.
  tIviCapInfo(ViSession vi, const char* repCapName, int32_t count);
  tIviCapInfo(const tIviCapInfo&) = delete;
  tIviCapInfo& operator=(const tIviCapInfo&) = delete;

  // Matches the engine's coercion of the name, ignoring ASCII case.
  int32_t indexOf(const char* name) const override;
  const char* nameAt(uint32_t position) const override;
  const char* allNames() const override;
  int32_t count() const override;
  bool valid() const { return valid_; }
  // Whether the engine refused a name since the last clear: the engine then holds an error
  // description of its own, which the parser's elaboration must replace.
  bool engineRefusedName() const { return engineRefusedName_; }
  void clearEngineRefusal() { engineRefusedName_ = false; }

 private:
  bool isChannel() const;

  ViSession session_;
  const char* repCapName_;
  qvhtl::String allNames_;
  qvhtl::Vector<qvhtl::String> names_;
  int32_t count_;
  bool valid_ = false;
  mutable bool engineRefusedName_ = false;
};

}  // namespace tarvix7391::nQVSIDL100
