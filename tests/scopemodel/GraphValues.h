// Reading and setting the values of a test graph's vertices from outside any walk.
#pragma once

#include "midt/DependencyAttribute.h"
#include "midt/RecruiterInterfaces.h"

namespace scopetest {

template <class T>
T valueOf(midt::CoercedReaderRecruiterInterface<T>& vertex) {
  return vertex.recruitCoercedReader()->getCoercedValue();
}

template <class T>
void setValue(midt::CoercedWriterRecruiterInterface<T>& vertex, const T& value) {
  vertex.recruitCoercedWriter()->setCoercedValue(value);
}

// Sets a vertex as a verify-walk builder would, so that its readers resolve again.
template <class T, class Vertex>
void change(Vertex& vertex, const T& value) {
  setValue<T>(vertex, value);
  vertex.getDependency()->markResolveRequired();
}

template <class T>
void setDesired(midt::DependencyAttribute<T>& attribute, const T& value) {
  attribute.recruitErrorInfo()->setDesiredValue(value);
}

}  // namespace scopetest
