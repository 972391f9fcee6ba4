// The 1 GS/s model of the device family.
#pragma once

#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"

namespace hsaiGroupB {

class Moonrise1GSpsDevCaps : public GroupBDevCaps {
 public:
  ~Moonrise1GSpsDevCaps() override;
  void initialize() override;
};

}  // namespace hsaiGroupB
