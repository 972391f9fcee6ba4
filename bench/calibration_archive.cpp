// Reading the calibration archives happens once per session open; the counters give each archive's size.
// Baselines: a hand-written parser of the same factory archive into the same record, and the three
// parts read straight from their archives for the whole calibration object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"
#include "support/CalRecordWriter.h"

namespace {

// The archive is built once, outside the timed loop, so each iteration times only the read. A
// fresh record and archive per iteration keep any state from carrying over.
void BM_ReadFactoryArchive(benchmark::State& state) {
  const std::vector<uint8_t> bytes = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  for (auto _ : state) {
    qvMoonriseCalData::FactoryCalData part;
    calbs::portable_binary_iarchive archive(bytes);
    archive >> part;
    benchmark::DoNotOptimize(part);
  }
  // SetBytesProcessed multiplies one archive's size by the iteration count to give a read
  // throughput. For example, 2,000 bytes over 50,000 iterations is 100,000,000 bytes.
  state.counters["archive_bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFactoryArchive);

// The portable binary format written out by hand for one record kind: integers as a signed length
// byte and little-endian magnitude, class information once per type, collections with a count and
// an item version. Checks only what it needs to stay inside the bytes.
class HandReader {
 public:
  explicit HandReader(const std::vector<uint8_t>& bytes)
      : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  bool ok() const { return ok_; }
  // The first byte is a signed length: its magnitude counts the little-endian bytes that follow,
  // and its sign marks a negative value. Bytes 02 34 12 give 0x1234. Bytes FF 05 give ~5 + 1,
  // which reads back as -5 after a signed cast. A length of 0 yields 0 with no further bytes, and
  // a length above 8 or past the end fails.
  uint64_t uns() {
    const int8_t n = static_cast<int8_t>(byte());
    const int length = n < 0 ? -n : n;
    if (length > 8 || !has(length)) return fail();
    uint64_t v = 0;
    for (int i = 0; i < length; ++i) v |= uint64_t{p_[i]} << (8 * i);
    p_ += length;
    return n < 0 ? ~v + 1 : v;
  }
  // On failure it returns 0, so a zero byte and a failure differ only through ok().
  uint8_t byte() { return has(1) ? *p_++ : static_cast<uint8_t>(fail()); }
  // Copies sizeof(T) bytes as they lie, with no length prefix, the way doubles are stored here.
  template <class T>
  T raw() {
    T v{};
    if (!has(sizeof v)) return static_cast<T>(fail());
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  // A string is a length, written like any integer, followed by that many bytes; too few bytes
  // fails and yields an empty string.
  std::string text() {
    const uint64_t n = uns();
    if (!has(n)) return (fail(), std::string());
    std::string t(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return t;
  }
  // Class information (tracking, version) comes with a type's first object only.
  void object(int type) {
    // seen_ holds one bit per Type value, and the bits belong to this reader. So a new reader
    // expects class information again. Because kKey is shared, keys of the gain map carry none
    // once the bandwidth map has read a key.
    if (seen_ & (uint64_t{1} << type)) return;
    seen_ |= uint64_t{1} << type;
    uns();
    uns();
  }
  // The count comes first, then an item version that is read and dropped.
  uint64_t collection() {
    const uint64_t n = uns();
    uns();
    return n;
  }

 private:
  bool has(uint64_t n) const { return static_cast<uint64_t>(end_ - p_) >= n; }
  // Moving the cursor to the end makes every later read fail too. The rest of the parse then
  // yields zeros, and loops guarded by ok() stop.
  uint64_t fail() {
    ok_ = false;
    p_ = end_;
    return 0;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t seen_ = 0;
  bool ok_ = true;
};

// Bit positions for HandReader::object; each kind of object in the record gets its own bit, so its
// class information is skipped only once per parse.
enum Type {
  kFactory,
  kHeader,
  kRevision,
  kModule,
  kTime,
  kReserved,
  kReservedMap,
  kReservedPair,
  kKey,
  kBandwidth,
  kBandwidthMap,
  kBandwidthPair,
  kInterleaving,
  kGain,
  kGainMap,
  kGainPair
};

// Seconds are read unsigned and cast, so a value written with a negative length byte comes back as
// the same negative int64.
void readTime(HandReader& r, qvMoonriseCalData::SerializableQvtypesAbsoluteTime& t) {
  r.object(kTime);
  t.seconds = static_cast<int64_t>(r.uns());
  t.fraction = r.uns();
}

void readReserved(HandReader& r, qvMoonriseCalData::ReservedField& f) {
  r.object(kReserved);
  r.object(kReservedMap);
  // ok() stops the loop at the first failed read even if the count promises more; a repeated key
  // keeps the later value.
  for (uint64_t n = r.collection(); n > 0 && r.ok(); --n) {
    r.object(kReservedPair);
    const auto key = static_cast<uint16_t>(r.uns());
    f.values[key] = static_cast<uint32_t>(r.uns());
  }
}

qvMoonriseCalData::tDeviceConfigurationKey readKey(HandReader& r) {
  r.object(kKey);
  uint32_t f[6];
  for (uint32_t& v : f) v = static_cast<uint32_t>(r.uns());
  return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

// The reads follow the order in which the archive writes the record, so one read out of place
// shifts every later field. The result only says no read ran past the end; trailing bytes go
// unchecked.
bool readFactoryByHand(const std::vector<uint8_t>& bytes, qvMoonriseCalData::FactoryCalData& d) {
  HandReader r(bytes);
  if (r.text() != "serialization::archive") return false;
  r.uns();   // library version
  r.byte();  // flags
  r.object(kFactory);
  r.object(kHeader);
  r.object(kRevision);
  d.header.revisionInfo.mapId = static_cast<uint32_t>(r.uns());
  d.header.revisionInfo.revision = static_cast<uint32_t>(r.uns());
  d.header.revisionInfo.oldestCompatibleRevision = static_cast<uint32_t>(r.uns());
  r.object(kModule);
  d.header.moduleInfo.identifier0 = static_cast<uint32_t>(r.uns());
  d.header.moduleInfo.identifier1 = static_cast<uint32_t>(r.uns());
  d.header.moduleInfo.identifier2 = static_cast<uint32_t>(r.uns());
  d.header.moduleInfo.text = r.text();
  readTime(r, d.header.moduleInfo.time);
  for (uint32_t& word : d.header.headerWords) word = static_cast<uint32_t>(r.uns());
  readReserved(r, d.header.reserved);
  r.object(kBandwidth);
  r.object(kBandwidthMap);
  for (uint64_t n = r.collection(); n > 0 && r.ok(); --n) {
    r.object(kBandwidthPair);
    const auto key = readKey(r);
    d.bandwidthCodes.entries[key] = r.byte();
  }
  r.object(kInterleaving);
  d.interleavingOffsetCorrection.header =
      static_cast<decltype(d.interleavingOffsetCorrection.header)>(r.uns());
  // The correction values are raw doubles, one per array element, while the header just before
  // them is a length-prefixed integer.
  for (double& v : d.interleavingOffsetCorrection.values) v = r.raw<double>();
  d.interleavingOffsetCorrectionValid = r.uns() != 0;
  r.object(kGain);
  r.object(kGainMap);
  for (uint64_t n = r.collection(); n > 0 && r.ok(); --n) {
    r.object(kGainPair);
    const auto key = readKey(r);
    d.temperatureGainConstants.entries[key] = r.raw<double>();
  }
  readReserved(r, d.reserved);
  return r.ok();
}

void BM_ReadFactoryArchiveBaseline(benchmark::State& state) {
  const std::vector<uint8_t> bytes = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  {
    // The same record as the archive reader makes, or the pair compares nothing.
    qvMoonriseCalData::FactoryCalData byHand;
    // Runs once before timing and compares only the gain constants and the module text; on
    // disagreement the benchmark is marked as an error.
    qvMoonriseCalData::FactoryCalData byArchive;
    calbs::portable_binary_iarchive archive(bytes);
    archive >> byArchive;
    if (!readFactoryByHand(bytes, byHand) ||
        byHand.temperatureGainConstants.entries != byArchive.temperatureGainConstants.entries ||
        byHand.header.moduleInfo.text != byArchive.header.moduleInfo.text) {
      state.SkipWithError("hand parser disagrees with the archive reader");
    }
  }
  for (auto _ : state) {
    qvMoonriseCalData::FactoryCalData part;
    // A fresh record per iteration, as in the archive reader's benchmark, so the pair times the
    // same work.
    if (!readFactoryByHand(bytes, part)) state.SkipWithError("bad archive");
    benchmark::DoNotOptimize(part);
  }
  state.counters["archive_bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFactoryArchiveBaseline);

// The whole calibration object of a session: factory, external and self parts.
void BM_ConstructMoonriseCalData(benchmark::State& state) {
  const std::vector<uint8_t> factory = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  const std::vector<uint8_t> external = qvtest::archiveOf(qvtest::sampleExternalCalData());
  const std::vector<uint8_t> self = qvtest::archiveOf(qvtest::sampleSelfCalData());
  for (auto _ : state) {
    qvMoonriseCalData::MoonriseCalData calData(factory, external, self);
    benchmark::DoNotOptimize(calData);
  }
  const size_t total = factory.size() + external.size() + self.size();
  state.counters["archive_bytes"] = static_cast<double>(total);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ConstructMoonriseCalData);

void BM_ConstructMoonriseCalDataBaseline(benchmark::State& state) {
  const std::vector<uint8_t> factory = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  const std::vector<uint8_t> external = qvtest::archiveOf(qvtest::sampleExternalCalData());
  const std::vector<uint8_t> self = qvtest::archiveOf(qvtest::sampleSelfCalData());
  for (auto _ : state) {
    qvMoonriseCalData::FactoryCalData factoryPart;
    qvMoonriseCalData::ExternalCalData externalPart;
    qvMoonriseCalData::SelfCalData selfPart;
    calbs::portable_binary_iarchive(factory) >> factoryPart;
    calbs::portable_binary_iarchive(external) >> externalPart;
    calbs::portable_binary_iarchive(self) >> selfPart;
    benchmark::DoNotOptimize(factoryPart);
    benchmark::DoNotOptimize(externalPart);
    benchmark::DoNotOptimize(selfPart);
  }
  const size_t total = factory.size() + external.size() + self.size();
  state.counters["archive_bytes"] = static_cast<double>(total);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ConstructMoonriseCalDataBaseline);

}  // namespace
