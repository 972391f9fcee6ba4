// Vertices that carry a value which is not an attribute: intermediate results, slots of a record
// outside the graph, and constants. A node computes nothing; builders reach it through accessors.
#pragma once

#include <string>

#include "iattr/AccessibleInterfaces.h"
#include "midt/DependencyEnabled.h"
#include "midt/InstanceTypes.h"
#include "midt/RecruiterInterfaces.h"

namespace midt {
namespace internal {

// Both resolve hooks are empty: a node only holds a value, and it has no owner to resolve and
// nothing to finish after resolution.
class NodeBase : public DependencyEnabled {
 public:
  explicit NodeBase(std::string name) : DependencyEnabled(std::move(name)) {}
  void postResolve() override {}

 protected:
  void resolveOwner() override {}
};

}  // namespace internal

template <class T>
class IntermediateNode : public internal::NodeBase, public CoercedWriterRecruiterInterface<T> {
 public:
  // Keeps the intermediate value inside the node. Deleting the copy operations also makes the node
  // non-copyable, so the reader and writer pointers handed out stay tied to this one stored value.
  class Container : public virtual iattr::CoercedReaderAccessibleInterface<T>,
                    public virtual iattr::CoercedWriterAccessibleInterface<T> {
   public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    T getCoercedValue() const override { return value_; }
    void setCoercedValue(const T& value) override { value_ = value; }

   private:
    // Value-initialised: a scalar never read before its first write is 0, false or the 0 enumerator.
    T value_{};
  };

  explicit IntermediateNode(std::string name) : NodeBase(std::move(name)) {}
  ~IntermediateNode() override = default;

  // The node is its own vertex: accessors link to this node and read or write container_.
  DependencyEnabledInterface* getCoercedVertex() override { return this; }
  // The reader and the writer are the same object, so a value set through the writer is what the
  // next read returns.
  iattr::CoercedReaderAccessibleInterface<T>* recruitCoercedReader() override { return &container_; }
  iattr::CoercedWriterAccessibleInterface<T>* recruitCoercedWriter() override { return &container_; }

 private:
  Container container_;
};

template <class T>
class ReferenceNode : public internal::NodeBase, public CoercedWriterRecruiterInterface<T> {
 public:
  // Reads and writes go to the outside variable when they are called, so a change made outside the
  // graph shows on the next read.
  class Container : public virtual iattr::CoercedReaderAccessibleInterface<T>,
                    public virtual iattr::CoercedWriterAccessibleInterface<T> {
   public:
    explicit Container(T* variable) : variable_(variable) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    T getCoercedValue() const override { return *variable_; }
    void setCoercedValue(const T& value) override { *variable_ = value; }

   private:
    // Not owned: the node neither allocates nor frees the variable.
    T* variable_;
  };

  // The variable must outlive the node; construction neither reads nor writes it.
  ReferenceNode(T* variable, std::string name) : NodeBase(std::move(name)), container_(variable) {}
  ~ReferenceNode() override = default;

  DependencyEnabledInterface* getCoercedVertex() override { return this; }
  iattr::CoercedReaderAccessibleInterface<T>* recruitCoercedReader() override { return &container_; }
  iattr::CoercedWriterAccessibleInterface<T>* recruitCoercedWriter() override { return &container_; }

 private:
  Container container_;
};

template <class T>
class ConstNode : public internal::NodeBase, public CoercedReaderRecruiterInterface<T> {
 public:
  // Read-only: ConstNode offers no writer recruiter, so it cannot be passed where a builder asks
  // for a CoercedWriterRecruiterInterface, such as an output.
  class Container : public virtual iattr::CoercedReaderAccessibleInterface<T> {
   public:
    explicit Container(const T& value) : value_(value) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    // Every read returns a copy of the value captured at construction.
    T getCoercedValue() const override { return value_; }

   private:
    T value_;
  };

  ConstNode(const T& value, std::string name) : NodeBase(std::move(name)), container_(value) {}
  ~ConstNode() override = default;

  DependencyEnabledInterface* getCoercedVertex() override { return this; }
  iattr::CoercedReaderAccessibleInterface<T>* recruitCoercedReader() override { return &container_; }

 private:
  Container container_;
};

}  // namespace midt

// These extern declarations stop each including file from instantiating the node types itself;
// ValueNodes.cpp provides those instances.
#define QV_DECLARE_INTERMEDIATE_NODE(T) extern template class midt::IntermediateNode<T>;
#define QV_DECLARE_REFERENCE_NODE(T) extern template class midt::ReferenceNode<T>;
#define QV_DECLARE_CONST_NODE(T) extern template class midt::ConstNode<T>;
QV_INTERMEDIATE_NODE_TYPES(QV_DECLARE_INTERMEDIATE_NODE)
QV_REFERENCE_NODE_TYPES(QV_DECLARE_REFERENCE_NODE)
QV_CONST_NODE_TYPES(QV_DECLARE_CONST_NODE)
#undef QV_DECLARE_INTERMEDIATE_NODE
#undef QV_DECLARE_REFERENCE_NODE
#undef QV_DECLARE_CONST_NODE
