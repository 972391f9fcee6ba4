// Explicit instantiation of the dependency attribute family; used by the two instance files.
#pragma once

#include "atat/AttributeImpl.h"
#include "midt/DependencyAttribute.h"

// Expands to explicit instantiation definitions of the four class templates and
// makeAttributeWrapper for T, matching the extern declarations in DependencyAttribute.h. Each T
// needs exactly one expansion across the program: none leaves the extern declarations unresolved
// at link time, and two define the instantiation twice.
#define QV_DEFINE_DEPENDENCY_ATTRIBUTE(T)                                                           \
  template class midt::internal::AttributeWrapper<T>;                                               \
  template class midt::AttributeNode<T>;                                                            \
  template class midt::internal::DependencyNode<T>;                                                 \
  template class midt::DependencyAttribute<T>;                                                      \
  template midt::internal::AttributeOwner<T> midt::internal::makeAttributeWrapper<T>(               \
      uint32_t, const char*, atat::AttributeRegistry&, const T&, atat::Range<T>*, atat::Getter<T>*, \
      atat::Setter<T>*);
