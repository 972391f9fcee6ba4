/*
 * Explicitly instantiates VectorChoiceBuilder for each type in QV_VECTOR_CHOICE_TYPES, the same
 * list the header expands into extern declarations.
 */
#include "dsi/builders/VectorChoiceBuilder.h"

namespace dsi {

#define QV_DEFINE_VECTOR_CHOICE(T) template class VectorChoiceBuilder<T>;
QV_VECTOR_CHOICE_TYPES(QV_DEFINE_VECTOR_CHOICE)
#undef QV_DEFINE_VECTOR_CHOICE

}  // namespace dsi
