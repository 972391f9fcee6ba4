// The kinds of the session's attributes. Each fixes the value type, the three policies and whether
// the attribute has a Desired and a Coerced vertex in the expert's graph; the dependency kinds add
// nothing to midt::DependencyAttribute but the policies they pass on.
#pragma once

#include <cstdint>
#include <string>

#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "atat/NotSettable.h"
#include "midt/DependencyAttribute.h"
#include "qvsdo/AccessorSet.h"
#include "qvsdo/session/MappedPolicyPair.h"

namespace qvsdo {

// Built once per group and handed to each kind constructor; the kinds keep no pointer to it.
template <class Policies>
struct BasicAttributeContext {
  atat::AttributeRegistry* registry;
  Policies* policies;
  const char* channel;  // null for device-wide attributes
};
using AttributeContext = BasicAttributeContext<AccessorSet>;
using MappedAttributeContext = BasicAttributeContext<MappedPolicyPair>;

// Set by the user; a set sends the session back to Unverified. Every value passes, a NaN included.
template <class T>
class StandardAttribute : public midt::DependencyAttribute<T> {
 public:
  StandardAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue);
};

// Produced by builders only; public sets are refused, resets leave the session state alone.
template <class T>
class ReadOnlyAttribute : public midt::DependencyAttribute<T> {
 public:
  ReadOnlyAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue);
};

// A fetch parameter: written at any time without touching the session state.
template <class T>
class FetchAttribute : public midt::DependencyAttribute<T> {
 public:
  FetchAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue);
};

// A fetch parameter whose public read runs the session's fetch-verify pass first.
template <class T>
class FetchVerifyAttribute : public midt::DependencyAttribute<T> {
 public:
  FetchVerifyAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue);
};

// Settable, but every public read takes its value from the group's getter.
template <class T>
class ReadOnTheFlyAttribute : public midt::DependencyAttribute<T> {
 public:
  // The getter belongs to the group and outlives the attribute.
  ReadOnTheFlyAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue,
                        atat::Getter<T>& getter);
};

// The start trigger source: a standard string whose sets also write the start-trigger type.
class MappedAttribute : public midt::DependencyAttribute<std::string> {
 public:
  MappedAttribute(const MappedAttributeContext& context, uint32_t id, const std::string& defaultValue);
};

// A fixed, readable, never writable value without vertices.
template <class T>
class ConstantAttribute {
 public:
  ConstantAttribute(uint32_t id, atat::AttributeRegistry& registry, const T& value);
  ConstantAttribute(const ConstantAttribute&) = delete;
  ConstantAttribute& operator=(const ConstantAttribute&) = delete;
  // Withdraws the entry, so that the registry never points at a destroyed attribute.
  ~ConstantAttribute();

 private:
  atat::NotSettable<T> setter_;
  atat::Attribute<T> attribute_;
  atat::AttributeRegistry* registry_;
};

#define QV_READ_ONLY_ATTRIBUTE_TYPES(X) \
  X(bool)                               \
  X(int32_t)                            \
  X(uint32_t)                           \
  X(int64_t)                            \
  X(uint64_t)                           \
  X(double)                             \
  X(std::string)                        \
  X(qvsdo::SampleMode)                  \
  X(qvajel_TriggerType)

#define QV_FETCH_ATTRIBUTE_TYPES(X) \
  X(bool)                           \
  X(int64_t)                        \
  X(qvsdo::FetchDataType)           \
  X(qvsdo::FetchRecordMode)         \
  X(qvsdo::FetchRelativeTo)

#define QV_CONSTANT_ATTRIBUTE_TYPES(X) \
  X(bool)                              \
  X(int32_t)                           \
  X(uint32_t)                          \
  X(uint64_t)                          \
  X(double)                            \
  X(std::string)

#define QV_DECLARE_STANDARD_ATTRIBUTE(T) extern template class StandardAttribute<T>;
#define QV_DECLARE_READ_ONLY_ATTRIBUTE(T) extern template class ReadOnlyAttribute<T>;
#define QV_DECLARE_FETCH_ATTRIBUTE(T) extern template class FetchAttribute<T>;
#define QV_DECLARE_CONSTANT_ATTRIBUTE(T) extern template class ConstantAttribute<T>;
QV_ACTUALLY_NULL_RANGE_TYPES(QV_DECLARE_STANDARD_ATTRIBUTE)
QV_READ_ONLY_ATTRIBUTE_TYPES(QV_DECLARE_READ_ONLY_ATTRIBUTE)
QV_FETCH_ATTRIBUTE_TYPES(QV_DECLARE_FETCH_ATTRIBUTE)
QV_CONSTANT_ATTRIBUTE_TYPES(QV_DECLARE_CONSTANT_ATTRIBUTE)
#undef QV_DECLARE_STANDARD_ATTRIBUTE
#undef QV_DECLARE_READ_ONLY_ATTRIBUTE
#undef QV_DECLARE_FETCH_ATTRIBUTE
#undef QV_DECLARE_CONSTANT_ATTRIBUTE
extern template class FetchVerifyAttribute<int32_t>;
extern template class FetchVerifyAttribute<int64_t>;
extern template class ReadOnTheFlyAttribute<double>;

}  // namespace qvsdo
