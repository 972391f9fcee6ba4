// Context trees with chosen identities for the tests of everything that finds its block below a
// parent context: live contexts linked with adoptChildren, or the same tree as a descriptor table
// for qvifw::SubsystemMap.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "FakeRegisterSpace.h"
#include "qvifw/Context.h"

namespace qvtest {

struct Block {
  uint16_t subsystemId;
  uint8_t instance = 0;
  uint16_t version = 1;
  uint16_t oldestCompatibleVersion = 0;
  std::vector<Block> children = {};
  uint8_t target = 1;
  std::optional<uint64_t> base = std::nullopt;  // default: a window of its own
};

// The block with this identity in a block tree (the root included); fails the test when absent.
Block& findBlock(Block& root, uint16_t subsystemId, uint8_t instance = 0);

class ContextTree {
 public:
  static constexpr uint64_t kWindow = uint64_t{1} << 20;

  explicit ContextTree(const Block& root);
  ContextTree(const ContextTree&) = delete;
  ContextTree& operator=(const ContextTree&) = delete;

  qvifw::Context& root() { return *contexts_.front(); }
  // Null when the tree has no such block.
  qvifw::Context* find(uint16_t subsystemId, uint8_t instance = 0) const;
  uint8_t targetOf(uint16_t subsystemId, uint8_t instance = 0) const;
  uint64_t baseOf(uint16_t subsystemId, uint8_t instance = 0) const;

  struct Located {
    uint16_t subsystemId;
    uint8_t instance;
    uint64_t offset;
  };
  // The block whose window holds the address; null when none does.
  std::optional<Located> locate(uint8_t target, uint64_t address) const;

  // Records by target, entries in pre-order, as the FPGA describes its subsystems.
  DescriptorTable descriptorTable() const;

 private:
  struct Node {
    uint16_t subsystemId;
    uint8_t instance;
    uint16_t version;
    uint16_t oldestCompatibleVersion;
    uint8_t target;
    uint64_t base;
    uint64_t childCount;
  };
  qvifw::Context* add(const Block& block);
  const Node& node(uint16_t subsystemId, uint8_t instance) const;

  std::vector<Node> nodes_;  // pre-order
  std::vector<std::unique_ptr<qvifw::Context>> contexts_;
};

}  // namespace qvtest
