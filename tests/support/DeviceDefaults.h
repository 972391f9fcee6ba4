// The attribute defaults that this model's device capabilities give a session.
#pragma once

#include "qvsdo/session/AttributeDefaults.h"

namespace qvtest {

inline qvsdo::AttributeDefaults deviceDefaults() {
  qvsdo::AttributeDefaults d;
  d.inputImpedance = 1e6;
  d.verticalRange = 100.0;
  d.binarySampleWidth = 16;
  d.resolution = 14;
  d.timebaseRate = 1e9;
  d.sampleRate = 1e9;
  d.risRate = 1e9;
  d.offsetCorrection = true;
  return d;
}

}  // namespace qvtest
