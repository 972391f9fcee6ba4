/*
 * Opens and closes a board's FPGA session. makeFpgaSession returns a record with session 0, whose
 * deleter closes the session only if one was opened. open fills that record's session, so callers
 * open through the record the shared pointer owns. On a failed open, session is reset to 0 before
 * the error is raised, so the deleter later skips the close.
 */
#include "hardware/AutoFPGASessionHandler.h"

#include "QvFpga.h"
#include "errors/Exception.h"

namespace qv7391API {

namespace {
constexpr const char* kFile = "hardware/AutoFPGASessionHandler";
constexpr uint32_t kOpenAttribute = 0x80000000u;
constexpr uint32_t kCloseAttribute = 1;
}  // namespace

void AutoFPGASessionHandler::open(AutoFPGASessionHandler& handler, const char* resource,
                                  const char* bitfile) {
  const int32_t code = QvFpgaDll_Open(bitfile, nullptr, resource, kOpenAttribute, &handler.session);
  // Only negative codes are treated as failures; zero and positive codes leave the session open
  // and raise nothing.
  if (code < 0) {
    handler.session = 0;
    qverr_raise(code, "fpgaStatus", kFile, 20,
                [](qverr_JsonCursor& cursor) { cursor.addElaborationText(""); });
  }
}

std::shared_ptr<AutoFPGASessionHandler> makeFpgaSession() {
  return std::shared_ptr<AutoFPGASessionHandler>(new AutoFPGASessionHandler,
                                                 [](AutoFPGASessionHandler* record) {
                                                   // Runs when the last shared reference is released.
                                                   if (record->session != 0)
                                                     QvFpgaDll_Close(record->session, kCloseAttribute);
                                                   delete record;
                                                 });
}

}  // namespace qv7391API
