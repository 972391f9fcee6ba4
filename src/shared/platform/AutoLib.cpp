/*
 * Drops the owned module's reference through qvdynlib_free on destruction.
 */
#include "platform/AutoLib.h"

namespace qvdynlib {

AutoLib::~AutoLib() {
  qvdynlib_free(module_);
  module_ = nullptr;
}

}  // namespace qvdynlib
