// One route of a route setting and how far it got. Releasing it destroys the route in the
// routing library; a failure of that is ignored, so releasing never fails.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "atat/CaseInsensitiveLess.h"

namespace rocout {

class RoCoSessionInterface;

class ProgrammedRoute {
 public:
  enum Stage : uint32_t { kNone = 0, kCalculated = 1, kReserved = 2, kProgrammed = 3 };

  explicit ProgrammedRoute(RoCoSessionInterface& session) : session_(session) {}
  ProgrammedRoute(const ProgrammedRoute&) = delete;
  ProgrammedRoute& operator=(const ProgrammedRoute&) = delete;
  ~ProgrammedRoute() { release(); }

  // Calculates, reserves and programs the route; a failure leaves the stage it reached.
  void make(const std::string& source, const std::string& destination);
  void release() noexcept;

  uint32_t stage() const { return stage_; }
  uint32_t number() const { return number_; }

 private:
  RoCoSessionInterface& session_;
  uint32_t stage_ = kNone;
  uint32_t number_ = 0;
};

// Qualified destination name to its route; removing an entry releases its route.
using RouteTable = std::map<std::string, std::unique_ptr<ProgrammedRoute>, atat::CaseInsensitiveLess>;

}  // namespace rocout
