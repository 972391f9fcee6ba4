// Requires an attribute's desired value to be one of a list of allowed values and passes the
// desired value itself on; an empty list allows anything.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "dsi/builders/ContainsWithinTolerance.h"
#include "dsi/builders/InvalidValue.h"
#include "dsi/builders/ListContains.h"
#include "errors/Exception.h"
#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "midt/builders/ValueUsage.h"

namespace dsi {

// Reads the allowed list and the attribute's desired value, then writes the desired value itself
// to the output. It does not write the matching list entry, so a text accepted without regard to
// case keeps the spelling the user gave: "dc" against {"DC"} outputs "dc".
template <class T>
class VectorChoiceBuilder : public midt::BuilderBase {
 public:
  VectorChoiceBuilder(midt::internal::DependencyInterface* parent,
                      midt::DesiredReaderAttributeRecruiterInterface<T>& attribute,
                      midt::CoercedReaderRecruiterInterface<std::vector<T>>& allowed,
                      midt::CoercedWriterRecruiterInterface<T>& output)
      : BuilderBase(parent, "VectorChoiceBuilder"),
        desired_(*this, attribute),
        allowed_(*this, allowed),
        output_(*this, output) {}
  ~VectorChoiceBuilder() override = default;

  void execute() override {
    const std::vector<T> allowed = allowed_.getCoerced();
    // An empty list skips the check, so any desired value, a NaN included, passes through
    // unchanged.
    if (allowed.empty()) {
      output_.setCoerced(desired_.getDesired());
      return;
    }
    const T desired = desired_.getDesired();
    // raise never returns, so setCoerced below is reached only on a match.
    if (!contains(allowed, desired)) raise(allowed);
    output_.setCoerced(desired);
  }

 private:
  // The comparison is chosen at compile time: double by tolerance, std::string without regard to
  // case, and every other type, such as the listed enumerations, by operator==.
  static bool contains(const std::vector<T>& allowed, const T& value) {
    if constexpr (std::is_same_v<T, double>) {
      return containsWithinTolerance(allowed, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return containsNoCase(allowed, value);
    } else {
      return containsValue(allowed, value);
    }
  }

  [[noreturn]] void raise(const std::vector<T>& allowed) {
    iattr::AttributeInterface<T>& attribute = *desired_.attribute();
    const int32_t line = std::is_enum_v<T> ? 53 : 60;
    raiseInvalidValue("dsi/builders/VectorChoiceBuilder", line, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(desired_);
      // The invalid value is read back from the attribute interface and written with the
      // attribute's id, so its usage matches the type-aware form used for the valid-value list.
      midt::internal::addValueUsage(cursor, "kUsageTypeInvalidValue", attribute.getId(),
                                    attribute.getDesiredValue());
      midt::internal::addValueListUsage(cursor, "kUsageTypeValidValues", attribute.getId(), allowed);
    });
  }

  midt::AttributeDesiredReaderAccessor<T> desired_;
  midt::CoercedReaderAccessor<std::vector<T>> allowed_;
  midt::CoercedWriterAccessor<T> output_;
};

// Both the extern declarations below and the explicit instantiations in the .cpp file expand this
// list, so a type added here is declared and defined at once. The type must work with the contains
// branch chosen for it.
#define QV_VECTOR_CHOICE_TYPES(X) \
  X(double)                       \
  X(std::string)                  \
  X(qvsdo::VerticalCoupling)      \
  X(qvsdo::TriggerType)           \
  X(qvsdo::TriggerCoupling)       \
  X(qvsdo::TriggerModifier)       \
  X(qvsdo::CalSignal)             \
  X(qvsdo::AcquisitionType)       \
  X(qvsdo::FetchRelativeTo)       \
  X(qvsdo::FetchDataType)

#define QV_DECLARE_VECTOR_CHOICE(T) extern template class VectorChoiceBuilder<T>;
QV_VECTOR_CHOICE_TYPES(QV_DECLARE_VECTOR_CHOICE)
#undef QV_DECLARE_VECTOR_CHOICE

}  // namespace dsi
