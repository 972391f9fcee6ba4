/*
 * Defines the dependency attribute family for the enum type list.
 */
#include "midt/DependencyAttributeInstances.h"

QV_DEPENDENCY_ENUM_TYPES(QV_DEFINE_DEPENDENCY_ATTRIBUTE)
