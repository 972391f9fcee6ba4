/* A first program against the plug-in, in C, doing what an IVI class driver does: create a
 * simulated engine session, record what the plug-in's initialization reads from it, bind the
 * plug-in and initialize it; configure both channels, the timing and an edge trigger, acquire one
 * record, fetch it in volts and print what it holds beside the settings the device took and those
 * asked for; then ask for a range larger than any the device has and print the engine's error
 * information; close the plug-in and dispose of the session.
 * Built and run from the top of the source tree after ./run demo:
 *
 *   cc -std=c99 -Wall -Iinclude -Istandins/qvivi/include examples/plugin_session.c \
 *      -Lbuild/release/lib -lTarvix7391 -lqvivi -Wl,-rpath,$PWD/build/release/lib -o plugin_session
 *   QV_REGISTRY_FILE=$PWD/build/release/registry.ini ./plugin_session
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The engine's header first: it declares the IVI types, which the plug-in's header then leaves out. */
#include "qvivi.h"
#define TARVIX7391_NO_VI_TYPES
#include "Tarvix7391.h"

#define CHANNELS 2
/* "Simulate=1": a simulated device; "DriverSetup=Noise:0": its waveforms without noise. */
#define OPTIONS "Simulate=1,DriverSetup=Noise:0"
#define RESOURCE "PXI1Slot2"
#define PRODUCT_CODE 0x7391
#define RANGE 2.0
#define SAMPLE_RATE 1e8
#define RECORD_LENGTH 1000

/* The engine writes at most 256 bytes of an error's elaboration or message. */
#define TEXT_SIZE 256

/* The status, then the session's error information, which the engine clears as it hands it over:
 * the primary and secondary errors and the elaboration, one line per term. */
static void printError(ViSession vi, const char* what, ViStatus status) {
  ViStatus primary = 0;
  ViStatus secondary = 0;
  ViChar elaboration[TEXT_SIZE] = "";
  const char* line;
  printf("%s: status 0x%08X\n", what, (unsigned)status);
  if (Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration) < 0) return;
  printf("  primary error 0x%08X, secondary error 0x%08X, elaboration:\n", (unsigned)primary,
         (unsigned)secondary);
  for (line = elaboration; *line != '\0';) {
    const char* end = strchr(line, '\n');
    int length = end != NULL ? (int)(end - line) : (int)strlen(line);
    printf("    %.*s\n", length, line);
    line += length;
    if (*line == '\n') ++line;
  }
}

/* Whether a step succeeded; a failure is reported. The steps are chained with &&, so that after a
 * failed step the later ones are not called. */
static int succeeded(ViSession vi, const char* name, ViStatus status) {
  if (status < 0) printError(vi, name, status);
  return status >= 0;
}

int main(void) {
  const char* const channels[CHANNELS] = {"0", "1"};
  TarvixSub_WaveformInfo info[CHANNELS];
  ViReal64 range[CHANNELS] = {0.0, 0.0};
  ViReal64* samples = NULL;
  ViReal64 sampleRate = 0.0;
  ViInt32 recordLength = 0;
  ViSession vi = 0;
  ViStatus status;
  int bound = 0;
  int initialized = 0;
  int acquired = 0;
  int refused = 0;
  int closed;
  int ok;
  int c;
  int i;

  status = Ivi_SpecificDriverNew("Tarvix7391", OPTIONS, &vi);
  if (status < 0) {
    ViChar message[TEXT_SIZE] = "";
    Ivi_GetErrorMessage(status, message);
    printf("the engine session did not open: status 0x%08X, %s\n", (unsigned)status, message);
    return 1;
  }

  /* What a class driver records before the plug-in initializes: the instrument model (read from the
   * instrument; it names the bitfile folder) and the resource it opens. */
  ok = succeeded(vi, "setting the instrument model",
                 Ivi_SetAttributeViString(vi, "", QVIVI_ATTR_INSTRUMENT_MODEL, QVIVI_OPTION_DRIVER, "7391"));
  ok = ok && succeeded(vi, "MakeMeAScope", MakeMeAScope(vi, NULL, PRODUCT_CODE, 0));
  bound = ok;
  ok = ok && succeeded(vi, "setting the resource descriptor",
                       Ivi_SetAttributeViString(vi, "", QVIVI_ATTR_RESOURCE_DESCRIPTOR, QVIVI_OPTION_DRIVER,
                                                RESOURCE));
  ok = ok && succeeded(vi, "TarvixSub_IviInit", TarvixSub_IviInit(RESOURCE, 0, 0, vi));
  initialized = ok;

  ok = ok && succeeded(vi, "TarvixSub_ConfigureVertical",
                       TarvixSub_ConfigureVertical(vi, "0,1", RANGE, 0.0, TARVIX_VAL_DC, 1.0, 1));
  ok = ok && succeeded(vi, "TarvixSub_ConfigureHorizontalTiming",
                       TarvixSub_ConfigureHorizontalTiming(vi, SAMPLE_RATE, RECORD_LENGTH, 50.0, 1, 1));
  ok = ok &&
       succeeded(vi, "TarvixSub_ConfigureTriggerEdge",
                 TarvixSub_ConfigureTriggerEdge(vi, "0", 0.0, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 0.0, 0.0));
  /* The device takes the smallest range, sample rate and record length it has at or above those
   * asked for: read them back. */
  for (c = 0; c < CHANNELS; ++c) {
    ok = ok &&
         succeeded(vi, "reading the vertical range",
                   TarvixSub_GetAttributeViReal64(vi, channels[c], TARVIX_ATTR_VERTICAL_RANGE, &range[c]));
  }
  ok = ok && succeeded(vi, "TarvixSub_SampleRate", TarvixSub_SampleRate(vi, &sampleRate));
  ok = ok && succeeded(vi, "TarvixSub_ActualRecordLength", TarvixSub_ActualRecordLength(vi, &recordLength));
  ok = ok && succeeded(vi, "TarvixSub_InitiateAcquisition", TarvixSub_InitiateAcquisition(vi));
  ok = ok &&
       succeeded(vi, "TarvixSub_WaitForAcquisitionToFinish", TarvixSub_WaitForAcquisitionToFinish(vi, 5000));

  /* One record of each listed channel, one after the other, each with its waveform information. */
  if (ok) {
    samples = recordLength > 0 ? (ViReal64*)malloc(sizeof(ViReal64) * CHANNELS * (size_t)recordLength) : NULL;
    if (samples == NULL) {
      printf("no buffer for %d channels of %d samples\n", CHANNELS, (int)recordLength);
      ok = 0;
    }
  }
  ok = ok && succeeded(vi, "TarvixSub_Fetch", TarvixSub_Fetch(vi, "0,1", 5.0, recordLength, samples, info));
  if (ok) {
    acquired = 1;
    printf("record length %d (asked for %d) at %g samples/s (asked for at least %g)\n", (int)recordLength,
           RECORD_LENGTH, sampleRate, SAMPLE_RATE);
    for (c = 0; c < CHANNELS; ++c) {
      const ViReal64* record = samples + (size_t)c * (size_t)recordLength;
      double low = record[0];
      double high = record[0];
      for (i = 1; i < info[c].actualSamples && i < recordLength; ++i) {
        if (record[i] < low) low = record[i];
        if (record[i] > high) high = record[i];
      }
      printf("channel %s: range %g V (asked for %g V), %d samples, %g s apart, from %.4f V to %.4f V\n",
             channels[c], range[c], RANGE, (int)info[c].actualSamples, info[c].xIncrement, low, high);
      acquired = acquired && info[c].actualSamples == recordLength;
    }
  }
  free(samples);

  /* A setting the device cannot take is refused when the session verifies it, here at the commit,
   * with the engine's error information. */
  if (initialized) {
    status = TarvixSub_ConfigureVertical(vi, "0", 500.0, 0.0, TARVIX_VAL_DC, 1.0, 1);
    if (status >= 0) status = TarvixSub_Commit(vi);
    refused = status < 0;
    if (refused) {
      printError(vi, "a range of 500 V on channel 0 is refused", status);
    } else {
      printf("a range of 500 V was taken: status 0x%08X\n", (unsigned)status);
    }
  }

  /* The plug-in's close, then the session's disposal. */
  status = bound ? TarvixSub_IviClose(vi) : 0;
  if (status < 0) printError(vi, "TarvixSub_IviClose", status);
  closed = status >= 0;
  status = Ivi_Dispose(vi);
  if (status < 0) printf("Ivi_Dispose: status 0x%08X\n", (unsigned)status);
  closed = closed && status >= 0;
  return acquired && refused && closed ? 0 : 1;
}
