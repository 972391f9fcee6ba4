// The exports of the graphical programming environment: parallel-output forwarders, fetches into
// destinations over the host's arrays, clusters and waveform objects, and the direct transfers.
// Every path that took the session lock leaves it through the scoped guard.
#include "plugin/YQExports.h"

#include <Tarvix7391.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "plugin/ExportFrame.h"
#include "plugin/FetchAttributes.h"
#include "plugin/HostArray.h"
#include "plugin/HostFetchBuffers.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformObjectBuffers.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "yqrthooks/YqrtHooks.h"

using namespace tarvixcommon;

namespace {

// A sample count below 0 (after -1 was resolved) is refused before any data moves.
constexpr ViStatus kErrorBadSampleCount = kErrorNullPointer;
// Elaboration message number passed with the sample-count refusal in badSampleCount; it is only
// forwarded and never compared here.
constexpr int32_t kMessageBadSampleCount = 3175;
// A self-allocating fetch has no host array form for the data type.
constexpr ViStatus kErrorBadDataType = kErrorInternal;
// Sentinel sample count that resolveSampleCount swaps for the session's actual record length; any
// other negative value is refused.
constexpr int32_t kNoSampleLimit = -1;
// Host arrays of information clusters carry an 8-byte header; the value arrays a 4-byte one.
constexpr size_t kClusterArrayHeader = 8;
// Sizes the value array of the multi-waveform direct transfer as this header plus 4 bytes per
// waveform, e.g. 3 waveforms need 4 + 12 = 16 bytes.
constexpr size_t kValueArrayHeader = 4;
// The scratch information array of the multi-waveform object fetch: its header and one cluster.
constexpr size_t kScratchInfoBytes = kClusterArrayHeader + sizeof(tHostInfoCluster);

// Records `status` on the session and hands the same value back, so a failure can be recorded and
// added to a chain in one expression.
ViStatus recorded(ViSession vi, ViStatus status) {
  recordStatus(vi, status);
  return status;
}

// Writes 0 into each reserved output the caller gave; a null pointer is skipped, so callers may
// omit either output.
void zeroReserved(ViReal64* reserved1, ViReal64* reserved2) {
  if (reserved1 != nullptr) std::memset(reserved1, 0, sizeof(ViReal64));
  if (reserved2 != nullptr) std::memset(reserved2, 0, sizeof(ViReal64));
}

// Records and answers the refusal of a negative sample count.
ViStatus badSampleCount(ViSession vi) {
  // Sets the error and its elaboration on the session before returning the code, so the caller
  // only has to add the returned value to its chain.
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorBadSampleCount, 0,
                                                  kMessageBadSampleCount);
  return kErrorBadSampleCount;
}

// -1 becomes the session's actual record length; a count still negative is refused. False ends the
// caller's chain.
bool resolveSampleCount(ViSession vi, ViInt32& numSamples, StatusChain& chain) {
  // Only the exact value -1 triggers the lookup. For -1 with a record length of 1000, numSamples
  // becomes 1000 and the check below passes. If the lookup itself fails, the function returns
  // false before the sign is checked.
  if (numSamples == kNoSampleLimit && !chain.add(TarvixSub_ActualRecordLength(vi, &numSamples))) return false;
  // Reached with numSamples resolved or given; -5, for example, is not the sentinel, so it falls
  // through to the refusal, and the result is what chain.add reports for that refusal.
  return numSamples >= 0 || chain.add(badSampleCount(vi));
}

// The parallel forwarders: the reserved outputs read 0 once the lock is held; the operation takes
// gain before offset.
template <class Operation>
ViStatus forward(ViSession vi, ViReal64* reserved1, ViReal64* reserved2, Operation&& operation) noexcept {
  // runLocked supplies the chain; everything in the lambda runs with the session lock held.
  return runLocked(vi, [&](StatusChain& chain) {
    // The reserved outputs are written here and never handed to the session operation, so they
    // read 0 whatever the operation does.
    zeroReserved(reserved1, reserved2);
    // The operation's status goes into the chain, and runLocked returns the chain's result to the
    // export.
    callSessionObject(vi, chain, operation);
  });
}

// The self-allocating fetches: the destination is made only after the lock and a data type it
// takes; `Destination<T>` is the host-array destination of element form T.
template <template <class> class Destination, class Info>
ViStatus selfAllocFetch(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                        ViInt32 dataType, Info info, void** data) noexcept {
  // The destination is created inside the lock, so an unknown data type or failed allocation is
  // recorded on a session whose lock is held.
  return runLocked(vi, [&](StatusChain& chain) {
    // Owns the destination until the lambda ends; it is destroyed after its finish call and before
    // runLocked releases the lock.
    std::unique_ptr<iFetchDestination> destination;
    switch (dataType) {
      // All binary forms, real or complex and of any width, share the signed char element form.
      case kFetchBinary8:
      case kFetchBinary16:
      case kFetchBinary32:
      case kFetchComplexBinary8:
      case kFetchComplexBinary16:
      case kFetchComplexBinary32:
        destination.reset(new (std::nothrow) Destination<signed char>(vi, dataType, data, info));
        break;
      // Both scaled forms use double elements.
      case kFetchScaled:
      case kFetchComplexScaled:
        destination.reset(new (std::nothrow) Destination<double>(vi, dataType, data, info));
        break;
      default:
        // No destination exists on this path, so nothing is finished; the recorded status is the
        // export's result.
        chain.add(recorded(vi, kErrorBadDataType));
        return;
    }
    // new (std::nothrow) yields null instead of throwing, so a failed allocation is handled as a
    // status like the other failures.
    if (destination == nullptr) {
      chain.add(recorded(vi, kErrorOutOfMemory));
      return;
    }
    // numSamples is this export's own copy; yqFetchToDestination may replace a -1 in it with the
    // record length.
    chain.add(yqFetchToDestination(vi, channelList, timeout, numSamples, dataType, destination.get()));
    // finish is called with the chain's result whether the fetch succeeded or not, so the
    // destination sees every outcome, including a refused sample count.
    destination->finish(chain.result());
  });
}

// The aliases turn each destination into a template of one type parameter, the shape
// selfAllocFetch's `template <class> class` parameter needs; tYQMultiBuffer alone also takes an
// int.
template <class T>
using OneDimension = tYQ1DBuffer<T>;
template <class T>
using TwoDimensions = tYQMultiBuffer<2, T>;
template <class T>
using ThreeDimensions = tYQMultiBuffer<3, T>;

// Runs `steps` under the lock and finishes `destination` with the result, also after a refused
// lock; the finish comes before the unlock.
template <class Steps>
ViStatus lockedIntoDestination(ViSession vi, iFetchDestination& destination, Steps&& steps) noexcept {
  // The lock object lives until the return, so the finish call below still runs while it is held.
  SessionLock lock(vi);
  StatusChain chain;
  // A refused lock puts its status in the chain and skips the steps, but the destination is still
  // finished with that status.
  if (chain.add(lock.status())) {
    // Any exception from the steps is turned into a recorded status, so finish and the return
    // always run.
    try {
      steps(chain);
    } catch (...) {
      chain.add(reportException(vi));
    }
  }
  // finish receives the same result the caller gets back, whether it came from the lock, the steps
  // or an exception.
  destination.finish(chain.result());
  return chain.result();
}

// Zeroes the counts of host arrays given; a missing handle or block is left alone.
void clearCounts(std::initializer_list<void**> handles) {
  // Each handle's dimension becomes 0 through hostarray::setDimensions, with no other content
  // touched.
  for (void** handle : handles) hostarray::setDimensions(handle, {0});
}

// The information and sample counts of the multi-waveform fetch, in the caller's arrays (entry `at`).
struct ParallelOutputs {
  // Each member points at a caller array or is null; write skips null members, so a caller may
  // request any subset of outputs.
  ViInt32* actualSamples;
  ViReal64* absoluteInitialX;
  ViReal64* relativeInitialX;
  ViReal64* xIncrement;
  ViReal64* offset;
  ViReal64* gain;
  ViReal64* reserved1;
  ViReal64* reserved2;

  // Copies one cluster into entry `at` of every requested array; the caller makes sure each array
  // has room for that entry.
  void write(size_t at, const tHostInfoCluster& cluster) const {
    if (actualSamples != nullptr) actualSamples[at] = cluster.actualSamples;
    // Pairs each output with its cluster field, so adding an output means adding one row here and
    // one member above.
    const std::pair<ViReal64*, double> values[] = {{absoluteInitialX, cluster.absoluteInitialX},
                                                   {relativeInitialX, cluster.relativeInitialX},
                                                   {xIncrement, cluster.xIncrement},
                                                   {offset, cluster.offset},
                                                   {gain, cluster.gain},
                                                   {reserved1, cluster.reserved1},
                                                   {reserved2, cluster.reserved2}};
    for (const auto& [output, value] : values) {
      if (output != nullptr) output[at] = value;
    }
  }
};

// The steps of the multi-waveform direct transfer under the lock, the counts already 0.
void directMultiFetch(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                      ViInt32 unread, void* first, void** infoArray, void** values, StatusChain& chain) {
  // Unlike the fetch path, -1 is not resolved here: every negative count, -1 included, is refused
  // before the waveform count is read.
  if (numSamples < 0) {
    chain.add(badSampleCount(vi));
    return;
  }
  ViInt32 count = 0;
  // A failed count lookup or zero waveforms stops here; with zero waveforms the chain holds only
  // successes and both arrays keep a count of 0.
  if (!chain.add(TarvixSub_ActualNumWfms(vi, channelList, &count)) || count <= 0) return;
  const auto n = static_cast<size_t>(count);
  // For n = 4 the information handle becomes 8 + 4 × sizeof(tHostInfoCluster) bytes and the value
  // handle 4 + 16 bytes. The checks short-circuit, so the value handle is not resized if the
  // information handle fails, and a null handle is treated as an allocation failure.
  if (infoArray == nullptr || values == nullptr ||
      DSSetHandleSize(infoArray, kClusterArrayHeader + sizeof(tHostInfoCluster) * n) != 0 ||
      DSSetHandleSize(values, kValueArrayHeader + sizeof(int32_t) * n) != 0) {
    chain.add(recorded(vi, kErrorOutOfMemory));
    return;
  }
  // A block that was too short for its count before the resize holds one now.
  clearCounts({infoArray, values});
  // Records and values are staged in local vectors, so the host arrays are written only after the
  // transfer succeeds.
  std::vector<tWaveformInfo> records;
  std::vector<int32_t> fetchedValues;
  // A failed resize throws std::bad_alloc, which is turned into the out-of-memory status instead
  // of leaving the function as an exception.
  try {
    records.resize(n);
    fetchedValues.resize(n);
  } catch (const std::bad_alloc&) {
    chain.add(recorded(vi, kErrorOutOfMemory));
    return;
  }
  // callSessionObject returns the transfer's status; a negative one has already gone into the
  // chain, and the return leaves both counts at 0.
  if (callSessionObject(vi, chain, [&](cTarvixBase& session) {
        return session.DirectDMAFetchBinary(vi, channelList, timeout, numSamples, unread, first,
                                            records.data(), fetchedValues.data());
      }) < 0) {
    return;
  }
  // The elements start after each array's header, which is why the handles were sized with the
  // header included.
  auto* clusters = reinterpret_cast<tHostInfoCluster*>(hostarray::elements(infoArray, kClusterArrayHeader));
  auto* out = reinterpret_cast<int32_t*>(hostarray::elements(values, kValueArrayHeader));
  for (size_t i = 0; i < n; ++i) {
    // toHostCluster converts the record and the reserved fields are then forced to 0, so they
    // never carry data from the transfer.
    clusters[i] = toHostCluster(records[i]);
    clusters[i].reserved1 = 0.0;
    clusters[i].reserved2 = 0.0;
    out[i] = fetchedValues[i];
  }
  // The counts are set last, after every element is written, so the host never sees a count larger
  // than the filled entries.
  hostarray::setDimensions(infoArray, {count});
  hostarray::setDimensions(values, {count});
}

}  // namespace

namespace tarvixcommon {

// Takes no lock of its own; every call in this file is made from inside a locked section.
// numSamples is a reference, so the caller sees a resolved -1.
ViStatus yqFetchToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32& numSamples,
                              ViInt32 dataType, iFetchDestination* destination) noexcept {
  // A data type with the stop bit set returns -1 at once, without calling the session or recording
  // anything.
  if ((dataType & kHostFetchStopBit) != 0) return -1;
  StatusChain chain;
  try {
    // The host fetch is prepared before the sample count is resolved, and the data is moved only
    // after both succeed.
    callSessionObject(vi, chain, [&](cTarvixBase& session) {
      return session.PrepareHostFetch(vi, channelList, timeout, numSamples, dataType);
    });
    // Either failure ends the fetch with the chain's result before FetchToHostDestination, so no
    // data reaches the destination.
    if (chain.failed() || !resolveSampleCount(vi, numSamples, chain)) return chain.result();
    // The destination is filled during this call; finishing it is left to the caller.
    callSessionObject(vi, chain, [&](cTarvixBase& session) {
      return session.FetchToHostDestination(vi, channelList, timeout, numSamples, dataType, destination);
    });
  } catch (...) {
    // Exceptions from either session call become a recorded status, keeping the function's
    // noexcept promise.
    chain.add(reportException(vi));
  }
  return chain.result();
}

// Used by both multi-cluster exports; it fetches into one host array of waveform clusters and its
// information-cluster array.
ViStatus yqMultiFetchCluster(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                             ViInt32 dataType, void** infoArray, void** clusterArray) noexcept {
  // The buffer takes the waveform array before the information array, the reverse of this
  // function's parameters.
  tClusterArrayBuffer destination(vi, dataType, clusterArray, infoArray);
  // lockedIntoDestination finishes the buffer with the fetch result, also when the lock is
  // refused.
  return lockedIntoDestination(vi, destination, [&](StatusChain& chain) {
    chain.add(yqFetchToDestination(vi, channelList, timeout, numSamples, dataType, &destination));
  });
}

}  // namespace tarvixcommon

// Single-waveform fetch into a caller array, forwarded to the session with the reserved outputs
// zeroed.
ViStatus TarvixSub_YQGenericFetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                  ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                  ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                  ViReal64* xIncrement, ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                  ViReal64* reserved2, void* data) {
  return forward(vi, reserved1, reserved2, [&](cTarvixBase& session) {
    // gain and offset appear here in the reverse of the export's parameter order.
    return session.YQGenericFetch(vi, channelList, timeout, numSamples, dataType, actualSamples,
                                  absoluteInitialX, relativeInitialX, xIncrement, gain, offset, data);
  });
}

// Same as the fetch forwarder, but through the session's read method.
ViStatus TarvixSub_YQGenericRead(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                 ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                 ViReal64* absoluteInitialX, ViReal64* relativeInitialX, ViReal64* xIncrement,
                                 ViReal64* offset, ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2,
                                 void* data) {
  return forward(vi, reserved1, reserved2, [&](cTarvixBase& session) {
    return session.YQGenericRead(vi, channelList, timeout, numSamples, dataType, actualSamples,
                                 absoluteInitialX, relativeInitialX, xIncrement, gain, offset, data);
  });
}

// Multi-waveform fetch forwarder; the trailing argument is the null-data flag below.
ViStatus TarvixSub_YQGenericMultiFetch(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                       ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                       ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                       ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                       ViReal64* reserved1, ViReal64* reserved2, void* data) {
  // The host never passes a null data array on purpose.
  constexpr ViInt32 kNullDataRefused = 0;
  return forward(vi, reserved1, reserved2, [&](cTarvixBase& session) {
    // Identical to the multi-read call below except that the last argument is the named 0 here.
    return session.YQGenericMultiFetch(vi, channelList, timeout, numSamples, dataType, actualSamples,
                                       absoluteInitialX, relativeInitialX, xIncrement, gain, offset, data,
                                       kNullDataRefused);
  });
}

// Multi-waveform read forwarder; its trailing 0 fills the same slot as kNullDataRefused.
ViStatus TarvixSub_YQGenericMultiRead(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                      ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                      ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                      ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                      ViReal64* reserved1, ViReal64* reserved2, void* data) {
  return forward(vi, reserved1, reserved2, [&](cTarvixBase& session) {
    return session.YQGenericMultiRead(vi, channelList, timeout, numSamples, dataType, actualSamples,
                                      absoluteInitialX, relativeInitialX, xIncrement, gain, offset, data, 0);
  });
}

// Array-measurement fetch for one channel; arrayFunction and size go to the session unchanged.
ViStatus TarvixSub_YQGenericFetchArrayMeasurement(ViSession vi, ViConstString channel, ViReal64 timeout,
                                                  ViInt32 arrayFunction, ViInt32 size, ViInt32* actualSamples,
                                                  ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                                  ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                                  ViReal64* reserved1, ViReal64* reserved2,
                                                  ViReal64* measWfm) {
  return forward(vi, reserved1, reserved2, [&](cTarvixBase& session) {
    return session.YQGenericFetchArrayMeasurement(vi, channel, timeout, arrayFunction, size, actualSamples,
                                                  absoluteInitialX, relativeInitialX, xIncrement, gain,
                                                  offset, measWfm);
  });
}

// Multi-channel form of the array-measurement forwarder, with the same argument order.
ViStatus TarvixSub_YQGenericMultiFetchArrayMeasurement(ViSession vi, ViConstString channelList,
                                                       ViReal64 timeout, ViInt32 arrayFunction, ViInt32 size,
                                                       ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                                       ViReal64* relativeInitialX, ViReal64* xIncrement,
                                                       ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                                       ViReal64* reserved2, ViReal64* measWfm) {
  return forward(vi, reserved1, reserved2, [&](cTarvixBase& session) {
    return session.YQGenericMultiFetchArrayMeasurement(vi, channelList, timeout, arrayFunction, size,
                                                       actualSamples, absoluteInitialX, relativeInitialX,
                                                       xIncrement, gain, offset, measWfm);
  });
}

// The info argument is a pointer to one cluster, deduced as selfAllocFetch's Info type.
ViStatus TarvixSub_YQGenericFetchSelfAlloc(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                           ViInt32 numSamples, ViInt32 dataType, tHostInfoCluster* info,
                                           void** data) {
  return selfAllocFetch<OneDimension>(vi, channelList, timeout, numSamples, dataType, info, data);
}

// Here Info is a host handle to an array of information clusters, one per waveform.
ViStatus TarvixSub_YQGenericMultiFetchSelfAlloc(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                ViInt32 numSamples, ViInt32 dataType, void** infoArray,
                                                void** data) {
  return selfAllocFetch<TwoDimensions>(vi, channelList, timeout, numSamples, dataType, infoArray, data);
}

// Same as the two-dimensional form, with a three-dimensional host data array.
ViStatus TarvixSub_YQGenericMultiFetchSelfAlloc3D(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                                  ViInt32 numSamples, ViInt32 dataType, void** infoArray,
                                                  void** data) {
  return selfAllocFetch<ThreeDimensions>(vi, channelList, timeout, numSamples, dataType, infoArray, data);
}

// The uint64_t argument is unnamed and not used.
ViStatus TarvixSub_YQGenericFetchCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, ViInt32 dataType, uint64_t,
                                         tHostInfoCluster* info, tHostWaveformCluster* waveform) {
  // The cluster buffer is built before the lock is taken; lockedIntoDestination finishes it on
  // every path.
  tClusterBuffer destination(vi, dataType, waveform, info);
  return lockedIntoDestination(vi, destination, [&](StatusChain& chain) {
    chain.add(yqFetchToDestination(vi, channelList, timeout, numSamples, dataType, &destination));
  });
}

// Read form of the cluster fetch: read cluster, count resolution, acquisition start and fetch in
// one session call.
ViStatus TarvixSub_YQGenericReadCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, ViInt32 dataType, uint64_t,
                                        tHostInfoCluster* info, tHostWaveformCluster* waveform) {
  tClusterBuffer destination(vi, dataType, waveform, info);
  return lockedIntoDestination(vi, destination, [&](StatusChain& chain) {
    // One call inside the session from the read cluster to the fetch: the object is used throughout.
    callSessionObject(vi, chain, [&](cTarvixBase& session) {
      // A local chain keeps the steps' own order; its result becomes the outer chain's entry
      // through callSessionObject.
      StatusChain steps;
      // Each step runs only if the previous ones succeeded. A -1 count is resolved before the
      // acquisition starts, so the fetch gets a non-negative count and does no second lookup.
      if (steps.add(session.YQGenericReadCluster(vi, channelList)) &&
          resolveSampleCount(vi, numSamples, steps) && steps.add(session.InitiateAcquisition(vi))) {
        steps.add(yqFetchToDestination(vi, channelList, timeout, numSamples, dataType, &destination));
      }
      return steps.result();
    });
  });
}

// yqMultiFetchCluster takes a SessionLock of its own inside this locked section.
ViStatus TarvixSub_YQGenericMultiFetchCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                              ViInt32 numSamples, ViInt32 dataType, uint64_t,
                                              void** infoArray, void** waveformArray) {
  return runLocked(vi, [&](StatusChain& chain) {
    chain.add(yqMultiFetchCluster(vi, channelList, timeout, numSamples, dataType, infoArray, waveformArray));
  });
}

// Unlike the single read, the sample count is not resolved up front; yqFetchToDestination resolves
// it during the fetch.
ViStatus TarvixSub_YQGenericMultiReadCluster(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                             ViInt32 numSamples, ViInt32 dataType, uint64_t, void** infoArray,
                                             void** waveformArray) {
  return runLocked(vi, [&](StatusChain& chain) {
    callSessionObject(vi, chain, [&](cTarvixBase& session) {
      StatusChain steps;
      // The acquisition is started only after the read cluster succeeds.
      if (steps.add(session.YQGenericReadCluster(vi, channelList)))
        steps.add(session.InitiateAcquisition(vi));
      return steps.result();
    });
    // A failed read cluster or acquisition start stops before any data is fetched into the arrays.
    if (chain.failed()) return;
    chain.add(yqMultiFetchCluster(vi, channelList, timeout, numSamples, dataType, infoArray, waveformArray));
  });
}

ViStatus TarvixSub_YQGenericFetchWDT_Info(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                          tHostInfoCluster* info, iHostWaveform* waveform) {
  // Set before the lock, so the count reads 0 on every path that does not fill it.
  if (info != nullptr) info->actualSamples = 0;
  // The buffer writes into the host waveform object and, when given, into `info`.
  tWDTBuffer destination(vi, dataType, timeMode, waveform, info);
  return lockedIntoDestination(vi, destination, [&](StatusChain& chain) {
    chain.add(yqFetchToDestination(vi, channelList, timeout, numSamples, dataType, &destination));
  });
}

// Runs the info form with a local cluster, then spreads that cluster over the parallel outputs.
ViStatus TarvixSub_YQGenericFetchWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                        ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                        ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset,
                                        ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2,
                                        iHostWaveform* waveform) {
  // Zeroed before the lock is taken, unlike the forwarders, which zero them under the lock.
  zeroReserved(reserved1, reserved2);
  // Value-initialized, so outputs read 0 for any field the fetch did not fill.
  tHostInfoCluster local{};
  const ViStatus status = TarvixSub_YQGenericFetchWDT_Info(vi, channelList, timeout, numSamples, dataType,
                                                           timeMode, &local, waveform);
  // The reserved outputs keep their zeros: they are not the cluster's.
  const ParallelOutputs outputs{actualSamples, absoluteInitialX, relativeInitialX, xIncrement, offset,
                                gain,          nullptr,          nullptr};
  // Written whatever the status, so after a failure the outputs carry the local cluster's zeros or
  // partial values.
  outputs.write(0, local);
  return status;
}

// Absolute time mode, so t0 is taken from the acquisition's start time.
ViStatus TarvixSub_YQGenericFetchWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                     ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                     ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                     ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                     ViReal64* reserved1, ViReal64* reserved2, iHostWaveform* waveform) {
  return TarvixSub_YQGenericFetchWDT_TS(vi, channelList, timeout, numSamples, dataType, kTimeAbsolute,
                                        actualSamples, absoluteInitialX, relativeInitialX, xIncrement, offset,
                                        gain, reserved1, reserved2, waveform);
}

ViStatus TarvixSub_YQGenericReadWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                       ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                       ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                       ViReal64* relativeInitialX, ViReal64* xIncrement, ViReal64* offset,
                                       ViReal64* gain, ViReal64* reserved1, ViReal64* reserved2,
                                       iHostWaveform* waveform) {
  // The nested fetch zeroes them again; zeroing here covers the paths that end before it.
  zeroReserved(reserved1, reserved2);
  return runLocked(vi, [&](StatusChain& chain) {
    // Cleared under the lock so a refusal below leaves 0.
    if (actualSamples != nullptr) *actualSamples = 0;
    ViInt32 waveforms = 0;
    if (!chain.add(TarvixSub_ActualNumWfms(vi, channelList, &waveforms))) return;
    // A single host waveform object can hold one waveform, so a channel list giving more is
    // refused before the acquisition starts.
    if (waveforms > 1) {
      chain.add(recorded(vi, kErrorMultipleWaveforms));
      return;
    }
    // Enabling the channel, starting the acquisition and fetching are chained with &&, so each
    // runs only after the previous step succeeded.
    chain.add(Ivi_SetAttributeViBoolean(vi, channelList, TARVIX_ATTR_CHANNEL_ENABLED, 0, ViBoolean{1})) &&
        chain.add(TarvixSub_InitiateAcquisition(vi)) &&
        chain.add(TarvixSub_YQGenericFetchWDT_TS(vi, channelList, timeout, numSamples, dataType, timeMode,
                                                 actualSamples, absoluteInitialX, relativeInitialX,
                                                 xIncrement, offset, gain, reserved1, reserved2, waveform));
  });
}

// Absolute time mode form of the waveform read.
ViStatus TarvixSub_YQGenericReadWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                    ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                    ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                    ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                    ViReal64* reserved1, ViReal64* reserved2, iHostWaveform* waveform) {
  return TarvixSub_YQGenericReadWDT_TS(vi, channelList, timeout, numSamples, dataType, kTimeAbsolute,
                                       actualSamples, absoluteInitialX, relativeInitialX, xIncrement, offset,
                                       gain, reserved1, reserved2, waveform);
}

ViStatus TarvixSub_YQGenericMultiFetchWDT_Info(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                               ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                               void** infoArray, iHostWaveformCollection* waveforms) {
  // The buffer gets the address of this copy, so any handle it stores there replaces only the
  // copy, never the caller's variable.
  void** info = infoArray;
  ViStatus status = 0;
  {
    tWDCBuffer destination(vi, dataType, timeMode, waveforms, &info);
    status = lockedIntoDestination(vi, destination, [&](StatusChain& chain) {
      chain.add(yqFetchToDestination(vi, channelList, timeout, numSamples, dataType, &destination));
    });
  }
  // A caller without an information array cannot receive one made for it.
  if (info != infoArray) DSDisposeHandle(info);
  return status;
}

// The information goes through a scratch host array that is copied into the parallel outputs and
// then disposed.
ViStatus TarvixSub_YQGenericMultiFetchWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                             ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                             ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                             ViReal64* relativeInitialX, ViReal64* xIncrement,
                                             ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                             ViReal64* reserved2, iHostWaveformCollection* waveforms) {
  // Header plus room for one cluster; a larger result depends on how the buffer grows the handle
  // during the fetch.
  void** scratch = DSNewHandle(kScratchInfoBytes);
  if (scratch == nullptr) return recorded(vi, kErrorOutOfMemory);
  // Count 0, so the scratch array describes no clusters until the fetch sets one.
  hostarray::setDimensions(scratch, {0});
  StatusChain chain;
  ViInt32 count = 0;
  // The waveform count is read after the fetch, and the outputs are written only when both calls
  // succeed.
  if (chain.add(TarvixSub_YQGenericMultiFetchWDT_Info(vi, channelList, timeout, numSamples, dataType,
                                                      timeMode, scratch, waveforms)) &&
      chain.add(TarvixSub_ActualNumWfms(vi, channelList, &count))) {
    // Clusters the scratch array both counts and holds.
    const size_t held = std::min(hostarray::described(scratch, 1),
                                 hostarray::capacity(scratch, kClusterArrayHeader, sizeof(tHostInfoCluster)));
    // Read as an array of clusters that begins after the 8-byte header.
    const auto* clusters =
        reinterpret_cast<const tHostInfoCluster*>(hostarray::elements(scratch, kClusterArrayHeader));
    // Unlike the single-waveform form, the reserved outputs receive the cluster's reserved values
    // here.
    const ParallelOutputs outputs{actualSamples, absoluteInitialX, relativeInitialX, xIncrement, offset,
                                  gain,          reserved1,        reserved2};
    // A negative count is clamped to 0, so no entry is written. With a count of 3 and one held
    // cluster, entry 0 comes from the scratch array and entries 1 and 2 get a value-initialized
    // cluster.
    for (size_t i = 0; i < static_cast<size_t>(std::max(count, 0)); ++i) {
      outputs.write(i, i < held ? clusters[i] : tHostInfoCluster{});
    }
  }
  // Disposed on every path that allocated it, whether or not the fetch succeeded.
  DSDisposeHandle(scratch);
  return chain.result();
}

// Absolute time mode form of the multi-waveform object fetch.
ViStatus TarvixSub_YQGenericMultiFetchWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                          ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                          ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                          ViReal64* reserved1, ViReal64* reserved2,
                                          iHostWaveformCollection* waveforms) {
  return TarvixSub_YQGenericMultiFetchWDT_TS(vi, channelList, timeout, numSamples, dataType, kTimeAbsolute,
                                             actualSamples, absoluteInitialX, relativeInitialX, xIncrement,
                                             offset, gain, reserved1, reserved2, waveforms);
}

// Unlike the single-waveform read, there is no waveform-count check and no channel enable before
// the acquisition starts.
ViStatus TarvixSub_YQGenericMultiReadWDT_TS(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                            ViInt32 numSamples, ViInt32 dataType, ViInt32 timeMode,
                                            ViInt32* actualSamples, ViReal64* absoluteInitialX,
                                            ViReal64* relativeInitialX, ViReal64* xIncrement,
                                            ViReal64* offset, ViReal64* gain, ViReal64* reserved1,
                                            ViReal64* reserved2, iHostWaveformCollection* waveforms) {
  return runLocked(vi, [&](StatusChain& chain) {
    // Zeroed under the lock; the nested fetch then writes the clusters' reserved values over them
    // after a successful fetch.
    zeroReserved(reserved1, reserved2);
    callSessionObject(vi, chain,
                      [&](cTarvixBase& session) { return session.YQGenericReadCluster(vi, channelList); });
    if (chain.failed()) return;
    // The acquisition starts only after the read cluster succeeded.
    callSessionObject(vi, chain, [&](cTarvixBase& session) { return session.InitiateAcquisition(vi); });
    if (chain.failed()) return;
    // The nested fetch runs inside this locked section and takes its own locks through the info
    // form.
    chain.add(TarvixSub_YQGenericMultiFetchWDT_TS(vi, channelList, timeout, numSamples, dataType, timeMode,
                                                  actualSamples, absoluteInitialX, relativeInitialX,
                                                  xIncrement, offset, gain, reserved1, reserved2, waveforms));
  });
}

// Absolute time mode form of the multi-waveform object read.
ViStatus TarvixSub_YQGenericMultiReadWDT(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                         ViInt32 numSamples, ViInt32 dataType, ViInt32* actualSamples,
                                         ViReal64* absoluteInitialX, ViReal64* relativeInitialX,
                                         ViReal64* xIncrement, ViReal64* offset, ViReal64* gain,
                                         ViReal64* reserved1, ViReal64* reserved2,
                                         iHostWaveformCollection* waveforms) {
  return TarvixSub_YQGenericMultiReadWDT_TS(vi, channelList, timeout, numSamples, dataType, kTimeAbsolute,
                                            actualSamples, absoluteInitialX, relativeInitialX, xIncrement,
                                            offset, gain, reserved1, reserved2, waveforms);
}

// Direct transfer of one waveform; `first` and `last` go to the session unchanged.
ViStatus TarvixSub_YQDirectDMAFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                          ViInt32 numSamples, ViInt32 unread, void* first,
                                          tHostInfoCluster* info, void* last) {
  return runLocked(vi, [&](StatusChain& chain) {
    ViInt32 waveforms = 0;
    if (!chain.add(TarvixSub_ActualNumWfms(vi, channelList, &waveforms))) return;
    // Only one information cluster can be returned, so more than one waveform is refused before
    // any transfer.
    if (waveforms > 1) {
      chain.add(recorded(vi, kErrorMultipleWaveforms));
      return;
    }
    // Every negative count, -1 included, is refused here without resolution.
    if (numSamples < 0) {
      chain.add(badSampleCount(vi));
      return;
    }
    // Zero-initialized so the conversion below never reads indeterminate fields.
    tWaveformInfo record{};
    const ViStatus fetched = callSessionObject(vi, chain, [&](cTarvixBase& session) {
      return session.DirectDMAFetchBinary(vi, channelList, timeout, numSamples, unread, first, &record, last);
    });
    // `info` is written only for a non-negative status and is left untouched on failure or when
    // null.
    if (fetched >= 0 && info != nullptr) *info = toHostCluster(record);
  });
}

// Handles the lock itself instead of using runLocked so the counts can be cleared before the lock
// status is checked.
ViStatus TarvixSub_YQDirectDMAMultiFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout,
                                               ViInt32 numSamples, ViInt32 unread, void* first,
                                               void** infoArray, void** values) {
  SessionLock lock(vi);
  StatusChain chain;
  // Both counts read 0 unless the whole transfer succeeds.
  clearCounts({infoArray, values});
  // A refused lock ends here with both counts already at 0.
  if (!chain.add(lock.status())) return chain.result();
  // Exceptions from the transfer steps become a recorded status instead of leaving the export.
  try {
    directMultiFetch(vi, channelList, timeout, numSamples, unread, first, infoArray, values, chain);
  } catch (...) {
    chain.add(reportException(vi));
  }
  return chain.result();
}
