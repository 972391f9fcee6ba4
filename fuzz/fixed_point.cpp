// Fixed-point conversions against the exact reference: quantizing doubles to any type word,
// converting between any two types in every mode, and comparing any two values.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../tests/support/FixedPointOracle.h"
#include "FixedPoint/FXP.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// Reads values in order from the front of the input; once the bytes run out, a value is zero, and
// a short last read fills only its first bytes.
struct Reader {
  const uint8_t* data;
  size_t size;
  template <class T>
  T take() {
    T value{};
    const size_t n = std::min(sizeof(T), size);
    if (n > 0) std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

// A valid value of an arbitrary type: word length 1..64, bits within its range.
FXP takeValue(Reader& in) {
  // 1..64, while the integer length is any 16-bit number, negative or beyond the word length.
  const int wl = 1 + in.take<uint8_t>() % 64;
  const int il = in.take<int16_t>();
  const bool isSigned = in.take<uint8_t>() & 1;
  uint64_t bits = in.take<uint64_t>();
  // Word length 4, signed, bits 0b1010: the mask is 0xF, bit 3 is set, so the bits become
  // 0xFFFFFFFFFFFFFFFA, which is -6 sign-extended. A 64-bit word keeps every bit.
  if (wl < 64) {
    const uint64_t mask = (uint64_t{1} << wl) - 1;
    bits &= mask;
    if (isSigned && (bits >> (wl - 1)) != 0) bits |= ~mask;
  }
  return FXP(wl, il, isSigned, bits);
}

// The value is the integer times 2 to the power integer length minus word length; for example,
// word length 8 with integer length 3 gives an exponent of -5.
fxporacle::Exact exactOf(const FXP& v) {
  return {v.isSigned() ? fxporacle::i128{v.bits().s} : fxporacle::i128{v.bits().u},
          int64_t{v.integerWordLength()} - v.wordLength()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  switch (in.take<uint8_t>() % 3) {
    case 0: {
      const double x = in.take<double>();
      const uint32_t type = in.take<uint32_t>();
      const FXP::Type t = FXP::decodeType(type);
      FXP::Stored stored;
      double value;
      FXP::quantizeDouble(x, type, stored, value);
      require(stored.typeWord == type);
      // A type word whose length falls outside 1..64 must store 0.
      if (t.wordLength < 1 || t.wordLength > 64) {
        require(stored.integer == 0);
      } else {
        require(stored.integer == fxporacle::quantize(x, t.wordLength, t.integerWordLength, t.isSigned));
      }
      const double integer = t.isSigned ? double(stored.integer) : double(uint64_t(stored.integer));
      // Comparing bit patterns makes a NaN equal to itself and keeps -0.0 apart from 0.0.
      require(std::bit_cast<uint64_t>(value) ==
              std::bit_cast<uint64_t>(std::ldexp(integer, t.integerWordLength - t.wordLength)));
      break;
    }
    case 1: {
      const FXP source = takeValue(in);
      const int wl = 1 + in.take<uint8_t>() % 64;
      const int il = in.take<int16_t>();
      const bool isSigned = in.take<uint8_t>() & 1;
      // 3 overflow modes and 7 quantization modes.
      const int overflow = in.take<uint8_t>() % 3;
      const int quantization = in.take<uint8_t>() % 7;
      const FXP r = FXP::convert(source, wl, il, isSigned, overflow, quantization);
      require(r.wordLength() == wl && r.integerWordLength() == il && r.isSigned() == isSigned);
      require(FXP::checkInvariant(r));
      require(r.bits().u == fxporacle::convert(exactOf(source), {wl, il, isSigned}, overflow, quantization));
      break;
    }
    default: {
      const FXP a = takeValue(in);
      const FXP b = takeValue(in);
      require(FXP::compare(a, b) == fxporacle::compare(exactOf(a), exactOf(b)));
      // Swapping the operands must negate the result.
      require(FXP::compare(b, a) == -fxporacle::compare(exactOf(a), exactOf(b)));
      break;
    }
  }
  return 0;
}
