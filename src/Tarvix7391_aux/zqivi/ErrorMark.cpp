/*
 * An error counts as held when the primary error cannot be read or is negative.
 */
#include "zqivi/ErrorMark.h"

#include "zqivi/IviWrapperInterface.h"

namespace zqivi {

ErrorMark::ErrorMark(IviWrapperInterface& wrapper) {
  ViInt32 primary = 0;
  heldError_ =
      wrapper.getAttributeViInt32(nullptr, qvivi::kAttrPrimaryError, 0, &primary, 1) < 0 || primary < 0;
}

}  // namespace zqivi
