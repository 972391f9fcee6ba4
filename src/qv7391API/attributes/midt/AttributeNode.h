// The graph half of a dependency attribute: its two vertices and the recruiter interfaces.
#pragma once

#include "midt/AttributeNodeBase.h"
#include "midt/RecruiterInterfaces.h"

namespace midt {

// T is the attribute's value type. Every recruiter below returns the same attribute_ pointer, seen
// through the interface the caller asks for. The base receives that same object as the dirty flag
// source for its Desired vertex.
template <class T>
class AttributeNode : public AttributeNodeBase,
                      public CoercedReaderAttributeRecruiterInterface<T>,
                      public CoercedWriterAttributeRecruiterInterface<T>,
                      public DesiredWriterAttributeRecruiterInterface<T> {
 public:
  // A null attribute answers every value recruiter with null.
  AttributeNode(iattr::AttributeInterface<T>* attribute, const AttributeLocator& key)
      : AttributeNodeBase(attribute, key), attribute_(attribute) {}
  ~AttributeNode() override = default;

  // A clean attribute leaves the vertex's flag as it is. A dirty one marks the Desired vertex,
  // which stops at once if it is already marked, so refreshing again while the attribute stays
  // dirty costs nothing.
  void refreshResolveRequired() override {
    if (attribute_ != nullptr && static_cast<iattr::DirtyableInterface*>(attribute_)->isDirty())
      desiredDependency().markResolveRequired();
  }

  // Error info and values come from one attribute object, so this is null exactly when the value
  // recruiters are.
  iattr::AttributeInterface<T>* recruitErrorInfo() override { return attribute_; }
  // Both vertices are members of the base, so these pointers stay valid as long as this node does.
  DependencyEnabledInterface* getCoercedVertex() override { return &coercedDependency(); }
  DependencyEnabledInterface* getDesiredVertex() override { return &desiredDependency(); }
  iattr::CoercedReaderAccessibleInterface<T>* recruitCoercedReader() override { return attribute_; }
  iattr::CoercedWriterAccessibleInterface<T>* recruitCoercedWriter() override { return attribute_; }
  iattr::DesiredReaderAccessibleInterface<T>* recruitDesiredReader() override { return attribute_; }
  iattr::DesiredWriterAccessibleInterface<T>* recruitDesiredWriter() override { return attribute_; }

 private:
  // Not deleted here: the destructor is defaulted.
  iattr::AttributeInterface<T>* attribute_;
};

}  // namespace midt
