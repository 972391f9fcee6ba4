/*
 * Feeds hand-built byte vectors to calbs::portable_binary_iarchive and checks either what it reads
 * or the archive_exception message it throws. The helpers build the 27-byte header and splice
 * payloads after it. failureOf turns a throw into its what() text, so table-driven cases can
 * compare against an expected string, with "" meaning success. Integers are a signed count byte
 * followed by that many magnitude bytes, little-endian unless flag bit 0x40 is set. A negative
 * count negates the value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "support/CalArchiveWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using calbs::portable_binary_iarchive;

// Count byte 0x01 with value 0x16 gives the signature length 22, the length of
// "serialization::archive". 0x01, 0x0A is version 10 in the same form. With the flags byte that
// makes 2 + 22 + 2 + 1 = 27 bytes.
Bytes header(uint8_t flags = 0) {
  Bytes b = {0x01, 0x16};
  for (char c : std::string("serialization::archive")) b.push_back(static_cast<uint8_t>(c));
  b.insert(b.end(), {0x01, 0x0A, flags});
  return b;
}

// head(24) ends right after the signature, so a case can append its own version encoding.
Bytes head(size_t n) {
  Bytes b = header();
  b.resize(n);
  return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The message of what the reader throws, or "" when it does not throw.
std::string failureOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const boost::archive::archive_exception& e) {
    return e.what();
  }
  return "";
}

TEST(PortableBinaryIarchive, HeaderIsTwentySevenBytes) {
  const Bytes valid = header();
  ASSERT_EQ(valid.size(), 27u);
  // The writer with nothing added must produce exactly this header, which is why other tests can
  // build inputs from it.
  EXPECT_EQ(qvtest::CalArchiveWriter().bytes(), valid);
  portable_binary_iarchive archive(valid);
  EXPECT_EQ(archive.bytesLeft(), 0u);
  EXPECT_EQ(archive.get_library_version(), boost::serialization::library_version_type(10));
}

TEST(PortableBinaryIarchive, HeaderFailures) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* failure;
  };
  // Offsets into the header: 24 is the version's count byte, 25 its value byte, 26 the flags byte.
  Bytes version0 = header(), version11 = header(), version18 = header(), wideVersion = header();
  // A zero count with no value byte encodes version 0, which is accepted.
  version0[24] = 0x00;
  version0.erase(version0.begin() + 25);
  version11[25] = 0x0B;
  version18[25] = 18;
  // Inserting 0x00 after 0x0A and raising the count to 2 encodes 10 as two little-endian bytes.
  wideVersion.insert(wideVersion.begin() + 26, 0x00);
  wideVersion[24] = 0x02;  // 0x000A over two bytes
  Bytes badSignature = header();
  badSignature[2] = 'S';
  Bytes wrongLength = header();
  // Count 0x15 makes the reader take only 21 signature characters, which is refused.
  wrongLength[1] = 0x15;
  const Case cases[] = {
      {"valid", header(), ""},
      {"version 0", version0, ""},
      {"two-byte version 10", wideVersion, ""},
      {"version 11", version11, "unsupported version"},
      {"Boost's own version", version18, "unsupported version"},
      {"version -1", head(24) + Bytes{0xFF, 0x01, 0x00}, "unsupported version"},
      {"three-byte version", head(24) + Bytes{0x03, 0x0A, 0, 0, 0}, "integer cannot be represented"},
      {"empty", {}, "input stream error"},
      {"signature cut short", head(10), "input stream error"},
      {"no flags byte", head(26), "input stream error"},
      {"signature differs", badSignature, "invalid signature"},
      {"signature too short", wrongLength, "invalid signature"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf([&] { portable_binary_iarchive archive(c.bytes); }), c.failure) << c.name;
  }
  // Besides the message, the unsupported-version failure must carry the matching archive_exception
  // code.
  try {
    portable_binary_iarchive archive(version11);
  } catch (const boost::archive::archive_exception& e) {
    EXPECT_EQ(e.code, boost::archive::archive_exception::unsupported_version);
  }
}

TEST(PortableBinaryIarchive, IntegerEncoding) {
  struct Case {
    Bytes bytes;
    uint8_t flags;
    unsigned width;
    int64_t value;
    const char* failure;
  };
  // Columns: payload after the header, header flags, target width, value, message. 0xFE is count
  // -2, so {0xFE, 0x2C, 0x01} is -(0x012C) = -300. A count above the width fails, and 0x80 and
  // 0x7F are counts of -128 and 127.
  const Case cases[] = {
      {{0x00}, 0, 4, 0, ""},
      {{0x02, 0x2C, 0x01}, 0, 4, 300, ""},
      {{0xFE, 0x2C, 0x01}, 0, 4, -300, ""},
      {{0x02, 0x01, 0x2C}, 0x40, 4, 300, ""},
      {{0xFE, 0x01, 0x2C}, 0x40, 4, -300, ""},
      {{0x02, 0x2C, 0x01}, 0xBF, 4, 300, ""},  // only bit 0x40 counts
      {{0x08, 1, 2, 3, 4, 5, 6, 7, 0x7F}, 0, 8, 0x7F07060504030201, ""},
      {{0x04, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 4, 0xFFFFFFFF, ""},
      {{0x03, 0x2C, 0x01, 0x00}, 0, 2, 0, "integer cannot be represented"},
      {{0x80}, 0, 8, 0, "integer cannot be represented"},
      {{0x7F}, 0, 8, 0, "integer cannot be represented"},
      {{0x02, 0x2C}, 0, 4, 0, "input stream error"},
      {{}, 0, 4, 0, "input stream error"},
  };
  for (const Case& c : cases) {
    // Seeded with -1 so a read that leaves the value untouched cannot pass as 0.
    int64_t value = -1;
    const std::string failure = failureOf([&] {
      const Bytes input = header(c.flags) + c.bytes;
      portable_binary_iarchive archive(input);
      archive.loadInteger(value, c.width);
    });
    EXPECT_EQ(failure, c.failure) << "case " << &c - cases;
    if (failure.empty()) {
      EXPECT_EQ(value, c.value) << "case " << &c - cases;
    }
  }
}

TEST(PortableBinaryIarchive, IntegersAreCutToTheTargetWidth) {
  // 0x04 then 01 00 01 00 is 0x00010001, and a uint16_t keeps its low 16 bits, 1. 0xFF 0x01 is a
  // one-byte count negated, giving -1.
  const Bytes input = header() + Bytes{0x04, 0x01, 0x00, 0x01, 0x00, 0xFF, 0x01};
  portable_binary_iarchive archive(input);
  uint16_t narrow = 7;
  archive.loadInteger(narrow, 4);
  EXPECT_EQ(narrow, 1);
  int32_t negative = 0;
  archive.loadInteger(negative, 4);
  EXPECT_EQ(negative, -1);
}

TEST(PortableBinaryIarchive, TypedLoads) {
  qvtest::CalArchiveWriter w;
  // A bool is an encoded integer, so 5 reads as true, but a two-byte count is too wide for it.
  w.raw({0x01, 0x05});        // bool true
  w.raw({0x02, 0x00, 0x01});  // bool with two bytes
  portable_binary_iarchive archive(w.bytes());
  bool flag = false;
  archive >> flag;
  EXPECT_TRUE(flag);
  EXPECT_EQ(failureOf([&] { archive >> flag; }), "integer cannot be represented");

  qvtest::CalArchiveWriter v;
  // The uint8_t is read as one plain byte, not count-prefixed; 0x2A would otherwise be a count of
  // 42.
  v.raw({0x2A});
  v.single(1.5f);
  v.real(-2.25);
  v.integer(-12345);
  v.unsignedInteger(0xFFFFFFFFFFFFFFFF);
  v.string("");
  v.string("text");
  portable_binary_iarchive typed(v.bytes());
  uint8_t code = 0;
  float f = 0;
  double d = 0;
  int16_t s = 0;
  uint64_t u = 0;
  std::string empty = "x", text;
  typed >> code >> f >> d >> s >> u >> empty >> text;
  EXPECT_EQ(code, 0x2A);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(s, -12345);
  EXPECT_EQ(u, 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(text, "text");
  EXPECT_EQ(typed.bytesLeft(), 0u);
  EXPECT_EQ(failureOf([&] { typed >> d; }), "input stream error");
}

// A length or count read from a corrupt archive must not size anything before the bytes are there.
TEST(PortableBinaryIarchive, LengthsBeyondTheInputAreRefused) {
  const Bytes lengths[] = {
      {0x08, 0, 0, 0, 0, 0, 0, 0, 0x80},  // 2^63
      {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xF8, 0, 0, 0, 0, 0, 0, 0, 0x80},  // negative: wraps to 2^63
      {0x01, 0x05, 'a', 'b', 'c', 'd'},   // one byte short
  };
  // Each length is tried as a string length and as a collection count, each on a fresh archive.
  for (const Bytes& length : lengths) {
    std::string text;
    EXPECT_EQ(failureOf([&] {
                const Bytes input = header() + length;
                portable_binary_iarchive archive(input);
                archive >> text;
              }),
              "input stream error");
    boost::serialization::collection_size_type count;
    EXPECT_EQ(failureOf([&] {
                const Bytes input = header() + length;
                portable_binary_iarchive archive(input);
                archive >> count;
              }),
              "input stream error");
  }
}

TEST(PortableBinaryIarchive, ClassNames) {
  // class_name_type fills this 128-byte buffer, so 127 characters plus the terminator fit and 128
  // are refused.
  char buffer[128];
  boost::archive::class_name_type name(buffer);
  qvtest::CalArchiveWriter w;
  w.string(std::string(127, 'n'));
  w.string(std::string(128, 'n'));
  portable_binary_iarchive archive(w.bytes());
  archive >> name;
  EXPECT_EQ(std::string(buffer), std::string(127, 'n'));
  EXPECT_EQ(failureOf([&] { archive >> name; }), "class name too long");
}

}  // namespace
