/*
 * Allocates an IviWrapper for a session handle; the caller owns it and deletes it.
 */
#include "zqivi/IviWrapperFactory.h"

#include "zqivi/IviWrapper.h"

namespace zqivi {

IviWrapperInterface* IviWrapperFactory::create(ViSession vi) { return new IviWrapper(vi); }

}  // namespace zqivi
