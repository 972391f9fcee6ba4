// How an accessor asks a value holder (attribute or value node) for the vertex to link to and
// the value interface to use. Every base relation among these interfaces is virtual.
#pragma once

#include "iattr/AttributeInterface.h"

namespace midt {

// Only pointers to this type appear here, so a declaration is enough.
class DependencyEnabledInterface;

// Gives the vertex that an accessor of a coerced value links to. The value interface itself comes
// from the templates below, which all derive from this one or its desired counterpart.
class CoercedDependencyRecruiterInterface {
 public:
  virtual DependencyEnabledInterface* getCoercedVertex() = 0;
  virtual ~CoercedDependencyRecruiterInterface() = default;
};

class DesiredDependencyRecruiterInterface {
 public:
  virtual DependencyEnabledInterface* getDesiredVertex() = 0;
  virtual ~DesiredDependencyRecruiterInterface() = default;
};

template <class T>
class CoercedReaderRecruiterInterface : public virtual CoercedDependencyRecruiterInterface {
 public:
  virtual iattr::CoercedReaderAccessibleInterface<T>* recruitCoercedReader() = 0;
};

// Deriving from the reader recruiter means any holder that hands out a coerced writer also hands
// out a coerced reader and the coerced vertex.
template <class T>
class CoercedWriterRecruiterInterface : public virtual CoercedReaderRecruiterInterface<T> {
 public:
  virtual iattr::CoercedWriterAccessibleInterface<T>* recruitCoercedWriter() = 0;
};

template <class T>
class DesiredReaderRecruiterInterface : public virtual DesiredDependencyRecruiterInterface {
 public:
  virtual iattr::DesiredReaderAccessibleInterface<T>* recruitDesiredReader() = 0;
};

// Unlike the coerced pair, this does not derive from the desired reader recruiter, so a desired
// writer recruiter need not offer a reader.
template <class T>
class DesiredWriterRecruiterInterface : public virtual DesiredDependencyRecruiterInterface {
 public:
  virtual iattr::DesiredWriterAccessibleInterface<T>* recruitDesiredWriter() = 0;
};

// Never deleted through: it has no destructor slot of its own.
template <class T>
class ErrorInfoAttributeRecruiterInterface {
 public:
  // Unlike the other recruiters, this returns the whole attribute interface rather than a value
  // interface for one side.
  virtual iattr::AttributeInterface<T>* recruitErrorInfo() = 0;

 protected:
  ~ErrorInfoAttributeRecruiterInterface() = default;
};

// An attribute that lets builders read its desired value also hands out its attribute interface.
template <class T>
class DesiredReaderAttributeRecruiterInterface : public virtual ErrorInfoAttributeRecruiterInterface<T>,
                                                 public virtual DesiredReaderRecruiterInterface<T> {};

template <class T>
class DesiredWriterAttributeRecruiterInterface : public virtual ErrorInfoAttributeRecruiterInterface<T>,
                                                 public virtual DesiredWriterRecruiterInterface<T> {};

// The paths through DesiredReaderAttributeRecruiterInterface and the direct ErrorInfo base meet in
// one shared base, so recruitErrorInfo has a single final overrider.
template <class T>
class CoercedReaderAttributeRecruiterInterface : public virtual ErrorInfoAttributeRecruiterInterface<T>,
                                                 public virtual CoercedReaderRecruiterInterface<T>,
                                                 public virtual DesiredReaderAttributeRecruiterInterface<T> {
};

// The writer form writes only the coerced value; the desired side stays read-only.
template <class T>
class CoercedWriterAttributeRecruiterInterface : public virtual ErrorInfoAttributeRecruiterInterface<T>,
                                                 public virtual CoercedWriterRecruiterInterface<T>,
                                                 public virtual DesiredReaderAttributeRecruiterInterface<T> {
};

}  // namespace midt
