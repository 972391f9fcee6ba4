// A register space whose descriptor table puts the six personality blocks below the board, in
// their shared layout.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ContextTree.h"
#include "FakeRegisterSpace.h"
#include "PersonalityBlocks.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/SubsystemMap.h"

namespace personality_test {

using qvtest::Block;
using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

constexpr uint8_t kBlockTarget = qvtest::kPersonalityTarget;
constexpr int32_t kBusFault = static_cast<int32_t>(0xBFFA0042);

inline uint64_t baseOf(uint16_t subsystemId) { return qvtest::personalityBase(subsystemId); }

inline Block block(uint16_t subsystemId, uint16_t version = 1, uint16_t oldest = 0) {
  return qvtest::personalityBlock(subsystemId, version, oldest);
}

inline std::vector<Block> allBlocks() { return qvtest::personalityBlocks(); }

struct PersonalityRig {
  FakeRegisterSpace bus;
  nQVAPALS100::tStatus status;
  std::unique_ptr<qvifw::SubsystemMap> map;
  qvifw::ContextInterface* board = nullptr;

  explicit PersonalityRig(std::vector<Block> blocks = allBlocks()) {
    const Block boardBlock{2000, 0, 1, 0, std::move(blocks), 0, 0};
    bus.serve(qvtest::ContextTree(Block{1, 0, 1, 0, {boardBlock}, 0, 0}).descriptorTable());
    map = std::make_unique<qvifw::SubsystemMap>(bus, status);
    board = map->getContext(0, status)->findChild(2000, 0, status);
    EXPECT_EQ(status.code, 0);
    bus.trace.clear();
  }

  qvifw::ContextInterface* context(uint16_t subsystemId) { return board->findChild(subsystemId, 0, status); }

  // A block register as the FPGA holds it.
  uint64_t& reg(uint16_t subsystemId, uint64_t index) {
    return bus.at(kBlockTarget, baseOf(subsystemId) + index);
  }

  // The writes of one block as (register index, value).
  std::vector<std::pair<uint64_t, uint64_t>> writes(uint16_t subsystemId) const {
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (const Access& a : bus.writes()) {
      EXPECT_EQ(a.wait, 1);
      EXPECT_EQ(a.timeoutMs, 1000u);
      if (a.target == kBlockTarget && a.address >= baseOf(subsystemId) &&
          a.address < baseOf(subsystemId) + 256) {
        out.emplace_back(a.address - baseOf(subsystemId), a.value);
      }
    }
    return out;
  }

  // Fails the writes (or reads) of one register of a block.
  void failAccess(uint16_t subsystemId, uint64_t index, bool write = true) {
    const uint64_t address = baseOf(subsystemId) + index;
    bus.fault = [address, write](const Access& a) {
      return a.target == kBlockTarget && a.address == address && a.write == write ? kBusFault : 0;
    };
  }
};

using Writes = std::vector<std::pair<uint64_t, uint64_t>>;

// Runs `call`, expecting a qverr::Exception with `code`; returns its JSON description.
template <class Call>
std::string expectThrows(int32_t code, Call&& call) {
  try {
    call();
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(e.code(), code);
    return e.json();
  }
  ADD_FAILURE() << "nothing thrown";
  return {};
}

}  // namespace personality_test
