/*
 * Instantiates Attribute for every scope enumeration in QV_SCOPE_ENUM_VALUE_TYPES.
 */
#include "atat/AttributeImpl.h"

namespace atat {

#define QV_DEFINE_ATTRIBUTE(T) template class Attribute<T>;
QV_SCOPE_ENUM_VALUE_TYPES(QV_DEFINE_ATTRIBUTE)
#undef QV_DEFINE_ATTRIBUTE

}  // namespace atat
