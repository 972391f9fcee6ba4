// The fetch manager's records: the fetch being read, the chunk handed to the caller, request
// options and the reference points of a fetch.
#pragma once

#include <cstdint>
#include <vector>

namespace qvmrecacq {

// Reference point of a fetch position (the engine's own values, not the scope model's).
enum FetchRelativeTo : uint32_t {
  kRelativeToFirstSample = 0,
  kRelativeToReferenceTrigger = 1,
  kRelativeToFirstPretriggerSample = 2,
  kRelativeToMostRecentSample = 3,
  kRelativeToReadPosition = 4,
};

// Element types of the conversions: native samples, or elements of 2, 4 or 8 bytes.
enum FetchSampleDataType : uint32_t {
  kNativeSamples = 0,
  kTwoByteElements = 1,
  kFourByteElements = 2,
  kEightByteElements = 3,
};

struct CurrentFetch {
  uint64_t chunkSamples = 0;
  uint64_t fetched = 0;
  uint64_t bytesRemaining = 0;
  uint64_t skipBytes = 0;
  bool inProgress = false;
  uint64_t requestSamples = 0;
  uint64_t recordNumber = 0;
  uint64_t offset = 0;
  uint64_t fillBytes = 0;
  std::vector<uint64_t> timestamps;
};

struct FetchChunk {
  uint64_t samples = 0;
  uint64_t firstSample = 0;
  uint64_t samplesPerTime = 0;
  // Inputs: where the request's timestamps go.
  uint64_t* timestamps = nullptr;
  uint64_t timestampCapacity = 0;
  uint64_t timestampsWanted = 0;
  uint64_t* timestampsCopied = nullptr;
};

struct RequestOptions {
  uint8_t optionFlag = 0;
  uint32_t optionValue = 0;
};

}  // namespace qvmrecacq
