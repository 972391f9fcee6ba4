/* A C caller of the device-support library: the public header and nothing else, as strict C99. */
#include <TarvixSDI.h>

static char statusBuffer[4096];

/* The status's buffer: one static block, enough for any description here. */
static bool reallocateStatic(TarvixSDI_Status* status, uint32_t size) {
  if (size == 0) {
    status->json = NULL;
    status->capacity = 0;
    return true;
  }
  if (size > sizeof statusBuffer) return false;
  if (status->json == NULL) {
    uint32_t i;
    for (i = 0; i < sizeof statusBuffer; ++i) statusBuffer[i] = '\0';
    statusBuffer[0] = '{';
    statusBuffer[1] = '}';
    statusBuffer[2] = '\0';
    statusBuffer[sizeof statusBuffer - 1] = 'J';
  }
  status->json = statusBuffer;
  status->capacity = sizeof statusBuffer;
  return true;
}

static int sameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

static int contains(const char* text, const char* part) {
  for (; *text != '\0'; ++text) {
    const char* t = text;
    const char* p = part;
    while (*p != '\0' && *t == *p) {
      ++t;
      ++p;
    }
    if (*p == '\0') return 1;
  }
  return 0;
}

int main(void) {
  TarvixSDI_Status status = {0, 0, reallocateStatic, NULL};
  TarvixSDI_Status bare = {0, 0, NULL, NULL};
  TarvixSDI_Handle handle = 0;
  int32_t averages = 0;
  char text[64];
  char error[512];

  if (sizeof(TarvixSDI_WaveformInfo) != 64) return 1;
  if (TarvixSDI_OpenSimulatedSession("FromC", 0, &handle, &status) != 0 || handle == 0) return 2;
  if (TarvixSDI_SetAttributeInt32(handle, "", TARVIXSDI_ATTR_RIS_NUM_AVERAGES, 4, &status) != 0) return 3;
  if (TarvixSDI_GetAttributeInt32(handle, NULL, TARVIXSDI_ATTR_RIS_NUM_AVERAGES, &averages, &status) != 0 ||
      averages != 4) {
    return 4;
  }
  if (TarvixSDI_SetAttributeString(handle, "", TARVIXSDI_ATTR_SAMP_CLK_TIMEBASE_SRC, "VAL_INTERNAL_TIMEBASE",
                                   &status) != 0) {
    return 5;
  }
  if (TarvixSDI_GetAttributeString(handle, "", TARVIXSDI_ATTR_SAMP_CLK_TIMEBASE_SRC, text, sizeof text,
                                   &status) != 0) {
    return 6;
  }

  /* A record without a reallocate callback gets the code alone. */
  if (TarvixSDI_GetAttributeInt32(handle, "", TARVIXSDI_ATTR_RIS_NUM_AVERAGES, NULL, &bare) !=
          (int32_t)0xBFFA000F ||
      bare.code != (int32_t)0xBFFA000F || bare.json != NULL || bare.capacity != 0) {
    return 16;
  }

  /* The error lands in the caller's status, grown through its callback. */
  if (TarvixSDI_GetAttributeInt32(handle, "", TARVIXSDI_ATTR_RIS_NUM_AVERAGES, NULL, &status) !=
      (int32_t)0xBFFA000F) {
    return 7;
  }
  if (status.code != (int32_t)0xBFFA000F || status.json == NULL) return 8;
  if (!contains(status.json, "\"component\":\"qv7391API\"")) return 9;
  /* A status holding an error stops the chain. */
  if (TarvixSDI_Commit(handle, &status) != (int32_t)0xBFFA000F) return 10;

  /* Without a status, into the session's store. */
  if (TarvixSDI_Commit(handle + 1000, NULL) != (int32_t)0xBFFA1190) return 11;
  if (TarvixSDI_getLastErrorJSON(0, error, sizeof error) == 0) return 12;
  if (!contains(error, "Errors::invalidSessionHandleError")) return 13;
  TarvixSDI_clearLastError(0);
  if (TarvixSDI_getLastErrorJSON(0, error, sizeof error) != 3 || !sameText(error, "{}")) return 14;

  status.code = 0;
  if (TarvixSDI_CloseSession(handle, &status) != 0) return 15;
  status.reallocate(&status, 0);
  return 0;
}
