// The bitfile behind a session handle of the reconfigurable-I/O service.
#pragma once

#include <cstdint>

#include "qvisl/BitfileInterface.h"

namespace qvisl {

class BitfileVurShared : public BitfileInterface {
 public:
  // Throws when the handle is not a valid session or its signature cannot be read.
  explicit BitfileVurShared(uint32_t session);

  uint32_t findResource(const char* name, int32_t kind) override;

 private:
  uint32_t signature_[4] = {};
  uint32_t session_;
};

}  // namespace qvisl
