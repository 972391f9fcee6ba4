/* All three public headers in one C program, each twice, with their records' layouts as the
 * libraries and the graphical environment lay them out. */
#include <Tarvix7391.h>
#include <Tarvix7391_aux.h>
#include <TarvixSDI.h>

/* C99 has no static assertion: a negative array size stops the compile. */
#define QV_LAYOUT(name, condition) typedef char qvlayout_##name[(condition) ? 1 : -1]

QV_LAYOUT(status_json, offsetof(TarvixSDI_Status, json) == 16);
QV_LAYOUT(sdi_info_size, sizeof(TarvixSDI_WaveformInfo) == 64);
QV_LAYOUT(sdi_info_samples, offsetof(TarvixSDI_WaveformInfo, samplesWritten) == 24);
QV_LAYOUT(sdi_info_offset, offsetof(TarvixSDI_WaveformInfo, offset) == 32);
QV_LAYOUT(sdi_info_gain, offsetof(TarvixSDI_WaveformInfo, gain) == 40);

QV_LAYOUT(info_size, sizeof(TarvixSub_WaveformInfo) == 64);
QV_LAYOUT(info_samples, offsetof(TarvixSub_WaveformInfo, actualSamples) == 24);
QV_LAYOUT(info_offset, offsetof(TarvixSub_WaveformInfo, offset) == 32);
QV_LAYOUT(info_gain, offsetof(TarvixSub_WaveformInfo, gain) == 40);
QV_LAYOUT(info_reserved, offsetof(TarvixSub_WaveformInfo, reserved2) == 56);

QV_LAYOUT(cluster_size, sizeof(TarvixSub_HostInfoCluster) == 64);
QV_LAYOUT(cluster_initial, offsetof(TarvixSub_HostInfoCluster, absoluteInitialX) == 8);
QV_LAYOUT(cluster_increment, offsetof(TarvixSub_HostInfoCluster, xIncrement) == 24);
QV_LAYOUT(cluster_gain, offsetof(TarvixSub_HostInfoCluster, gain) == 40);
QV_LAYOUT(waveform_size, sizeof(TarvixSub_HostWaveformCluster) == 24);
QV_LAYOUT(waveform_samples, offsetof(TarvixSub_HostWaveformCluster, samples) == 16);

/* The IVI types have the engine's widths. */
QV_LAYOUT(vi_boolean, sizeof(ViBoolean) == 2);
QV_LAYOUT(vi_session, sizeof(ViSession) == 4);
QV_LAYOUT(vi_int64, sizeof(ViInt64) == 8);

/* An attribute identifier and a value are integer constants a caller can switch on. */
int qvheaders_isVertical(ViAttr id) {
  switch (id) {
    case TARVIX_ATTR_VERTICAL_RANGE:
    case TARVIX_ATTR_VERTICAL_OFFSET:
    case TARVIX_ATTR_VERTICAL_COUPLING:
      return 1;
    default:
      return 0;
  }
}
