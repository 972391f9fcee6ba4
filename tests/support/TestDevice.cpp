/*
 * Implements the data side of the scripted test device. It counts waveforms, fetches generated
 * samples into a destination and the cache, reads the cache back, steps through scripted
 * acquisition statuses, and provides a points-done attribute that grows with the clock. Each
 * operation logs through `answer` first and returns a negative scripted status before touching its
 * outputs. Channel lists go through the device's channel parser, and a blank list is refused with
 * the device's error. FetchToDestination stores what it writes in `cache` for CachedFetch, and the
 * put overloads format the arguments `answer` logs.
 */
#include "TestDevice.h"

#include <Tarvix7391.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iomanip>

#include "ivibinding/DriverAttributes.h"
#include "platform/Time.h"
#include "plugin/FetchAttributes.h"
#include "plugin/FetchDestination.h"
#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "tarvixcommon/RepCapParser.h"

namespace qvtest {

namespace {

constexpr ViStatus kErrorUnknownChannel = static_cast<ViStatus>(0xBFFA0020);

// Null and all-whitespace lists count as blank: " \t" is blank, " 0" is not.
bool isBlank(const char* list) {
  if (list == nullptr) return true;
  for (; *list != '\0'; ++list) {
    if (std::isspace(static_cast<unsigned char>(*list)) == 0) return false;
  }
  return true;
}

// Records the error with its elaboration on the session, pointing at parameter 2, and returns the
// same code so callers can pass it straight on.
ViStatus blankList(ViSession vi) {
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorUnknownChannel,
                                                  Ivi_ParamPositionError(2), 3066);
  return kErrorUnknownChannel;
}

// The device's refusal of a blank list, else the parse.
ViStatus parseList(ViSession vi, ViConstString channelList, tarvixcommon::tScopeChannelParser& parser) {
  if (isBlank(channelList)) return blankList(vi);
  return parser.parse(channelList);
}

template <class T>
void writeSamples(void* to, int32_t count, int32_t waveform, const std::vector<double>& values) {
  auto* samples = static_cast<T*>(to);
  if (values.empty()) {
    // Without values, waveform 2 reads 200, 201, 202 and so on, converted to T.
    for (int32_t k = 0; k < count; ++k) samples[k] = static_cast<T>(static_cast<double>(waveform * 100 + k));
    return;
  }
  // The values repeat: one period converted, then copied forward in doubling runs, so that a long
  // record costs about a copy, as a device's transfer would.
  const size_t total = count > 0 ? static_cast<size_t>(count) : 0;
  // done stays a multiple of the period until the last run, so copying from the start keeps the
  // pattern. With 3 values and 10 samples, runs of 3 and then 4 follow the first period; a count
  // of 0 or less writes nothing.
  const size_t period = std::min(values.size(), total);
  for (size_t k = 0; k < period; ++k) samples[k] = static_cast<T>(values[k]);
  for (size_t done = period; done < total;) {
    const size_t run = std::min(done, total - done);
    std::memcpy(samples + done, samples, run * sizeof(T));
    done += run;
  }
}

}  // namespace

// Records per channel of a fetch: the session's number of records to fetch when it names some, as
// the device counts them, else `fetchRecords`.
int32_t TestDevice::recordsPerChannel(ViSession vi) const {
  // Falls back to fetchRecords when the attribute is unavailable, unreadable or not positive, and
  // otherwise caps the session's count at fetchRecords: 5 asked with fetchRecords 2 gives 2.
  ViInt64 records = 0;
  // Asked first: a refused read would stay the session's error, as the device's reads leave none.
  if (Ivi_AttributeIsAvailable(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS) != 1 ||
      Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, &records) < 0 || records <= 0) {
    return fetchRecords;
  }
  return static_cast<int32_t>(std::min<ViInt64>(records, fetchRecords));
}

ViStatus TestDevice::ActualNumWfms(ViSession vi, ViConstString channelList, ViInt32* numWfms) {
  // A negative scripted status returns before *numWfms is touched; a positive one still counts and
  // is returned at the end.
  const ViStatus scripted = answer("ActualNumWfms", vi, channelList, numWfms);
  if (scripted < 0) return scripted;
  if (numWfms == nullptr) return tarvixcommon::kErrorInvalidValue;
  *numWfms = 0;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (const ViStatus parsed = parseList(vi, channelList, parser); parsed < 0) return parsed;
  *numWfms = static_cast<ViInt32>(parser.grammar().indices().size()) * recordsPerChannel(vi);
  return scripted;
}

ViStatus TestDevice::FetchToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, ViInt32 dataType, void* samples,
                                        tarvixcommon::tWaveformInfo* info,
                                        tarvixcommon::iFetchDestination* destination) {
  const ViStatus scripted = answer("FetchToDestination", vi, channelList, timeout, numSamples, dataType,
                                   samples, info, destination);
  if (scripted < 0) return scripted;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (const ViStatus parsed = parseList(vi, channelList, parser); parsed < 0) return parsed;
  const auto& channels = parser.grammar().indices();
  const auto channelCount = static_cast<int32_t>(channels.size());
  tarvixcommon::tFlatBuffer flat(vi, dataType, samples, info);
  // With no destination, a flat buffer over `samples` and `info` takes the data, so both kinds of
  // call share one path.
  tarvixcommon::iFetchDestination* target = destination != nullptr ? destination : &flat;
  tarvixcommon::tSamplePointers pointers;
  tarvixcommon::tWaveformInfo* records = nullptr;
  // A negative sample count is prepared as 0, and the destination is asked for channels times
  // records-per-channel waveforms. The pointers it returns decide how many waveforms are filled.
  const ViStatus prepared = target->prepare(channelCount, static_cast<uint64_t>(std::max(numSamples, 0)),
                                            channelCount * recordsPerChannel(vi), 1, pointers, &records);
  if (prepared < 0) return prepared;
  // Requesting 100 samples with fetchActual 40 writes 40; a negative fetchActual means the full
  // request, and any result below 0 becomes 0.
  const int32_t actual = std::max(fetchActual >= 0 ? std::min(fetchActual, numSamples) : numSamples, 0);
  for (size_t i = 0; i < pointers.size(); ++i) {
    const auto waveform = static_cast<int32_t>(i);
    // Records are filled before the null-pointer check, so a destination that supplies no sample
    // buffer for a waveform still gets its info.
    if (records != nullptr)
      records[i] = {1.0 + waveform, waveform - 0.5, 0.001, actual, 0, 0.25, 0.5, 3.0, 4.0};
    if (pointers[i] == nullptr) continue;
    // An unknown data type writes no samples, but its records are still filled and offered to the
    // cache.
    switch (dataType) {
      case tarvixcommon::kFetchBinary8:
        writeSamples<int8_t>(pointers[i], actual, waveform, fetchValues);
        break;
      case tarvixcommon::kFetchBinary16:
        writeSamples<int16_t>(pointers[i], actual, waveform, fetchValues);
        break;
      case tarvixcommon::kFetchBinary32:
        writeSamples<int32_t>(pointers[i], actual, waveform, fetchValues);
        break;
      case tarvixcommon::kFetchScaled:
        writeSamples<double>(pointers[i], actual, waveform, fetchValues);
        break;
      default:
        break;
    }
  }
  // The cache is offered the data only when the destination supplied records.
  if (records != nullptr) cache.store(channelCount, channels.data(), dataType, pointers.data(), records);
  return scripted;
}

ViStatus TestDevice::CachedFetch(ViSession vi, ViConstString channelList, ViInt32 numSamples,
                                 ViInt32 dataType, void* data, tarvixcommon::tWaveformInfo* info) {
  const ViStatus scripted = answer("CachedFetch", vi, channelList, numSamples, dataType, data, info);
  if (scripted < 0) return scripted;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (const ViStatus parsed = parseList(vi, channelList, parser); parsed < 0) return parsed;
  const auto& channels = parser.grammar().indices();
  // Nothing is generated here: the answer comes from what FetchToDestination last stored, which
  // InitiateAcquisition clears.
  return cache.read(static_cast<int32_t>(channels.size()), channels.data(), numSamples, dataType, data, info);
}

ViStatus TestDevice::AcquisitionStatus(ViSession vi, ViInt32* status) {
  const ViStatus scripted = answer("AcquisitionStatus", vi, status);
  // A null status pointer returns the scripted status without advancing the call counter.
  if (scripted < 0 || status == nullptr) return scripted;
  // The index stops at the last entry, so statuses {0,0,1} report 0, 0, 1, 1, and so on. For an
  // empty list the min picks the counter, but the empty check below keeps it from being used.
  const size_t at = std::min(acquisitionStatusCalls++, acquisitionStatuses.size() - 1);
  *status = acquisitionStatuses.empty() ? 1 : acquisitionStatuses[at];
  return scripted;
}

namespace {

constexpr ViAttr kAttrPointsDone = 1150082;
// Never cached: every read asks the callback.
constexpr ViInt32 kFlagNeverCache = 0x20;

uint64_t nowMs() { return qvapal_getCurrentTime(qvapal_kMilliseconds); }

// Points grow with the clock; the device is found as the plug-in finds it, in attribute 1100111.
ViStatus readPointsDone(ViSession vi, ViSession, ViConstString, ViAttr, ViReal64* value) {
  ViAddr object = nullptr;
  // The session's object-pointer attribute leads back to the device, so the callback needs no
  // state of its own; an object that is not a TestDevice gives an invalid-session error.
  const ViStatus read = Ivi_GetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object);
  if (read < 0) return read;
  auto* device = dynamic_cast<TestDevice*>(static_cast<tarvixcommon::cTarvixBase*>(object));
  if (device == nullptr) return tarvixcommon::kErrorInvalidSession;
  *value = device->pointsPerMs * static_cast<double>(nowMs() - device->pointsStartMs);
  return 0;
}

}  // namespace

ViStatus TestDevice::growPointsDone(ViSession vi, double perMs) {
  pointsPerMs = perMs;
  // Registered with a read callback only; the never-cache flag sends every read to it, so the
  // value follows the clock.
  pointsStartMs = nowMs();
  return Ivi_AddAttributeViReal64(vi, kAttrPointsDone, "POINTS_DONE", 0.0, kFlagNeverCache, readPointsDone,
                                  nullptr, nullptr, 0);
}

// at() throws std::out_of_range for an index past the libraries that exist.
qvmeas::measLib& TestDevice::library(int32_t i) { return *measurements_->libraries.at(static_cast<size_t>(i)); }

int& TestDevice::live() {
  // A function-local static shared by every instance: the constructor increments it and the
  // destructor decrements it, so it counts devices still alive across tests.
  static int count = 0;
  return count;
}

std::vector<std::string> TestDevice::names() const {
  std::vector<std::string> names;
  // Each name is the entry's text before its first "(", the same key that `script` uses.
  for (const std::string& entry : log_) names.push_back(entry.substr(0, entry.find('(')));
  return names;
}

void TestDevice::put(std::ostream& out, const char* text) {
  if (text == nullptr) {
    out << "null";
  } else {
    out << '"' << text << '"';
  }
}

// 17 significant digits are enough for any double to round-trip, so logged values can be compared
// exactly.
void TestDevice::put(std::ostream& out, double value) { out << std::setprecision(17) << value; }

// Switches back to decimal afterwards so later integers in the same log line stay decimal.
void TestDevice::put(std::ostream& out, uint64_t value) { out << "0x" << std::hex << value << std::dec; }

// Only null or "addr" is logged, never the address itself, so logs match from run to run.
void TestDevice::put(std::ostream& out, const void* address) {
  out << (address == nullptr ? "null" : "addr");
}

}  // namespace qvtest
