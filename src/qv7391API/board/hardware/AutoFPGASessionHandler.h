// The open FPGA session of a real board, shared by the factory and the board.
#pragma once

#include <cstdint>
#include <memory>

namespace qv7391API {

struct AutoFPGASessionHandler {
  uint32_t session = 0;  // 0 while no session is open

  // Opens `bitfile` on the device `resource` into `handler.session`; throws on failure.
  static void open(AutoFPGASessionHandler& handler, const char* resource, const char* bitfile);
};

// A record with session 0 whose last reference closes an open session (close attribute 1).
std::shared_ptr<AutoFPGASessionHandler> makeFpgaSession();

}  // namespace qv7391API
