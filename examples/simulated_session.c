/* A first program against the device-support library, in C: open a simulated 7391, configure both
 * channels, the timing and an edge trigger, acquire one record, fetch it in volts and print what it
 * holds beside the settings the device took and those asked for; then ask for a range larger than
 * any the device has and print the error as the library describes it. Built and run from the top of
 * the source tree after ./run demo:
 *
 *   cc -std=c99 -Wall -Iinclude examples/simulated_session.c -Lbuild/release/lib -lqv7391API \
 *      -Wl,-rpath,$PWD/build/release/lib -o simulated_session
 *   ./simulated_session
 */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TarvixSDI.h"

#define RECORD_LENGTH 1000
#define CHANNELS 2
#define RANGE 2.0
#define SAMPLE_RATE 1e8

/* The status record's text is the caller's: the library grows it through this function and has it
 * freed with size 0. */
static bool reallocateText(TarvixSDI_Status* status, uint32_t size) {
  char* text;
  if (size == 0) {
    free(status->json);
    status->json = NULL;
    status->capacity = 0;
    return true;
  }
  text = (char*)realloc(status->json, size);
  if (text == NULL) return false;
  status->json = text;
  status->capacity = size;
  return true;
}

/* The length of the JSON value that starts at `value`: a string with its quotes, or a number. */
static int valueLength(const char* value) {
  const char* end = value;
  if (*end == '"') {
    for (++end; *end != '\0' && *end != '"'; ++end) {
      if (*end == '\\' && end[1] != '\0') ++end;
    }
    if (*end == '"') ++end;
  } else {
    while (*end != '\0' && *end != ',' && *end != '}' && *end != ']') ++end;
  }
  return (int)(end - value);
}

/* The status code, then the error's terms from its JSON description, one per line (the terms are
 * {"type":"usage","usage":"kUsageType<name>","value":<value>,...}), then the whole description. */
static void printError(const char* what, const TarvixSDI_Status* status) {
  static const char kUsage[] = "\"usage\":\"kUsageType";
  static const char kValue[] = "\"value\":";
  const char* at = status->json;
  printf("%s: status 0x%08X\n", what, (unsigned)status->code);
  if (at == NULL) return;
  while ((at = strstr(at, kUsage)) != NULL) {
    const char* name = at + sizeof kUsage - 1;
    const char* nameEnd = strchr(name, '"');
    const char* value = nameEnd != NULL ? strstr(nameEnd, kValue) : NULL;
    if (value == NULL) break;
    value += sizeof kValue - 1;
    printf("  %.*s: %.*s\n", (int)(nameEnd - name), name, valueLength(value), value);
    at = value;
  }
  printf("  description: %s\n", status->json);
}

static void clearStatus(TarvixSDI_Status* status) {
  status->reallocate(status, 0);
  status->code = 0;
}

int main(void) {
  static double samples[CHANNELS][RECORD_LENGTH];
  const char* const channels[CHANNELS] = {"0", "1"};
  TarvixSDI_WaveformInfo info[CHANNELS];
  void* buffers[CHANNELS];
  TarvixSDI_WaveformInfo* infos[CHANNELS];
  TarvixSDI_Status status = {0, 0, reallocateText, NULL};
  TarvixSDI_Handle session = 0;
  double range[CHANNELS] = {0.0, 0.0};
  int64_t recordLength = 0;
  double sampleRate = 0.0;
  bool acquired;
  bool refused;
  bool closed;
  int c;
  int i;

  if (TarvixSDI_OpenSimulatedSession("MySimulated7391", 0, &session, &status) < 0) {
    printError("the simulated session did not open", &status);
    clearStatus(&status);
    return 1;
  }

  /* A status that holds an error makes every later call return at once, so the chain of calls
   * below is checked once, at its end. */
  for (c = 0; c < CHANNELS; ++c) {
    TarvixSDI_SetAttributeBoolean(session, channels[c], TARVIXSDI_ATTR_CHANNEL_ENABLED, 1, &status);
    TarvixSDI_SetAttributeDouble(session, channels[c], TARVIXSDI_ATTR_VERTICAL_RANGE, RANGE, &status);
    TarvixSDI_SetAttributeDouble(session, channels[c], TARVIXSDI_ATTR_VERTICAL_OFFSET, 0.0, &status);
    TarvixSDI_SetAttributeBoolean(session, channels[c], TARVIXSDI_ATTR_FETCH_CHANNEL, 1, &status);
  }
  TarvixSDI_SetAttributeInt64(session, "", TARVIXSDI_ATTR_HORZ_MIN_NUM_PTS, RECORD_LENGTH, &status);
  TarvixSDI_SetAttributeDouble(session, "", TARVIXSDI_ATTR_MIN_SAMPLE_RATE, SAMPLE_RATE, &status);
  TarvixSDI_SetAttributeInt64(session, "", TARVIXSDI_ATTR_HORZ_NUM_RECORDS, 1, &status);
  TarvixSDI_SetAttributeInt32(session, "", TARVIXSDI_ATTR_TRIGGER_TYPE, TARVIXSDI_VAL_EDGE_TRIGGER, &status);
  TarvixSDI_SetAttributeString(session, "", TARVIXSDI_ATTR_TRIGGER_SOURCE, "0", &status);
  TarvixSDI_SetAttributeDouble(session, "", TARVIXSDI_ATTR_TRIGGER_LEVEL, 0.0, &status);
  TarvixSDI_SetAttributeInt32(session, "", TARVIXSDI_ATTR_TRIGGER_SLOPE, TARVIXSDI_VAL_POSITIVE, &status);
  /* One record of both channels, in volts: each buffer holds RECORD_LENGTH doubles. */
  TarvixSDI_SetAttributeInt64(session, "", TARVIXSDI_ATTR_FETCH_NUM_SAMPLES, RECORD_LENGTH, &status);
  TarvixSDI_SetAttributeInt32(session, "", TARVIXSDI_ATTR_FETCH_DATA_TYPE, TARVIXSDI_VAL_FETCH_DOUBLE,
                              &status);
  TarvixSDI_Commit(session, &status);
  /* The device takes the smallest range, sample rate and record length it has at or above those
   * asked for: read them back. */
  for (c = 0; c < CHANNELS; ++c) {
    TarvixSDI_GetAttributeDouble(session, channels[c], TARVIXSDI_ATTR_VERTICAL_RANGE, &range[c], &status);
  }
  TarvixSDI_GetAttributeInt64(session, "", TARVIXSDI_ATTR_HORZ_RECORD_LENGTH, &recordLength, &status);
  TarvixSDI_GetAttributeDouble(session, "", TARVIXSDI_ATTR_HORZ_SAMPLE_RATE, &sampleRate, &status);
  TarvixSDI_Initiate(session, &status);
  for (c = 0; c < CHANNELS; ++c) {
    buffers[c] = samples[c];
    infos[c] = &info[c];
  }
  TarvixSDI_Fetch(session, 5.0, buffers, infos, &status);

  acquired =
      status.code >= 0 && info[0].samplesWritten == RECORD_LENGTH && info[1].samplesWritten == RECORD_LENGTH;
  if (status.code < 0) {
    printError("configuring, acquiring or fetching failed", &status);
  } else {
    printf("record length %lld (asked for %d) at %g samples/s (asked for at least %g)\n",
           (long long)recordLength, RECORD_LENGTH, sampleRate, SAMPLE_RATE);
    for (c = 0; c < CHANNELS; ++c) {
      double low = samples[c][0];
      double high = samples[c][0];
      for (i = 1; i < info[c].samplesWritten && i < RECORD_LENGTH; ++i) {
        if (samples[c][i] < low) low = samples[c][i];
        if (samples[c][i] > high) high = samples[c][i];
      }
      printf("channel %s: range %g V (asked for %g V), %d samples, %g s apart, from %.4f V to %.4f V\n",
             channels[c], range[c], RANGE, info[c].samplesWritten, info[c].sampleInterval, low, high);
    }
  }
  clearStatus(&status);

  /* A setting the device cannot take is refused when the session verifies it: here, at the commit. */
  TarvixSDI_SetAttributeDouble(session, "0", TARVIXSDI_ATTR_VERTICAL_RANGE, 500.0, &status);
  TarvixSDI_Commit(session, &status);
  refused = status.code < 0;
  printError(refused ? "a range of 500 V on channel 0 is refused" : "a range of 500 V was taken", &status);
  clearStatus(&status);

  TarvixSDI_CloseSession(session, &status);
  if (status.code < 0) printError("the close failed", &status);
  closed = status.code >= 0;
  clearStatus(&status);
  return acquired && refused && closed ? 0 : 1;
}
