/*
 * Dereferences to the table's name at the position under the iterator, reporting an assertion and
 * answering empty text when no table is set.
 */
#include "qvslid/grammar/ChannelStringIterator.h"

#include "errors/Exception.h"
#include "platform/Trace.h"

namespace qvslid {

const char* ChannelStringIterator::operator*() const {
  if (table_ == nullptr) {
    qvapal_reportAssertion(qverr_libraryComponent(), "ChannelStringIterator", 137, "ASSERT(_capInfo != NULL)");
    return "";
  }
  return table_->nameAt(*position_);
}

}  // namespace qvslid
