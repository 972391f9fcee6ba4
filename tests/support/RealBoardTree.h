// The real board's blocks as the FPGA stand-in serves them: root 1 with the board 2000 (the
// emulated acquisition block, the six personality blocks and any further blocks) and the
// synchronization subsystem 700.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ContextTree.h"

namespace qvtest {

// The acquisition block's target; every other block sits on kRealBoardBlockTarget.
inline constexpr uint8_t kRealBoardAcquisitionTarget = 1;
inline constexpr uint8_t kRealBoardBlockTarget = 2;

Block realBoardTree(std::vector<Block> furtherBoardBlocks = {});

// Forgets the device utility and reconfigurable-I/O stand-ins' state, then gives the device at
// their default location the sample calibration archives; returns its path.
std::string resetSampleDevice();

}  // namespace qvtest
