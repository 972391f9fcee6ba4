// Arbitrary bytes as factory, external and self calibration archives: a malformed archive may only
// fail as an archive error or a revision-gate status, never crash, hang or ask for a huge allocation.
#include <boost/archive/archive_exception.hpp>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "errors/Exception.h"
#include "qvMoonriseCalData/ExternalCal/ExternalCalData.h"
#include "qvMoonriseCalData/FactoryCal/FactoryCalData.h"
#include "qvMoonriseCalData/SelfCal/SelfCalData.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace {

template <class Part>
void read(std::span<const uint8_t> bytes) {
  try {
    Part part;
    calbs::portable_binary_iarchive archive(bytes);
    archive >> part;
  } catch (const boost::archive::archive_exception&) {
  } catch (const qverr::Exception& e) {
    const uint32_t code = static_cast<uint32_t>(e.code());
    if (code < 0xBFFA9028 || code > 0xBFFA902D) std::abort();
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  read<qvMoonriseCalData::FactoryCalData>(bytes);
  read<qvMoonriseCalData::ExternalCalData>(bytes);
  read<qvMoonriseCalData::SelfCalData>(bytes);
  return 0;
}
