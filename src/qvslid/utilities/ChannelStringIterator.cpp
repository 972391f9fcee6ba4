/*
 * Yields the table's name at the current position, or reports an assertion and yields an empty
 * string without a table.
 */
#include "qvslid/utilities/ChannelStringIterator.h"

#include "platform/Trace.h"
#include "qvxlator/LocalRegistry.h"

namespace qvslid {

const char* ChannelStringIterator::operator*() const {
  if (table_ == nullptr) {
    qvapal_reportAssertion(qvmxl_kComponent, "ChannelStringIterator", 137, "ASSERT(_capInfo != NULL)");
    return "";
  }
  return table_->nameAt(*position_);
}

}  // namespace qvslid
