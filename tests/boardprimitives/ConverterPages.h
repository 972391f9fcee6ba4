// The converter's page selections as the datasheet sequences read, for comparing whole traces:
// "mN" is access mode N, "RR=VV" a write of page register RR (both hexadecimal).
#pragma once

#include <sstream>
#include <string>

#include "PrimitiveRig.h"

namespace board_test {

inline const char* const kWritePages[] = {
    "m0",
    "m0 11=80",
    "m0 11=0F m2",
    "m4 02=00 01=00 03=00 04=68 m6",
    "m4 05=01 04=61 03=00 02=00 01=00 m6",
    "m4 05=01 04=61 03=00 02=00 02=05 m6",
    "m4 03=00 04=69 m6",
    "m4 03=00 04=6A m6",
    "m4 02=00 01=00 03=00 04=68 m7",
    "m4 05=01 03=00 04=61 02=00 01=00 m7",
    "m4 05=01 03=00 04=61 02=00 02=05 m7",
    "m4 03=00 04=69 m7",
    "m4 03=00 04=6A m7",
};

// Null where the kind has no read side.
inline const char* const kReadPages[] = {
    nullptr,
    "m8 11=80 m9",
    "m8 11=0F m9",
    "mC 03=00 04=68 05=01 mE",
    "m4 05=01 03=00 04=68 02=00 01=00 mE",
    nullptr,
    "mC 03=00 04=69 mE",
    "mC 03=00 04=6A mE",
    "mD 03=00 04=68 05=01 mF",
    "m4 05=01 03=00 04=68 02=00 01=00 mF",
    nullptr,
    "mD 03=00 04=69 mF",
    "mD 03=00 04=6A mF",
};

inline Events pageSelection(const char* text) {
  Events out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word[0] == 'm') {
      out.push_back(BoardRig::write(510, 0, std::stoul(word.substr(1), nullptr, 16)));
    } else {
      out.push_back(BoardRig::write(504, std::stoul(word.substr(0, 2), nullptr, 16),
                                    std::stoul(word.substr(3), nullptr, 16)));
    }
  }
  return out;
}

// A converter write of (kind, register) preceded by the kind's selection.
inline Events pagedWrite(uint32_t kind, uint64_t reg, uint64_t value, bool select = true) {
  Events out = select ? pageSelection(kWritePages[kind]) : Events{};
  out.push_back(BoardRig::write(504, reg, value));
  return out;
}

inline Events pagedRead(uint32_t kind, uint64_t reg, bool select = true) {
  Events out = select ? pageSelection(kReadPages[kind]) : Events{};
  out.push_back(BoardRig::read(504, reg));
  return out;
}

inline Events& operator+=(Events& a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace board_test
