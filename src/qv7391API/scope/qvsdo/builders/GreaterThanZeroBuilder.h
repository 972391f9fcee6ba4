// The rule that passes a strictly positive, finite desired value on to a vertex.
#pragma once

#include "midt/Accessors.h"

namespace qvsdo {

// Writes the desired value when it is above 0 (tolerance) and finite, else fails with 0xBFFA0010.
void requireGreaterThanZero(midt::AttributeDesiredReaderAccessor<double>& desired,
                            midt::CoercedWriterAccessor<double>& output);

}  // namespace qvsdo
