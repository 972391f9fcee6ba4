/*
 * Maps small integer keys to measurement objects in a chained hash table. reset frees the old
 * nodes, allocates empty buckets and sets the fallback object. insert prepends a node to its
 * bucket, and find walks that one bucket.
 */
#include "measurements/measDependencies.h"

#include "measurements/measAlloc.h"

namespace qvmeas {

void measDependencies::clear() {
  for (uint32_t b = 0; b < bucketCount_; ++b) {
    for (Node* n = buckets_[b]; n != nullptr;) {
      Node* next = n->next;
      delete n;
      n = next;
    }
  }
  delete[] buckets_;
  buckets_ = nullptr;
  bucketCount_ = 0;
}

bool measDependencies::reset(uint32_t buckets, baseMeas* defaultObject) {
  clear();
  default_ = defaultObject;
  if (buckets == 0) return true;
  try {
    buckets_ = new Node*[buckets]();
  } catch (...) {
    return false;
  }
  bucketCount_ = buckets;
  return true;
}

bool measDependencies::insert(uint32_t key, baseMeas* object) {
  if (bucketCount_ == 0) return false;
  // The bucket is key modulo the bucket count. A key inserted twice shadows its older node,
  // because new nodes go in front and find stops at the first match.
  Node*& head = buckets_[key % bucketCount_];
  Node* node = tryNew<Node>(Node{key, object, head});
  if (node == nullptr) return false;
  head = node;
  return true;
}

baseMeas* measDependencies::find(uint32_t key) const {
  if (bucketCount_ != 0) {
    for (const Node* n = buckets_[key % bucketCount_]; n != nullptr; n = n->next) {
      // A node found with a null object still answers with the default object, as a missing key
      // does.
      if (n->key == key) return n->object != nullptr ? n->object : default_;
    }
  }
  return default_;
}

}  // namespace qvmeas
