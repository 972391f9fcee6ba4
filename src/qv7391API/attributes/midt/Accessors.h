// The handles through which a builder reads or writes one value of the dependency tree. Building
// one links the builder's vertex to the value's vertex; destroying it removes that edge.
#pragma once

#include "errors/Json.h"
#include "midt/DependencyEnabled.h"
#include "midt/DependencyOwner.h"
#include "midt/InstanceTypes.h"
#include "midt/RecruiterInterfaces.h"

namespace midt {
namespace internal {

// Holds the one edge by which the owner depends on the vertex it reads.
class ReadAccessorDependency : public DependencyOwner {
 public:
  ReadAccessorDependency(DependencyEnabledInterface& owner, DependencyEnabledInterface& read) {
    // The owner is passed first, as the dependent side. The write accessor passes its arguments
    // the other way round.
    addEdge(owner, read);
  }
};

// Holds the one edge by which the vertex written depends on the owner.
class WriteAccessorDependency : public DependencyOwner {
 public:
  WriteAccessorDependency(DependencyEnabledInterface& owner, DependencyEnabledInterface& written) {
    addEdge(written, owner);
  }
};

}  // namespace internal

// Private inheritance ties the edge's lifetime to the accessor without exposing the
// DependencyOwner interface to the builder.
template <class T>
class CoercedReaderAccessor : private internal::ReadAccessorDependency {
 public:
  using Recruiter = CoercedReaderRecruiterInterface<T>;

  // Bases are built before members, so the edge exists before the reader is recruited.
  // getCoercedVertex must not return null, because the result is dereferenced.
  CoercedReaderAccessor(DependencyEnabledInterface& owner, Recruiter& recruiter)
      : ReadAccessorDependency(owner, *recruiter.getCoercedVertex()),
        source_(recruiter.recruitCoercedReader()) {}
  ~CoercedReaderAccessor() override = default;

  // Reads through on every call; the accessor caches no value.
  virtual T getCoerced() const { return source_->getCoercedValue(); }

 private:
  // A raw, unowned pointer, so the object it points to must outlive the accessor.
  iattr::CoercedReaderAccessibleInterface<T>* source_;
};

template <class T>
class CoercedWriterAccessor : private internal::WriteAccessorDependency {
 public:
  using Recruiter = CoercedWriterRecruiterInterface<T>;

  // Here the written coerced vertex depends on the owner, which is the reverse of the reader's
  // edge.
  CoercedWriterAccessor(DependencyEnabledInterface& owner, Recruiter& recruiter)
      : WriteAccessorDependency(owner, *recruiter.getCoercedVertex()),
        target_(recruiter.recruitCoercedWriter()) {}
  ~CoercedWriterAccessor() override = default;

  virtual void setCoerced(const T& value) { target_->setCoercedValue(value); }

 private:
  iattr::CoercedWriterAccessibleInterface<T>* target_;
};

// Carries only the attribute's identity and adds no dependency edge. Copying is disabled.
template <class T>
class AttributeErrorInfoAccessor {
 public:
  explicit AttributeErrorInfoAccessor(iattr::AttributeInterface<T>* attribute) : access_(attribute) {}
  AttributeErrorInfoAccessor(const AttributeErrorInfoAccessor&) = delete;
  AttributeErrorInfoAccessor& operator=(const AttributeErrorInfoAccessor&) = delete;
  virtual ~AttributeErrorInfoAccessor() = default;

  // The attribute itself: its default value and its identity for error reports.
  virtual iattr::AttributeInterface<T>* attribute() const {
    // A null access pointer yields null rather than failing, and addAccessorAttributeUsage then
    // adds no usage entry.
    return access_ != nullptr ? access_->getAttribute() : nullptr;
  }

 private:
  // Unowned and possibly null; attribute() checks for null before use.
  iattr::AttributeAccessibleInterface<T>* access_;
};

template <class T>
class AttributeDesiredReaderAccessor : public AttributeErrorInfoAccessor<T>,
                                       private internal::ReadAccessorDependency {
 public:
  using Recruiter = DesiredReaderAttributeRecruiterInterface<T>;

  // Construction follows base order: the error info first, then the read edge to the desired
  // vertex, then the recruited source.
  AttributeDesiredReaderAccessor(DependencyEnabledInterface& owner, Recruiter& recruiter)
      : AttributeErrorInfoAccessor<T>(recruiter.recruitErrorInfo()),
        ReadAccessorDependency(owner, *recruiter.getDesiredVertex()),
        source_(recruiter.recruitDesiredReader()) {}
  ~AttributeDesiredReaderAccessor() override = default;

  virtual T getDesired() const { return source_->getDesiredValue(); }

 private:
  iattr::DesiredReaderAccessibleInterface<T>* source_;
};

// Like the desired reader, but the edge goes to the coerced vertex, so the owner depends on the
// attribute's coerced value.
template <class T>
class AttributeCoercedReaderAccessor : public AttributeErrorInfoAccessor<T>,
                                       private internal::ReadAccessorDependency {
 public:
  using Recruiter = CoercedReaderAttributeRecruiterInterface<T>;

  AttributeCoercedReaderAccessor(DependencyEnabledInterface& owner, Recruiter& recruiter)
      : AttributeErrorInfoAccessor<T>(recruiter.recruitErrorInfo()),
        ReadAccessorDependency(owner, *recruiter.getCoercedVertex()),
        source_(recruiter.recruitCoercedReader()) {}
  ~AttributeCoercedReaderAccessor() override = default;

  virtual T getCoerced() const { return source_->getCoercedValue(); }

 private:
  iattr::CoercedReaderAccessibleInterface<T>* source_;
};

// The accessor of the builder that coerces an attribute: the builder reads the desired value
// and writes the coerced one. Teardown runs the bases in reverse: the read edge goes first.
template <class T>
class AttributeCoercedWriterAccessor : public AttributeErrorInfoAccessor<T>,
                                       private internal::WriteAccessorDependency,
                                       private internal::ReadAccessorDependency {
 public:
  using Recruiter = CoercedWriterAttributeRecruiterInterface<T>;

  // Construction follows base order: the error info, then the write edge to the coerced vertex,
  // then the read edge from the desired vertex, and finally the three recruited pointers. Both
  // vertex getters must return non-null.
  AttributeCoercedWriterAccessor(DependencyEnabledInterface& owner, Recruiter& recruiter)
      : AttributeErrorInfoAccessor<T>(recruiter.recruitErrorInfo()),
        WriteAccessorDependency(owner, *recruiter.getCoercedVertex()),
        ReadAccessorDependency(owner, *recruiter.getDesiredVertex()),
        target_(recruiter.recruitCoercedWriter()),
        coercedSource_(recruiter.recruitCoercedReader()),
        desiredSource_(recruiter.recruitDesiredReader()) {}
  ~AttributeCoercedWriterAccessor() override = default;

  virtual void setCoerced(const T& value) { target_->setCoercedValue(value); }
  virtual T getCoerced() const { return coercedSource_->getCoercedValue(); }
  // getDesired reads the input that the builder coerces. setCoerced stores the output in the
  // vertex named by this accessor's write edge.
  virtual T getDesired() const { return desiredSource_->getDesiredValue(); }

 private:
  iattr::CoercedWriterAccessibleInterface<T>* target_;
  iattr::CoercedReaderAccessibleInterface<T>* coercedSource_;
  iattr::DesiredReaderAccessibleInterface<T>* desiredSource_;
};

}  // namespace midt

// The attribute usage pair of the attribute an accessor names.
template <class T>
qverr_JsonCursor& qverr_JsonCursor::addAccessorAttributeUsage(
    const midt::AttributeErrorInfoAccessor<T>& accessor) {
  // An accessor without an attribute adds nothing, but the cursor is still returned for chaining.
  if (iattr::AttributeInterface<T>* attribute = accessor.attribute()) {
    addAttributeUsage(attribute->getId(), attribute->getChannelName());
  }
  return *this;
}

// The extern declarations stop each including file from instantiating these classes. Matching
// explicit instantiations must therefore exist in one translation unit for each listed type.
#define QV_DECLARE_ACCESSOR(Class, T) extern template class midt::Class<T>;
#define QV_DECLARE_COERCED_READER(T) QV_DECLARE_ACCESSOR(CoercedReaderAccessor, T)
#define QV_DECLARE_COERCED_WRITER(T) QV_DECLARE_ACCESSOR(CoercedWriterAccessor, T)
#define QV_DECLARE_ERROR_INFO(T) QV_DECLARE_ACCESSOR(AttributeErrorInfoAccessor, T)
#define QV_DECLARE_DESIRED_READER(T) QV_DECLARE_ACCESSOR(AttributeDesiredReaderAccessor, T)
#define QV_DECLARE_ATTRIBUTE_COERCED_READER(T) QV_DECLARE_ACCESSOR(AttributeCoercedReaderAccessor, T)
#define QV_DECLARE_ATTRIBUTE_COERCED_WRITER(T) QV_DECLARE_ACCESSOR(AttributeCoercedWriterAccessor, T)
QV_COERCED_READER_TYPES(QV_DECLARE_COERCED_READER)
QV_COERCED_WRITER_TYPES(QV_DECLARE_COERCED_WRITER)
QV_ATTRIBUTE_ERROR_INFO_TYPES(QV_DECLARE_ERROR_INFO)
QV_ATTRIBUTE_DESIRED_READER_TYPES(QV_DECLARE_DESIRED_READER)
QV_ATTRIBUTE_COERCED_READER_TYPES(QV_DECLARE_ATTRIBUTE_COERCED_READER)
QV_ATTRIBUTE_COERCED_WRITER_TYPES(QV_DECLARE_ATTRIBUTE_COERCED_WRITER)
#undef QV_DECLARE_COERCED_READER
#undef QV_DECLARE_COERCED_WRITER
#undef QV_DECLARE_ERROR_INFO
#undef QV_DECLARE_DESIRED_READER
#undef QV_DECLARE_ATTRIBUTE_COERCED_READER
#undef QV_DECLARE_ATTRIBUTE_COERCED_WRITER
#undef QV_DECLARE_ACCESSOR
