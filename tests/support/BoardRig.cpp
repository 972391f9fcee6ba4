/*
 * Translates the fake register space's raw access log into events named by block, instance and
 * offset, using the context tree to locate each address. In the other direction it turns
 * block-relative offsets back into raw addresses, to seed, script or fail registers. traffic() is
 * the base that the write filters build on.
 */
#include "BoardRig.h"

#include <gtest/gtest.h>

namespace qvtest {

Block boardBlocks() {
  Block lowLevel{500};
  // Blocks 505 and 507 get one child per channel instance, 0 and 1; the rest get a single default
  // instance.
  for (uint16_t id : {502, 503, 504, 506, 508, 509, 510}) lowLevel.children.push_back({id});
  for (uint16_t id : {505, 507}) {
    for (uint8_t channel : {0, 1}) lowLevel.children.push_back({id, channel});
  }
  Block group{511, 0, 1, 0, {{512}, {513}, {514}, {550}}};
  return {2000, 0, 1, 0, {lowLevel, group}};
}

BoardRig::BoardRig(const Block& board) : tree(board) {}

std::vector<BoardRig::Event> BoardRig::traffic() const {
  std::vector<Event> out;
  for (const FakeRegisterSpace::Access& a : bus.trace) {
    const auto where = tree.locate(a.target, a.address);
    if (!where) {
      // An address outside every block is reported as a test failure and dropped, so the rest of
      // the traffic is still returned.
      ADD_FAILURE() << "access outside every block: " << a.address;
      continue;
    }
    // Reads carry value 0, so expected read events compare equal without knowing what was read.
    out.push_back({where->subsystemId, where->instance, a.write, where->offset, a.write ? a.value : 0});
  }
  return out;
}

std::vector<BoardRig::Event> BoardRig::writes() const {
  std::vector<Event> out;
  for (const Event& e : traffic()) {
    if (e.write) out.push_back(e);
  }
  return out;
}

std::vector<std::pair<uint64_t, uint64_t>> BoardRig::writes(uint16_t block, uint8_t instance) const {
  std::vector<std::pair<uint64_t, uint64_t>> out;
  for (const Event& e : writes()) {
    if (e.block == block && e.instance == instance) out.emplace_back(e.offset, e.value);
  }
  return out;
}

std::vector<FakeRegisterSpace::Access> BoardRig::accesses(uint16_t block, uint8_t instance) const {
  std::vector<FakeRegisterSpace::Access> out;
  const uint8_t target = tree.targetOf(block, instance);
  const uint64_t base = tree.baseOf(block, instance);
  for (FakeRegisterSpace::Access a : bus.trace) {
    // The base check runs before the subtraction, so addresses below the base never wrap to a
    // large offset; for example, base 0x1000 and address 0x1010 give offset 0x10.
    if (a.target != target || a.address < base || a.address - base >= ContextTree::kWindow) continue;
    a.address -= base;
    out.push_back(a);
  }
  return out;
}

uint64_t& BoardRig::reg(uint16_t block, uint64_t offset, uint8_t instance) {
  return bus.at(tree.targetOf(block, instance), tree.baseOf(block, instance) + offset);
}

void BoardRig::script(uint16_t block, uint64_t offset, std::vector<uint64_t> values, uint8_t instance) {
  bus.script(tree.targetOf(block, instance), tree.baseOf(block, instance) + offset, std::move(values));
}

void BoardRig::failAccess(uint16_t block, uint64_t offset, bool write, uint8_t instance, int32_t code) {
  const uint8_t target = tree.targetOf(block, instance);
  const uint64_t address = tree.baseOf(block, instance) + offset;
  // Replaces any earlier fault hook, so only the latest failAccess holds; every other access
  // returns 0.
  bus.fault = [=](const FakeRegisterSpace::Access& a) {
    return a.target == target && a.address == address && a.write == write ? code : 0;
  };
}

std::ostream& operator<<(std::ostream& out, const BoardRig::Event& e) {
  // int{} prints the instance as a number rather than a character, and std::dec restores decimal
  // output afterwards.
  return out << (e.write ? "write " : "read ") << e.block << "/" << int{e.instance} << " @" << e.offset
             << " = 0x" << std::hex << e.value << std::dec;
}

}  // namespace qvtest
