/*
 * Rewrites the PFI 1 to 7 terminal names to their AUX 0 names and returns every other name
 * unchanged.
 */
#include "expert/AuxPfiTerminalName.h"

#include <string_view>

namespace qv7391API {

std::string auxPfiTerminalName(const std::string& name) {
  constexpr std::string_view kPfi = "VAL_PFI_";
  const std::string_view view(name);
  // The size test rejects "VAL_PFI_10" and a bare "VAL_PFI_"; the digit test leaves "VAL_PFI_0"
  // alone.
  if (view.size() == kPfi.size() + 1 && view.starts_with(kPfi) && view.back() >= '1' && view.back() <= '7') {
    return "VAL_AUX_0_PFI_" + name.substr(kPfi.size());
  }
  return name;
}

}  // namespace qv7391API
