/*
 * Gives the abstract bitfile lookup its out-of-line virtual destructor.
 */
#include "qvisl/BitfileInterface.h"

namespace qvisl {

BitfileInterface::~BitfileInterface() = default;

}  // namespace qvisl
