/*
 * Defines the dependency attribute family for the public value types.
 */
#include "midt/DependencyAttributeInstances.h"

QV_PUBLIC_VALUE_TYPES(QV_DEFINE_DEPENDENCY_ATTRIBUTE)
