// Fetch operations of the plug-in session: the one fetch worker behind every fetch, the number of
// waveforms, the fetch cache, the start time stamp and the channels' coefficients.
#include <Tarvix7391.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "TarvixSDI/tSDIBaseImpl.h"
#include "plugin/FetchDestination.h"
#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvslid/utilities/IviErrors.h"
#include "tarvixcommon/RepCapParser.h"

namespace tarvixsdi {

using tarvixcommon::recordStatus;
using tarvixcommon::StatusChain;

namespace {

constexpr ViStatus kErrorUnknownChannel = ivierrors::ERR_UNKNOWN_CHANNEL_NAME;
constexpr ViStatus kErrorChannelNotEnabled = static_cast<ViStatus>(0xBFFA2001);

constexpr int32_t kMessageNoChannel = 3066;
constexpr int32_t kMessageChannelDisabled = 3067;
constexpr int32_t kMessageNullWaveformCount = 3071;
constexpr int32_t kMessageBufferTooSmall = 3220;
constexpr int32_t kMessageNullCount = 3221;
constexpr int32_t kMessageNullCoefficients = 3222;

// Doubles of one coefficient record; the last two are the caller's.
constexpr size_t kCoefficientRecord = 4;

// Records the error with the elaboration message on the session and returns the same code, so that
// a caller can reject with one `return report(...)`.
ViStatus report(ViSession vi, ViStatus code, int32_t message) {
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, code, 0, message);
  return code;
}

// A null list or one of whitespace only counts as blank: "  \t" is blank, " 1" is not. Each char
// is widened through unsigned char because std::isspace is undefined for negative values other
// than EOF.
bool isBlank(ViConstString list) {
  if (list == nullptr) return true;
  for (const char* c = list; *c != '\0'; ++c) {
    if (std::isspace(static_cast<unsigned char>(*c)) == 0) return false;
  }
  return true;
}

}  // namespace

// Writes the fetch flag of every channel from 0 to the session's channel count, so a channel kept
// by an earlier fetch is cleared. With 4 channels and listed {2, 0}, channels "0" and "2" get 1
// and "1" and "3" get 0. A listed position that repeats changes nothing, and the first refused
// write stops the loop.
ViStatus tSDIBaseImpl::selectFetchChannels(ViSession vi, const qvhtl::Vector<uint32_t>& listed) {
  ViInt32 count = 0;
  Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrChannelCount, 0, &count);
  StatusChain chain;
  for (ViInt32 i = 0; i < count; ++i) {
    bool selected = false;
    for (uint32_t position : listed) selected = selected || position == static_cast<uint32_t>(i);
    if (!chain.add(client_->SetAttributeBoolean(std::to_string(i).c_str(), TARVIXSDI_ATTR_FETCH_CHANNEL,
                                                selected ? 1 : 0))) {
      break;
    }
  }
  return chain.result();
}

// The worker behind every fetch. It checks the list and the sample count, makes sure each listed
// channel is enabled, and selects those channels on the device. It then reads how many waveforms
// the selection holds, has the destination lay out one pointer and one record per waveform,
// fetches into them and keeps what was written in the fetch cache.
ViStatus tSDIBaseImpl::FetchToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 dataType, void* samples,
                                          tarvixcommon::tWaveformInfo* info,
                                          tarvixcommon::iFetchDestination* destination) {
  // Rejects a null or whitespace-only list before the parser sees it.
  if (isBlank(channelList)) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  StatusChain chain;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (!chain.add(parser.parse(channelList))) return chain.result();
  const qvhtl::Vector<uint32_t>& listed = parser.grammar().indices();
  tarvixcommon::tFlatBuffer flat(vi, dataType, samples, info);
  // A caller's destination wins; otherwise the flat buffer writes into `samples` and `info` as
  // given.
  tarvixcommon::iFetchDestination* target = destination != nullptr ? destination : &flat;
  // A list can parse and still name no channel position.
  if (listed.size() == 0) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  // IVI's -1 ("all samples") would become a huge stride into the caller's memory.
  if (numSamples < 0) {
    recordStatus(vi, tarvixcommon::kErrorInvalidValue);
    return tarvixcommon::kErrorInvalidValue;
  }
  // The first disabled channel ends the fetch before the device's fetch selection is changed.
  for (auto name = parser.grammar().begin(); name != parser.grammar().end(); ++name) {
    ViBoolean enabled = 0;
    if (!chain.add(Ivi_GetAttributeViBoolean(vi, *name, TARVIX_ATTR_CHANNEL_ENABLED, 0, &enabled)))
      return chain.result();
    if (enabled == 0) return report(vi, kErrorChannelNotEnabled, kMessageChannelDisabled);
  }
  // The waveform count read next describes the selection written here, so this order must hold.
  if (!chain.add(selectFetchChannels(vi, listed))) return chain.result();
  ViInt64 waveforms = 0;
  if (!chain.add(client_->GetAttributeInt64("", TARVIXSDI_ATTR_FETCH_NUM_WAVEFORMS, &waveforms)))
    return chain.result();
  ViInt64 records = 0;
  if (!chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, &records)))
    return chain.result();
  if (!chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_RECORD_NUMBER, 0, &records)))
    return chain.result();

  tarvixcommon::tSamplePointers pointers;
  tarvixcommon::tWaveformInfo* infos = nullptr;
  const auto channels = static_cast<int32_t>(listed.size());
  if (!chain.add(target->prepare(channels, static_cast<uint64_t>(numSamples), static_cast<int32_t>(waveforms),
                                 1, pointers, &infos))) {
    return chain.result();
  }
  // The parsed list goes down as well, because the client orders its records by it.
  if (!chain.add(client_->fetch(parser.grammar(), timeout, numSamples, dataType, pointers.data(), infos))) {
    return chain.result();
  }
  // Only memory the fetch wrote is worth keeping.
  if (infos != nullptr && pointers.size() >= listed.size()) {
    // The cache is filled by channel position and data type, which is what CachedFetch later asks
    // for.
    cache_.store(channels, listed.data(), dataType, pointers.data(), infos);
  }
  return chain.result();
}

ViStatus tSDIBaseImpl::FetchComplex(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                    ViInt32 numSamples, ViInt32 dataType, void* data,
                                    tarvixcommon::tWaveformInfo* info) {
  // Fetches into the caller's `data` and `info` through the flat buffer, with no destination of
  // its own.
  if (isBlank(channelList)) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  return FetchToDestination(vi, channelList, timeout, numSamples, dataType, data, info, nullptr);
}

// Zeroes the count first, so every later failure leaves 0 in the caller's variable. Like a fetch,
// it rewrites the device's fetch selection, but it does not check that the channels are enabled.
// The 64-bit waveform count is narrowed to ViInt32.
ViStatus tSDIBaseImpl::ActualNumWfms(ViSession vi, ViConstString channelList, ViInt32* numWfms) {
  if (numWfms == nullptr) return report(vi, tarvixcommon::kErrorInvalidValue, kMessageNullWaveformCount);
  *numWfms = 0;
  if (isBlank(channelList)) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  StatusChain chain;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (!chain.add(parser.parse(channelList))) return chain.result();
  if (!chain.add(selectFetchChannels(vi, parser.grammar().indices()))) return chain.result();
  ViInt64 waveforms = 0;
  if (!chain.add(client_->GetAttributeInt64("", TARVIXSDI_ATTR_FETCH_NUM_WAVEFORMS, &waveforms)))
    return chain.result();
  *numWfms = static_cast<ViInt32>(waveforms);
  return chain.result();
}

// Answers from cache_ alone without any device call; only the list is checked here.
ViStatus tSDIBaseImpl::CachedFetch(ViSession vi, ViConstString channelList, ViInt32 numSamples,
                                   ViInt32 dataType, void* data, tarvixcommon::tWaveformInfo* info) {
  if (isBlank(channelList)) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  StatusChain chain;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (!chain.add(parser.parse(channelList))) return chain.result();
  const qvhtl::Vector<uint32_t>& listed = parser.grammar().indices();
  if (listed.size() == 0) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  // A disabled cache answers with its status and writes nothing.
  chain.add(
      cache_.read(static_cast<int32_t>(listed.size()), listed.data(), numSamples, dataType, data, info));
  return chain.result();
}

// Any positive value turns the fetch cache on, while zero or a negative value turns it off. The
// method answers 0 in every case.
ViStatus tSDIBaseImpl::RequestPrivilege(ViSession, ViInt32 value) {
  cache_.setEnabled(value > 0);
  return 0;
}

ViStatus tSDIBaseImpl::GetScalingCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                              ViReal64* coefficients, ViInt32* count) {
  return getChannelCoefficients(vi, channelList, bufferSize, coefficients, count,
                                TARVIXSDI_ATTR_SCALING_OFFSET, TARVIXSDI_ATTR_SCALING_GAIN);
}

ViStatus tSDIBaseImpl::GetNormalizationCoefficients(ViSession vi, ViConstString channelList,
                                                    ViInt32 bufferSize, ViReal64* coefficients,
                                                    ViInt32* count) {
  return getChannelCoefficients(vi, channelList, bufferSize, coefficients, count,
                                TARVIXSDI_ATTR_NORMALIZATION_OFFSET, TARVIXSDI_ATTR_NORMALIZATION_GAIN);
}

// Returns one record of kCoefficientRecord doubles per listed channel, in list order. A bufferSize
// of 0 is a size query that sets only `*count`. A nonzero bufferSize is compared with the number
// of channels.
ViStatus tSDIBaseImpl::getChannelCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                              ViReal64* coefficients, ViInt32* count, ViAttr first,
                                              ViAttr second) {
  StatusChain chain;
  tarvixcommon::tScopeChannelParser parser(vi);
  if (!chain.add(parser.parse(channelList))) return chain.result();
  const qvhtl::Vector<uint32_t>& listed = parser.grammar().indices();
  if (listed.size() == 0) return report(vi, kErrorUnknownChannel, kMessageNoChannel);
  if (count == nullptr) return report(vi, tarvixcommon::kErrorNullParameter, kMessageNullCount);
  *count = static_cast<ViInt32>(listed.size());
  if (bufferSize == 0) return chain.result();
  if (bufferSize < *count) return report(vi, tarvixcommon::kErrorInvalidValue, kMessageBufferTooSmall);
  if (coefficients == nullptr) return report(vi, tarvixcommon::kErrorNullParameter, kMessageNullCoefficients);
  ViReal64* record = coefficients;
  for (auto name = parser.grammar().begin(); name != parser.grammar().end();
       ++name, record += kCoefficientRecord) {
    // The first attribute goes to slot 0 and the second to slot 1. When a read fails, the records
    // of earlier channels stay written.
    if (!chain.add(client_->GetAttributeDouble(*name, first, &record[0]))) return chain.result();
    if (!chain.add(client_->GetAttributeDouble(*name, second, &record[1]))) return chain.result();
  }
  return chain.result();
}

}  // namespace tarvixsdi
