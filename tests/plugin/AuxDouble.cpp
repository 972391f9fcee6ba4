/*
 * Defines the Tarvix7391_aux_* entry points for the test program. They ignore the session number
 * and answer from the shared Counters that counters() returns. Initialize and Close only count
 * their calls and return initializeResult or closeResult. The six configuration functions each
 * build a "Name(arguments)" string, pass it to worker for logging, and return the single
 * workerResult. The state lasts across tests until a test resets it.
 */
#include "AuxDouble.h"

#include "configio/AuxExports.h"

namespace auxdouble {

Counters& counters() {
  // Built on first use and shared by every caller in the program.
  static Counters instance;
  return instance;
}

namespace {
// Appends the call text to the log and returns the one answer set for all workers.
int32_t worker(std::string call) {
  counters().workerCalls.push_back(std::move(call));
  return counters().workerResult;
}
// A null pointer is logged as bare null, while a string is quoted, so a real "null" argument shows
// up as "\"null\"".
std::string text(const char* value) { return value == nullptr ? "null" : '"' + std::string(value) + '"'; }
}  // namespace

}  // namespace auxdouble

using auxdouble::counters;

int32_t Tarvix7391_aux_Initialize(uint32_t) {
  ++counters().initializeCalls;
  return counters().initializeResult;
}

int32_t Tarvix7391_aux_Close(uint32_t) {
  ++counters().closeCalls;
  return counters().closeResult;
}

int32_t Tarvix7391_aux_ImportAttributeConfigurationFile(uint32_t, const char* filePath) {
  return auxdouble::worker("ImportAttributeConfigurationFile(" + auxdouble::text(filePath) + ")");
}
int32_t Tarvix7391_aux_ExportAttributeConfigurationFile(uint32_t, const char* filePath) {
  return auxdouble::worker("ExportAttributeConfigurationFile(" + auxdouble::text(filePath) + ")");
}
int32_t Tarvix7391_aux_ImportAttributeConfigurationBuffer(uint32_t, int32_t size, const char* configuration) {
  return auxdouble::worker("ImportAttributeConfigurationBuffer(" + std::to_string(size) + "," +
                           auxdouble::text(configuration) + ")");
}
// The output buffer is never read; only whether it is null is logged, as "null" or "addr".
int32_t Tarvix7391_aux_ExportAttributeConfigurationBuffer(uint32_t, int32_t size, char* configuration) {
  return auxdouble::worker("ExportAttributeConfigurationBuffer(" + std::to_string(size) + "," +
                           (configuration == nullptr ? "null" : "addr") + ")");
}
int32_t Tarvix7391_aux_SaveAttributes(uint32_t) { return auxdouble::worker("SaveAttributes()"); }
int32_t Tarvix7391_aux_RestoreAttributes(uint32_t) { return auxdouble::worker("RestoreAttributes()"); }
