/*
 * Instantiates each node template here for every type the header's type-list macros expand,
 * matching the header's extern declarations.
 */
#include "midt/ValueNodes.h"

#include <boost/optional.hpp>

#define QV_DEFINE_INTERMEDIATE_NODE(T) template class midt::IntermediateNode<T>;
#define QV_DEFINE_REFERENCE_NODE(T) template class midt::ReferenceNode<T>;
#define QV_DEFINE_CONST_NODE(T) template class midt::ConstNode<T>;
QV_INTERMEDIATE_NODE_TYPES(QV_DEFINE_INTERMEDIATE_NODE)
QV_REFERENCE_NODE_TYPES(QV_DEFINE_REFERENCE_NODE)
QV_CONST_NODE_TYPES(QV_DEFINE_CONST_NODE)
