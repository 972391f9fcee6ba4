// A C++ program outside the libraries: the public headers alone give it complete records.
#include <Tarvix7391.h>
#include <Tarvix7391_aux.h>
#include <TarvixSDI.h>

#include <type_traits>

static_assert(sizeof(TarvixSDI_Status) == 24 && sizeof(TarvixSDI_WaveformInfo) == 64);
static_assert(sizeof(TarvixSub_WaveformInfo) == 64 && sizeof(TarvixSub_HostInfoCluster) == 64);
static_assert(
    std::is_same_v<decltype(&TarvixSDI_Fetch), int32_t (*)(TarvixSDI_Handle, double, void**,
                                                           TarvixSDI_WaveformInfo**, TarvixSDI_Status*)>);

// A status and the records a fetch fills, as such a program declares them.
int32_t qvheadersOutsideFetch(TarvixSDI_Handle handle) {
  TarvixSDI_Status status = {0, 0, nullptr, nullptr};
  TarvixSDI_WaveformInfo info{};
  TarvixSDI_WaveformInfo* infos[] = {&info};
  double samples[16] = {};
  void* buffers[] = {samples};
  return TarvixSDI_Fetch(handle, 0.0, buffers, infos, &status);
}
