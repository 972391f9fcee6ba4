/*
 * Instantiates each listed adapter once, matching the header's extern declarations.
 */
#include "qvsdo/builders/BuilderAdapter.h"

#define QV_DEFINE_BUILDER_ADAPTER(Kind, Accessors) \
  template class qvsdo::internal::BuilderAdapterN<QV_UNPARENTHESIZE Accessors>;
QV_BUILDER_ADAPTER_INSTANCES(QV_DEFINE_BUILDER_ADAPTER)
