// The fetch and read front ends of the generic implementation: argument checks, the fetch
// attributes they set, and the session fetch they end in.
#include <Tarvix7391.h>

#include <cctype>
#include <new>
#include <vector>

#include "plugin/ConfigurationSteps.h"
#include "plugin/FetchAttributes.h"
#include "plugin/FetchDestination.h"
#include "plugin/FetchOutputs.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "tarvixcommon/RepCapParser.h"

namespace tarvixcommon {

namespace {

// Returned by YQGenericFetch when the channel list is null or holds only white space.
constexpr ViStatus kErrorUnknownChannel = static_cast<ViStatus>(0xBFFA0020);
// A single-waveform operation was given a list of more than one waveform.
constexpr ViStatus kErrorMultipleChannels = static_cast<ViStatus>(0xBFFA4036);

// Null and the empty string both count as blank; each char is cast to unsigned char before
// std::isspace, so bytes above 127 never reach it as negative values.
bool isBlank(ViConstString list) {
  if (list == nullptr) return true;
  for (; *list != '\0'; ++list) {
    if (std::isspace(static_cast<unsigned char>(*list)) == 0) return false;
  }
  return true;
}

}  // namespace

// The typed fetch front ends differ only in the data-type constant and the sample pointer type;
// each fetches into caller memory and passes no host destination.
ViStatus cTarvixBasicImpl::Fetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                 ViInt32 numSamples, ViReal64* data, tWaveformInfo* info) {
  return FetchToDestination(vi, channelList, timeout, numSamples, kFetchScaled, data, info, nullptr);
}

ViStatus cTarvixBasicImpl::FetchBinary8(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, int8_t* data, tWaveformInfo* info) {
  return FetchToDestination(vi, channelList, timeout, numSamples, kFetchBinary8, data, info, nullptr);
}

ViStatus cTarvixBasicImpl::FetchBinary16(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, int16_t* data, tWaveformInfo* info) {
  return FetchToDestination(vi, channelList, timeout, numSamples, kFetchBinary16, data, info, nullptr);
}

ViStatus cTarvixBasicImpl::FetchBinary32(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, int32_t* data, tWaveformInfo* info) {
  return FetchToDestination(vi, channelList, timeout, numSamples, kFetchBinary32, data, info, nullptr);
}

// Scaled samples as in Fetch, but through ReadToDestination, which enables the listed channels and
// starts an acquisition before fetching.
ViStatus cTarvixBasicImpl::Read(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                                ViReal64* data, tWaveformInfo* info) {
  return ReadToDestination(vi, channelList, timeout, numSamples, kFetchScaled, data, info);
}

ViStatus cTarvixBasicImpl::ReadToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                             ViInt32 numSamples, ViInt32 dataType, void* samples,
                                             tWaveformInfo* info) {
  StatusChain chain;
  // Each step runs only when chain.add accepted the one before it, so a refused channel enable
  // starts no acquisition, and a failed start leaves data and info unwritten.
  if (chain.add(YQGenericReadCluster(vi, channelList)) && chain.add(InitiateAcquisition(vi))) {
    chain.add(FetchToDestination(vi, channelList, timeout, numSamples, dataType, samples, info, nullptr));
  }
  return chain.result();
}

ViStatus cTarvixBasicImpl::YQGenericReadCluster(ViSession vi, ViConstString channelList) {
  tScopeChannelParser parser(vi);
  StatusChain chain;
  // A list that fails to parse returns before any channel is written.
  if (!chain.add(parser.parse(channelList))) return chain.result();
  // Channels are enabled in the parser's order, and the loop stops at the first refusal, so the
  // channels after it keep their enabled setting.
  for (const char* channel : parser.grammar()) {
    // The read enables the channels itself: a refusal is named by the setting's line alone.
    if (!chain.add(writeNamed(vi, TARVIX_ATTR_CHANNEL_ENABLED, kMessageChannelEnabled, 0, [&] {
          return Ivi_SetAttributeViBoolean(vi, channel, TARVIX_ATTR_CHANNEL_ENABLED, 0, ViBoolean{1});
        }))) {
      break;
    }
  }
  return chain.result();
}

ViStatus cTarvixBasicImpl::FetchToHostDestination(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                  ViInt32 numSamples, ViInt32 dataType,
                                                  iFetchDestination* destination) {
  // Samples and info are null here: everything the fetch produces lands through the destination
  // object.
  return FetchToDestination(vi, channelList, timeout, numSamples, dataType, nullptr, nullptr, destination);
}

// Takes no action and reports success whatever it is given.
ViStatus cTarvixBasicImpl::PrepareHostFetch(ViSession, ViConstString, ViReal64, ViInt32, ViInt32) {
  return 0;
}

ViStatus cTarvixBasicImpl::YQGenericFetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                          ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                          ViReal64* xIncrement, ViReal64* gain, ViReal64* offset,
                                          void* data) {
  const tWaveformOutputs outputs{actualSamples, absoluteInitialX, relativeInitialX, xIncrement, gain, offset};
  // All six output pointers are checked before any attribute is read or any fetch runs.
  if (const ViStatus status = outputs.check(vi, 6); status < 0) return status;
  // Null data is accepted only when no samples are asked for; 12 here and 2 below are the
  // positions of data and channelList in this signature.
  if (data == nullptr && numSamples != 0)
    return tWaveformOutputs::argumentError(vi, kErrorNullPointer, 12, kMessageNullData);
  if (isBlank(channelList))
    return tWaveformOutputs::argumentError(vi, kErrorUnknownChannel, 2, kMessageBlankList);
  // Zero-initialized, so the outputs get zeros when the count or the acquisition type cannot be
  // read or when several waveforms are refused.
  tWaveformInfo record{};
  StatusChain chain;
  ViInt32 count = 0;
  ViInt32 acquisitionType = 0;
  if (chain.add(ActualNumWfms(vi, channelList, &count)) &&
      chain.add(Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_ACQUISITION_TYPE, 0, &acquisitionType))) {
    // More than one waveform is refused and recorded: under kAcquisitionTypeDDC as
    // kErrorMultipleWaveforms, under any other type as kErrorMultipleChannels.
    if (count > 1) {
      const ViStatus refused =
          acquisitionType == kAcquisitionTypeDDC ? kErrorMultipleWaveforms : kErrorMultipleChannels;
      recordStatus(vi, refused);
      chain.add(refused);
    } else {
      chain.add(FetchToDestination(vi, channelList, timeout, numSamples, dataType, data, &record, nullptr));
    }
  }
  // Runs for every outcome past the argument checks, a refusal included, so the outputs always
  // match the record.
  outputs.write(0, record);
  return chain.result();
}

ViStatus cTarvixBasicImpl::YQGenericRead(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                         ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                         ViReal64* xIncrement, ViReal64* gain, ViReal64* offset, void* data) {
  // Zeroed first, so a failure before the fetch leaves no stale count in the caller's variable.
  if (actualSamples != nullptr) *actualSamples = 0;
  StatusChain chain;
  ViInt32 count = 0;
  if (!chain.add(ActualNumWfms(vi, channelList, &count))) return chain.result();
  // Unlike YQGenericFetch, the read refuses several waveforms as kErrorMultipleWaveforms whatever
  // the acquisition type, and does so before any channel is enabled.
  if (count > 1) {
    recordStatus(vi, kErrorMultipleWaveforms);
    return kErrorMultipleWaveforms;
  }
  // The read enables the channel itself: a refusal is named by the setting's line alone.
  if (chain.add(writeNamed(vi, TARVIX_ATTR_CHANNEL_ENABLED, kMessageChannelEnabled, 0,
                           [&] {
                             return Ivi_SetAttributeViBoolean(vi, channelList, TARVIX_ATTR_CHANNEL_ENABLED, 0,
                                                              ViBoolean{1});
                           })) &&
      chain.add(InitiateAcquisition(vi))) {
    // YQGenericFetch counts the waveforms again and checks the outputs and data; when the enable
    // or the start fails it is never reached, and the outputs other than the zeroed count keep
    // their values.
    chain.add(YQGenericFetch(vi, channelList, timeout, numSamples, dataType, actualSamples, absoluteInitialX,
                             relativeInitialX, xIncrement, gain, offset, data));
  }
  return chain.result();
}

ViStatus cTarvixBasicImpl::YQGenericMultiFetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                               ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                               ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                               ViReal64* xIncrement, ViReal64* gain, ViReal64* offset,
                                               void* data, ViInt32 allowNullData) {
  // Only the first count is zeroed up front; the other outputs are filled from the records after
  // the fetch.
  if (actualSamples != nullptr) actualSamples[0] = 0;
  StatusChain chain;
  std::vector<tWaveformInfo> records;
  // A failure of recordsForWaveforms is returned ahead of any null output pointer or null data,
  // since those checks come after it.
  if (!chain.add(recordsForWaveforms(*this, vi, channelList, records))) return chain.result();
  const tWaveformOutputs outputs{actualSamples, absoluteInitialX, relativeInitialX, xIncrement, gain, offset};
  if (const ViStatus status = outputs.check(vi, 6); status < 0) return status;
  // A nonzero allowNullData lets null data through even when samples are asked for; the IVI-class
  // forms below always pass 0.
  if (data == nullptr && numSamples != 0 && allowNullData == 0) {
    return tWaveformOutputs::argumentError(vi, kErrorNullPointer, 12, kMessageNullData);
  }
  // The fetch writes its information into the records' storage, and every record is then copied to
  // the outputs at its own index, whatever status the fetch returned.
  chain.add(
      FetchToDestination(vi, channelList, timeout, numSamples, dataType, data, records.data(), nullptr));
  for (size_t i = 0; i < records.size(); ++i) outputs.write(i, records[i]);
  return chain.result();
}

ViStatus cTarvixBasicImpl::YQGenericMultiRead(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                              ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                              ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                              ViReal64* xIncrement, ViReal64* gain, ViReal64* offset,
                                              void* data, ViInt32 allowNullData) {
  // Same order as ReadToDestination: enable the listed channels, start an acquisition, then fetch;
  // a failure in either of the first two skips the fetch and leaves every output except the zeroed
  // first count as it was.
  if (actualSamples != nullptr) actualSamples[0] = 0;
  StatusChain chain;
  if (chain.add(YQGenericReadCluster(vi, channelList)) && chain.add(InitiateAcquisition(vi))) {
    chain.add(YQGenericMultiFetch(vi, channelList, timeout, numSamples, dataType, actualSamples,
                                  absoluteInitialX, relativeInitialX, xIncrement, gain, offset, data,
                                  allowNullData));
  }
  return chain.result();
}

namespace {

// The fetch offset, and for the multi-record forms the record and a count of one record.
// A refused write is named by its attribute: the offset and the record at the caller's parameter (the
// record, where there is one, is the third and the offset the fourth; else the offset is the third),
// the count of one record alone.
ViStatus setFetchPosition(ViSession vi, ViInt32 fetchOffset, const ViInt32* recordNumber) {
  StatusChain chain;
  const ViStatus offset = writeNamed(
      vi, TARVIX_ATTR_FETCH_OFFSET, kNamedByAttribute, recordNumber != nullptr ? 4 : 3,
      [&] { return Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_OFFSET, 0, fetchOffset); });
  // The record is written only after the offset was accepted, and the count of one record only
  // after the record; the first refused write's status is what the chain returns.
  if (chain.add(offset) && recordNumber != nullptr &&
      chain.add(writeFetchRecordNumber(vi, *recordNumber, 0, 3))) {
    chain.add(writeOneFetchRecord(vi, 0));
  }
  return chain.result();
}

}  // namespace

namespace {

// The IVI-class forms after their fetch-attribute step: outputs they do not return (null here)
// are fetched into scratch sized by the waveform count.
ViStatus waveformFetch(cTarvixBase& self, ViSession vi, ViConstString channel, ViStatus setup,
                       ViReal64 timeout, ViInt32 waveformSize, ViInt32 dataType, void* data,
                       ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain,
                       ViReal64* offset, bool read) {
  StatusChain chain;
  // setup is the status of the fetch-attribute step, which already ran when the caller evaluated
  // the argument; a refusal ends here before any waveform is counted.
  if (!chain.add(setup)) return chain.result();
  ViInt32 count = 0;
  tWaveformScratch scratch;
  const ViStatus counted = self.ActualNumWfms(vi, channel, &count);
  // reserve is handed the status of the count as well as the count itself, and the fetch runs only
  // when it succeeds.
  if (!chain.add(scratch.reserve(vi, counted, count))) return chain.result();
  // Gains and offsets fall back to scratch slots when the caller does not return them; the
  // absolute initial X always goes to scratch[0], and the caller's initialX receives the relative
  // initial X.
  ViReal64* gains = gain != nullptr ? gain : scratch[1];
  ViReal64* offsets = offset != nullptr ? offset : scratch[2];
  // allowNullData is 0, so null waveform memory with a nonzero waveformSize is refused inside
  // YQGenericMultiFetch.
  chain.add(read ? self.YQGenericMultiRead(vi, channel, timeout, waveformSize, dataType, actualPoints,
                                           scratch[0], initialX, xIncrement, gains, offsets, data, 0)
                 : self.YQGenericMultiFetch(vi, channel, timeout, waveformSize, dataType, actualPoints,
                                            scratch[0], initialX, xIncrement, gains, offsets, data, 0));
  return chain.result();
}

}  // namespace

ViStatus cTarvixBasicImpl::FetchWaveform(ViSession vi, ViConstString channel, ViInt32 waveformSize,
                                         ViReal64* waveform, ViInt32* actualPoints, ViReal64* initialX,
                                         ViReal64* xIncrement) {
  // No fetch attribute is written here (setup is 0), and the timeout passed is 0.0.
  return waveformFetch(*this, vi, channel, 0, 0.0, waveformSize, kFetchScaled, waveform, actualPoints,
                       initialX, xIncrement, nullptr, nullptr, false);
}

ViStatus cTarvixBasicImpl::ReadWaveform(ViSession vi, ViConstString channel, ViInt32 waveformSize,
                                        ViInt32 maxTimeMilliseconds, ViReal64* waveform,
                                        ViInt32* actualPoints, ViReal64* initialX, ViReal64* xIncrement) {
  // -1 is the caller's "no limit"; milliseconds keep their fraction of a second.
  const ViReal64 timeout = maxTimeMilliseconds == -1 ? -1.0 : maxTimeMilliseconds / 1000.0;
  // With maxTimeMilliseconds 2500 the timeout is 2.5; -1 stays -1.0. This is the one form here
  // that reads, so the channel is enabled and an acquisition started before the fetch.
  return waveformFetch(*this, vi, channel, 0, timeout, waveformSize, kFetchScaled, waveform, actualPoints,
                       initialX, xIncrement, nullptr, nullptr, true);
}

ViStatus cTarvixBasicImpl::FetchWaveformFromOffset(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                                   ViInt32 waveformSize, ViReal64* waveform,
                                                   ViInt32* actualPoints, ViReal64* initialX,
                                                   ViReal64* xIncrement) {
  // setFetchPosition runs before waveformFetch is entered, so a refused offset arrives there as
  // setup and stops the fetch before the waveforms are counted.
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, nullptr), 0.0, waveformSize,
                       kFetchScaled, waveform, actualPoints, initialX, xIncrement, nullptr, nullptr, false);
}

ViStatus cTarvixBasicImpl::FetchBinary8Waveform(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                                ViInt32 waveformSize, int8_t* waveform, ViInt32* actualPoints,
                                                ViReal64* initialX, ViReal64* xIncrement, ViReal64* gain,
                                                ViReal64* offset) {
  // The binary forms differ from each other only in the data-type constant and the sample pointer
  // type.
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, nullptr), 0.0, waveformSize,
                       kFetchBinary8, waveform, actualPoints, initialX, xIncrement, gain, offset, false);
}

ViStatus cTarvixBasicImpl::FetchBinary16Waveform(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                                 ViInt32 waveformSize, int16_t* waveform,
                                                 ViInt32* actualPoints, ViReal64* initialX,
                                                 ViReal64* xIncrement, ViReal64* gain, ViReal64* offset) {
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, nullptr), 0.0, waveformSize,
                       kFetchBinary16, waveform, actualPoints, initialX, xIncrement, gain, offset, false);
}

ViStatus cTarvixBasicImpl::FetchBinary32Waveform(ViSession vi, ViConstString channel, ViInt32 fetchOffset,
                                                 ViInt32 waveformSize, int32_t* waveform,
                                                 ViInt32* actualPoints, ViReal64* initialX,
                                                 ViReal64* xIncrement, ViReal64* gain, ViReal64* offset) {
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, nullptr), 0.0, waveformSize,
                       kFetchBinary32, waveform, actualPoints, initialX, xIncrement, gain, offset, false);
}

ViStatus cTarvixBasicImpl::FetchMultiBinary8Waveform(ViSession vi, ViConstString channel,
                                                     ViInt32 recordNumber, ViInt32 fetchOffset,
                                                     ViInt32 waveformSize, int8_t* data,
                                                     ViInt32* actualPoints, ViReal64* initialX,
                                                     ViReal64* xIncrement, ViReal64* gain, ViReal64* offset) {
  // The multi-record forms also write recordNumber and a count of one record, so each call fetches
  // the single record numbered recordNumber from fetchOffset on.
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, &recordNumber), 0.0,
                       waveformSize, kFetchBinary8, data, actualPoints, initialX, xIncrement, gain, offset,
                       false);
}

ViStatus cTarvixBasicImpl::FetchMultiBinary16Waveform(ViSession vi, ViConstString channel,
                                                      ViInt32 recordNumber, ViInt32 fetchOffset,
                                                      ViInt32 waveformSize, int16_t* data,
                                                      ViInt32* actualPoints, ViReal64* initialX,
                                                      ViReal64* xIncrement, ViReal64* gain,
                                                      ViReal64* offset) {
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, &recordNumber), 0.0,
                       waveformSize, kFetchBinary16, data, actualPoints, initialX, xIncrement, gain, offset,
                       false);
}

ViStatus cTarvixBasicImpl::FetchMultiBinary32Waveform(ViSession vi, ViConstString channel,
                                                      ViInt32 recordNumber, ViInt32 fetchOffset,
                                                      ViInt32 waveformSize, int32_t* data,
                                                      ViInt32* actualPoints, ViReal64* initialX,
                                                      ViReal64* xIncrement, ViReal64* gain,
                                                      ViReal64* offset) {
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, &recordNumber), 0.0,
                       waveformSize, kFetchBinary32, data, actualPoints, initialX, xIncrement, gain, offset,
                       false);
}

ViStatus cTarvixBasicImpl::FetchMultiWaveform(ViSession vi, ViConstString channel, ViInt32 recordNumber,
                                              ViInt32 fetchOffset, ViInt32 waveformSize, ViReal64* data,
                                              ViInt32* actualPoints, ViReal64* initialX,
                                              ViReal64* xIncrement) {
  // The scaled multi-record form returns neither gain nor offset, so both are fetched into
  // scratch.
  return waveformFetch(*this, vi, channel, setFetchPosition(vi, fetchOffset, &recordNumber), 0.0,
                       waveformSize, kFetchScaled, data, actualPoints, initialX, xIncrement, nullptr, nullptr,
                       false);
}

}  // namespace tarvixcommon
