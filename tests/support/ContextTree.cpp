/*
 * Builds live qvifw::Context objects from a Block tree and keeps a flat pre-order record of each
 * block's identity, target and base. Tests use that record to look blocks up by identity, map an
 * address back to its block, or produce a descriptor table. The constructor walks the tree once
 * through add, which appends a node and its context together, so nodes_[i] and contexts_[i] always
 * describe the same block. Lookups are linear scans in pre-order, so when two blocks share an
 * identity the first one visited wins.
 */
#include "ContextTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qvtest {

namespace {

// Depth-first, pre-order: a block is tested before its children, so with duplicate identities the
// first one visited is returned.
Block* search(Block& block, uint16_t subsystemId, uint8_t instance) {
  if (block.subsystemId == subsystemId && block.instance == instance) return &block;
  for (Block& child : block.children) {
    if (Block* found = search(child, subsystemId, instance)) return found;
  }
  return nullptr;
}

}  // namespace

// On absence the failure is recorded without aborting, and the root is returned so the caller
// still gets a usable reference.
Block& findBlock(Block& root, uint16_t subsystemId, uint8_t instance) {
  Block* found = search(root, subsystemId, instance);
  if (found == nullptr) {
    // uint8_t would be streamed as a character; int{} prints it as a number.
    ADD_FAILURE() << "no block " << subsystemId << "/" << int{instance};
    return root;
  }
  return *found;
}

ContextTree::ContextTree(const Block& root) { add(root); }

qvifw::Context* ContextTree::add(const Block& block) {
  // The index is the node's pre-order position, read before push_back, and the default base is
  // index * kWindow. For example, the third block added (index 2) gets base 2 * 2^20 = 0x200000,
  // so blocks without an explicit base have disjoint windows.
  const uint64_t index = nodes_.size();
  nodes_.push_back({block.subsystemId, block.instance, block.version, block.oldestCompatibleVersion,
                    block.target, block.base.value_or(index * kWindow), block.children.size()});
  // The Context is built from the stored node so that it receives the resolved base; n is used
  // only before the recursive add calls, which push more nodes and may move the vector's elements.
  const Node& n = nodes_.back();
  contexts_.push_back(std::make_unique<qvifw::Context>(n.target, n.base, n.subsystemId, n.instance, n.version,
                                                       n.oldestCompatibleVersion));
  qvifw::Context* context = contexts_.back().get();
  if (!block.children.empty()) {
    // Children are added in order, each subtree right after its parent, which is what keeps nodes_
    // in pre-order; the array of their contexts is then handed to adoptChildren.
    auto** children = new qvifw::Context*[block.children.size()];
    for (size_t i = 0; i < block.children.size(); ++i) children[i] = add(block.children[i]);
    context->adoptChildren(children, block.children.size());
  }
  return context;
}

// After a failure the first node (the root, always added by the constructor) is returned so that
// targetOf and baseOf still yield a value.
const ContextTree::Node& ContextTree::node(uint16_t subsystemId, uint8_t instance) const {
  for (const Node& n : nodes_) {
    if (n.subsystemId == subsystemId && n.instance == instance) return n;
  }
  ADD_FAILURE() << "no block " << subsystemId << "/" << int{instance};
  return nodes_.front();
}

// The same index is valid in contexts_ because add pushes to both vectors together.
qvifw::Context* ContextTree::find(uint16_t subsystemId, uint8_t instance) const {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].subsystemId == subsystemId && nodes_[i].instance == instance) return contexts_[i].get();
  }
  return nullptr;
}

uint8_t ContextTree::targetOf(uint16_t subsystemId, uint8_t instance) const {
  return node(subsystemId, instance).target;
}

uint64_t ContextTree::baseOf(uint16_t subsystemId, uint8_t instance) const {
  return node(subsystemId, instance).base;
}

// Testing address >= base first keeps the subtraction from wrapping. For example, base 0x100000
// and address 0x100010 give offset 0x10. If explicit bases make windows overlap, the earlier node
// in pre-order wins.
std::optional<ContextTree::Located> ContextTree::locate(uint8_t target, uint64_t address) const {
  for (const Node& n : nodes_) {
    if (n.target == target && address >= n.base && address - n.base < kWindow) {
      return Located{n.subsystemId, n.instance, address - n.base};
    }
  }
  return std::nullopt;
}

// Nodes are grouped into one record per target, created on first sight, with entries kept in
// pre-order inside each record; the stable sort then orders the records by target.
DescriptorTable ContextTree::descriptorTable() const {
  DescriptorTable table;
  for (const Node& n : nodes_) {
    auto record = std::find_if(table.records.begin(), table.records.end(),
                               [&](const DescriptorRecord& r) { return r.target == n.target; });
    if (record == table.records.end()) {
      table.records.push_back({n.target, {}});
      record = table.records.end() - 1;
    }
    record->entries.push_back(
        {n.subsystemId, n.version, n.oldestCompatibleVersion, n.instance, n.childCount, n.base});
  }
  std::stable_sort(table.records.begin(), table.records.end(),
                   [](const DescriptorRecord& a, const DescriptorRecord& b) { return a.target < b.target; });
  return table;
}

}  // namespace qvtest
