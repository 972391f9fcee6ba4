// Two's-complement fixed-point values of any word length up to 64 bits, and their conversions.
#pragma once

#include <cstdint>

class FXP {
 public:
  static constexpr int32_t kMaxWordLength = 64;

  enum QuantizationMode : int32_t {
    kShouldntQuantize = 0,
    kTruncate = 1,
    kRoundHalfUp = 2,
    kRoundHalfEven = 3,
    kRoundTowardZero = 4,
    kRoundTowardNegInf = 5,
    kRoundTowardPosInf = 6,
  };

  enum OverflowMode : int32_t {
    kShouldntOverflow = 0,
    kWrap = 1,
    kSaturate = 2,
  };

  union Bits {
    int64_t s;
    uint64_t u;
  };

  // What goes to and comes from the hardware: the integer (sign- or zero-extended) and its type word.
  struct Stored {
    int64_t integer = 0;
    uint32_t typeWord = 0;
  };

  // Type word: byte 0 signedness, byte 1 word length, bytes 2..3 the signed integer word length.
  struct Type {
    int32_t wordLength;
    int32_t integerWordLength;
    bool isSigned;
  };
  static constexpr Type decodeType(uint32_t typeWord) {
    return Type{static_cast<int32_t>((typeWord >> 8) & 0xFFu),
                static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(typeWord >> 16))),
                (typeWord & 0xFFu) != 0};
  }

  // Receives every failed check. None is installed by default; the checks then change nothing.
  using AssertionHook = void (*)(const char* file, int32_t line, const char* condition, const char* message);
  static AssertionHook setAssertionHook(AssertionHook hook);

  // `bits` holds the value's bits; a signed value reads them as two's complement.
  FXP(int32_t wordLength, int32_t integerWordLength, bool isSigned, uint64_t bits);

  int32_t wordLength() const { return m_wl; }
  int32_t integerWordLength() const { return m_il; }
  bool isSigned() const { return m_signed; }
  Bits bits() const { return m_bits; }

  int64_t minValueBits() const;
  uint64_t maxValueBits() const;

  static void quantizeDouble(double x, uint32_t typeWord, Stored& fixedPoint, double& quantized);
  static double asDouble(const Stored& fixedPoint);
  static FXP fromDouble(double x);
  static FXP convert(const FXP& source, int32_t wordLength, int32_t integerWordLength, bool isSigned,
                     int32_t overflowMode, int32_t quantizationMode);
  static int compare(const FXP& a, const FXP& b);
  static FXP maxValue(const FXP& value);
  static bool checkInvariant(const FXP& value);

 private:
  int32_t m_wl;
  int32_t m_il;
  bool m_signed;
  Bits m_bits;
};
