// Walks parsed table positions as instance names.
#pragma once

#include <cstdint>

#include "qvslid/grammar/RepCapInfo.h"

namespace qvslid {

class ChannelStringIterator {
 public:
  ChannelStringIterator(const iRepCapInfo* table, const uint32_t* position)
      : table_(table), position_(position) {}

  // The table's name at the index under the iterator; a missing table is a programming error.
  const char* operator*() const;
  ChannelStringIterator& operator++() {
    ++position_;
    return *this;
  }
  bool operator==(const ChannelStringIterator& other) const { return position_ == other.position_; }

 private:
  const iRepCapInfo* table_;
  const uint32_t* position_;
};

}  // namespace qvslid
