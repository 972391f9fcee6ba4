/*
 * Exercises the boost serialization of the calibration records through portable_binary_iarchive:
 * the factory, external and self parts, their keyed tables and the device configuration key.
 * CalArchiveWriter lays out archive bytes by hand, so tests can feed duplicate keys, tracked
 * objects, other class versions, revision headers and oversized counts. archiveOf yields the bytes
 * the records write themselves. Most checks compare bytes after a write-read-write trip, so a
 * field dropped or reordered on either side shows as a difference. Revision gates raise
 * qverr::Exception codes, while short or malformed input surfaces as
 * boost::archive::archive_exception.
 */
#include <gtest/gtest.h>

#include <boost/serialization/vector.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "errors/Exception.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "support/CalRecordWriter.h"

namespace {

using namespace qvMoonriseCalData;
using Bytes = std::vector<uint8_t>;
using K = tDeviceConfigurationKey;
using qvtest::archiveOf;
using qvtest::CalArchiveWriter;

// Reads exactly one Record from the start of the bytes; anything left over is ignored. Exceptions
// from the archive or the record's loader propagate to the caller.
template <class Record>
Record readArchive(const Bytes& bytes) {
  Record record;
  calbs::portable_binary_iarchive archive(bytes);
  archive >> record;
  return record;
}

// Writing back what was read must give the same bytes: every field made the trip.
template <class Record>
void expectRoundTrip(const Record& original, uint8_t flags) {
  const Bytes bytes = archiveOf(original, flags);
  // Comparing bytes rather than records means a field the reader skips or misplaces appears as a
  // mismatch, without needing record equality.
  EXPECT_EQ(archiveOf(readArchive<Record>(bytes), flags), bytes) << "flags " << int(flags);
}

TEST(CalRecords, DefaultsAreThePartsDefaults) {
  const FactoryCalData factory;
  const ExternalCalData external;
  const SelfCalData self;
  const K key;
  // The default key is not all zeros: its second and fourth fields are 1.
  EXPECT_EQ(key, K(0, 1, 0, 1, 0, 0));
  EXPECT_EQ(factory.header.revisionInfo.mapId, 101u);
  EXPECT_EQ(factory.header.revisionInfo.revision, 3u);
  EXPECT_EQ(external.header.revisionInfo.mapId, 102u);
  EXPECT_EQ(external.header.revisionInfo.oldestCompatibleRevision, 5u);
  EXPECT_EQ(self.header.revisionInfo.mapId, 103u);
  EXPECT_EQ(factory.header.moduleInfo.identifier1, 0xFFFFu);
  EXPECT_EQ(factory.header.moduleInfo.time.seconds, 2082844800);
  EXPECT_FALSE(external.timebase.timebaseValueValid);
  EXPECT_FALSE(self.tdcCoefficientsValid);
}

TEST(CalRecords, KeysOrderFieldByFieldAsUnsigned) {
  // The first differing field decides: 1 beats 0 regardless of the later 9s, and the last field
  // breaks a tie. 0xFFFFFFFF ranks above 1, so fields compare unsigned.
  EXPECT_LT(K(0, 9, 9, 9, 9, 9), K(1, 0, 0, 0, 0, 0));
  EXPECT_LT(K(1, 1, 1, 1, 1, 0), K(1, 1, 1, 1, 1, 1));
  EXPECT_LT(K(0, 0, 0, 0, 0, 1), K(0, 0, 0, 0, 0, 0xFFFFFFFF));
  // Ordering is strict: a key is not less than an equal one.
  EXPECT_FALSE(K(0, 1, 0, 1, 0, 0) < K());
}

TEST(CalRecords, MinimalFactoryArchiveBytes) {
  // Starts from the archive preamble the writer emits with no objects added.
  Bytes expected = CalArchiveWriter().bytes();
  const Bytes body = {
      0x00, 0x01, 0x03,                    // FactoryCalData: untracked, version 3
      0x00, 0x00,                          // FactoryCalHeader
      0x00, 0x00,                          // RevisionInfo
      0x01, 0x65, 0x01, 0x03, 0x01, 0x03,  // 101, 3, 3
      0x00, 0x00,                          // ModuleInfo
      0x02, 0xFF, 0xFF, 0x02, 0xFF, 0xFF, 0x02, 0xFF, 0xFF,
      0x00,                                // text
      0x00, 0x00,                          // time stamp
      0x04, 0x80, 0xB0, 0x25, 0x7C, 0x00,  // seconds 2082844800, fraction 0
      0x00, 0x00, 0x00, 0x00,              // header words
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // ReservedField, its map, count, item version
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // VeskBwCalData
      0x00, 0x00, 0x00,                    // InterleavingOffsetCorrection, header word
  };
  expected.insert(expected.end(), body.begin(), body.end());
  // Forty zero bytes, eight per double, for the five doubles.
  expected.insert(expected.end(), 40, 0x00);             // five doubles
  for (uint8_t b : {0x00,                                // valid flag
                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // TemperatureGainConstant
                    0x00, 0x00}) {                       // final ReservedField: count, item version
    expected.push_back(b);
  }
  // The same bytes are checked both ways: a default record must write them and must read back from
  // them.
  EXPECT_EQ(archiveOf(FactoryCalData()), expected);
  const FactoryCalData read = readArchive<FactoryCalData>(expected);
  EXPECT_TRUE(read.bandwidthCodes.entries.empty());
  EXPECT_EQ(read.header.moduleInfo.identifier2, 0xFFFFu);
  EXPECT_EQ(read.header.moduleInfo.time.seconds, 2082844800);
}

TEST(CalRecords, KeyedTableExample) {
  Bytes bytes = CalArchiveWriter().bytes();
  for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x2A}) {
    bytes.push_back(b);
  }
  // The bytes appended above form a table with a single key/code pair, which getCode must find
  // under this key.
  const auto table = readArchive<VeskBwCalData<K>>(bytes);
  ASSERT_EQ(table.entries.size(), 1u);
  EXPECT_EQ(table.getCode(K(0, 0, 1, 0, 0, 1)), 0x2A);
}

TEST(CalRecords, DuplicateKeyKeepsTheFirstValue) {
  CalArchiveWriter w;
  w.object("VeskBwCalData");
  w.object("map");
  // Two pairs with the same key, carrying codes 0x11 and 0x22.
  w.collection(2);
  for (uint8_t code : {0x11, 0x22}) {
    w.object("pair");
    qvtest::write(w, K(1, 0, 1, 0, 0, 2));
    w.byte(code);
  }
  const auto table = readArchive<VeskBwCalData<K>>(w.bytes());
  // The second insertion under an existing key is dropped: one entry remains, holding the first
  // code.
  ASSERT_EQ(table.entries.size(), 1u);
  EXPECT_EQ(table.getCode(K(1, 0, 1, 0, 0, 2)), 0x11);
}

TEST(CalRecords, RoundTripFieldForField) {
  // Each sample and each default record must survive the trip under both flag values.
  for (uint8_t flags : {0x00, 0x40}) {
    expectRoundTrip(qvtest::sampleFactoryCalData(), flags);
    expectRoundTrip(qvtest::sampleExternalCalData(), flags);
    expectRoundTrip(qvtest::sampleSelfCalData(), flags);
    expectRoundTrip(FactoryCalData(), flags);
    expectRoundTrip(ExternalCalData(), flags);
    expectRoundTrip(SelfCalData(), flags);
  }
  // Byte equality alone would also hold if both sides dropped a field, so two values are checked
  // after reading.
  const SelfCalData self = readArchive<SelfCalData>(archiveOf(qvtest::sampleSelfCalData()));
  EXPECT_EQ(self.phaseCoefficients, (std::vector<double>{2048.0, 1000.0}));
  EXPECT_EQ(self.adcCalibration.at(K(1, 0, 1, 0, 0, 2)).coreOffsets[0], -4);
}

TEST(CalRecords, ClassVersionsChangeNothing) {
  const Bytes reference = archiveOf(qvtest::sampleFactoryCalData());
  // The reader's output is identical whether these three classes are recorded as version 0, 3 or
  // 99, so their class versions do not steer reading.
  for (uint32_t version : {0u, 3u, 99u}) {
    CalArchiveWriter w;
    w.classVersion("FactoryCalData", version);
    w.classVersion("RevisionInfo", version);
    w.classVersion("VeskBwCalData", version);
    qvtest::write(w, qvtest::sampleFactoryCalData());
    EXPECT_EQ(archiveOf(readArchive<FactoryCalData>(w.bytes())), reference) << version;
  }
}

TEST(CalRecords, TrackedObjects) {
  // Pairs tracked: each carries an id; the second names the first, so no data follows it and
  // it is inserted as default-constructed (default key, value 0).
  CalArchiveWriter w;
  w.track("pair");
  w.object("TemperatureGainConstant");
  w.object("map");
  w.collection(3);
  // With tracking on, each new pair object receives the next id, starting at 0.
  EXPECT_EQ(w.object("pair"), 0);
  qvtest::write(w, K(0, 2, 1, 1, 0, 2));
  w.real(1.0);
  w.reference("pair", 0);
  EXPECT_EQ(w.object("pair"), 1);
  qvtest::write(w, K(1, 2, 1, 1, 0, 2));
  w.real(3.0);
  w.raw({0x7F, 0x7F});  // trailing bytes are never read

  const auto table = readArchive<TemperatureGainConstant<K>>(w.bytes());
  // Three entries: the referenced pair lands under the default key K(), which differs from both
  // written keys.
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.at(K(0, 2, 1, 1, 0, 2)), 1.0);
  EXPECT_EQ(table.at(K()), 0.0);
  EXPECT_EQ(table.at(K(1, 2, 1, 1, 0, 2)), 3.0);
}

// Returns the qverr::Exception code, or 0 when reading succeeds; archive exceptions are not caught
// here and fail the test.
int32_t gateFailure(const Bytes& bytes, int which) {
  try {
    if (which == 0) readArchive<FactoryCalData>(bytes);
    if (which == 1) readArchive<ExternalCalData>(bytes);
    if (which == 2) readArchive<SelfCalData>(bytes);
  } catch (const qverr::Exception& e) {
    return e.code();
  }
  return 0;
}

TEST(CalRecords, RevisionGates) {
  struct Case {
    int part;  // factory, external, self
    uint32_t mapId, revision, oldest;
    uint32_t expected;
    const char* constant;
  };
  // Going by the cases: any mapId, including 0 and 999, passes. A stored revision below 3
  // (factory, self) or 5 (external) raises the software-too-new error, and an oldest-compatible
  // revision above that raises the other. The factory case {101, 2, 9} gets the revision error, so
  // that check comes first. 0xFFFFFFFF passes as a very new revision.
  const Case cases[] = {
      {0, 101, 3, 3, 0, ""},
      {0, 101, 4, 3, 0, ""},
      {0, 0, 3, 3, 0, ""},
      {0, 999, 3, 0, 0, ""},
      {0, 101, 2, 9, 0xBFFA902C, "qvmxl::kErrorSoftwareTooNewForHardware"},
      {0, 101, 3, 4, 0xBFFA902D, "qvmxl::kErrorHardwareTooNewForSoftware"},
      {1, 102, 0xFFFFFFFF, 5, 0, ""},
      {1, 102, 4, 5, 0xBFFA9029, "qvmxl::kErrorSoftwareTooNewForExtCalibrationData"},
      {1, 102, 5, 6, 0xBFFA902B, "qvmxl::kErrorExtCalibrationDataTooNewForSoftware"},
      {2, 103, 3, 3, 0, ""},
      {2, 103, 2, 3, 0xBFFA9028, "qvmxl::kErrorSoftwareTooNewForSelfCalibrationData"},
      {2, 103, 3, 4, 0xBFFA902A, "qvmxl::kErrorSelfCalibrationDataTooNewForSoftware"},
  };
  for (const Case& c : cases) {
    const RevisionInfo revision(c.mapId, c.revision, c.oldest);
    Bytes bytes;
    if (c.part == 0) {
      FactoryCalData d = qvtest::sampleFactoryCalData();
      d.header.revisionInfo = revision;
      bytes = archiveOf(d);
    } else if (c.part == 1) {
      ExternalCalData d = qvtest::sampleExternalCalData();
      d.header.revisionInfo = revision;
      bytes = archiveOf(d);
    } else {
      SelfCalData d = qvtest::sampleSelfCalData();
      d.header.revisionInfo = revision;
      bytes = archiveOf(d);
    }
    // The cast lets the signed exception code be compared with the unsigned hex constants in the
    // table.
    EXPECT_EQ(static_cast<uint32_t>(gateFailure(bytes, c.part)), c.expected) << "case " << &c - cases;
    if (c.expected == 0) continue;
    // The gate reads nothing after the header: the rest of the archive may as well be missing.
    bytes.resize(bytes.size() / 2);
    try {
      if (c.part == 0) readArchive<FactoryCalData>(bytes);
      if (c.part == 1) readArchive<ExternalCalData>(bytes);
      if (c.part == 2) readArchive<SelfCalData>(bytes);
      ADD_FAILURE() << "no gate failure";
    } catch (const qverr::Exception& e) {
      // The error's JSON must name the same constant as the table, quoted as the value of
      // error_constant.
      EXPECT_NE(std::string(e.json()).find(std::string("\"error_constant\":\"") + c.constant + "\""),
                std::string::npos)
          << e.json();
    }
  }
}

TEST(CalRecords, FlagsAreStoredEvenWhenFalse) {
  SelfCalData d = qvtest::sampleSelfCalData();
  // With the flag false, the coefficients are still written and read back unchanged.
  d.tdcCoefficientsValid = false;
  const SelfCalData read = readArchive<SelfCalData>(archiveOf(d));
  EXPECT_FALSE(read.tdcCoefficientsValid);
  EXPECT_EQ(read.tdcCoefficients, (std::vector<double>{1.0, 2.0, 3.0}));
}

// Every cut of a valid archive fails as an archive error; none reads past the end.
TEST(CalRecords, TruncatedArchivesFailCleanly) {
  const Bytes bytes = archiveOf(qvtest::sampleSelfCalData());
  // Every prefix length from 0 up to one short of the full archive is tried.
  for (size_t size = 0; size < bytes.size(); ++size) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(readArchive<SelfCalData>(cut), boost::archive::archive_exception) << size;
  }
}

TEST(CalRecords, HugeCountsAreRefusedBeforeAllocating) {
  // Only the count is written, with no elements after it. Each count, from 1000 to 2^64−1, must
  // end in the same stream error.
  for (uint64_t count : {uint64_t{1} << 62, uint64_t{0xFFFFFFFFFFFFFFFF}, uint64_t{1000}}) {
    CalArchiveWriter map;
    map.object("AdcCalData");
    map.object("map");
    map.collection(count);
    CalArchiveWriter vector;
    // A bare vector count with no object wrapper, read as std::vector<double>.
    vector.collection(count);
    try {
      readArchive<AdcCalData<K>>(map.bytes());
      ADD_FAILURE();
    } catch (const boost::archive::archive_exception& e) {
      EXPECT_STREQ(e.what(), "input stream error");
    }
    try {
      readArchive<std::vector<double>>(vector.bytes());
      ADD_FAILURE();
    } catch (const boost::archive::archive_exception& e) {
      EXPECT_STREQ(e.what(), "input stream error");
    }
  }
}

}  // namespace
