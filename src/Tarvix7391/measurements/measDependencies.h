#pragma once

#include <cstdint>

namespace qvmeas {

class baseMeas;

// The inputs and partners of one measurement, keyed by small integers; a missing key resolves to the
// default object.
class measDependencies {
 public:
  measDependencies() = default;
  measDependencies(const measDependencies&) = delete;
  measDependencies& operator=(const measDependencies&) = delete;
  ~measDependencies() { clear(); }

  // Drops every node and makes `buckets` empty buckets; false when they cannot be allocated.
  bool reset(uint32_t buckets, baseMeas* defaultObject);
  // Pushes (key, object) onto the front of its bucket; false without buckets or memory.
  bool insert(uint32_t key, baseMeas* object);
  baseMeas* find(uint32_t key) const;

 private:
  struct Node {
    uint32_t key;
    baseMeas* object;
    Node* next;
  };
  void clear();

  Node** buckets_ = nullptr;
  uint32_t bucketCount_ = 0;
  baseMeas* default_ = nullptr;
};

}  // namespace qvmeas
