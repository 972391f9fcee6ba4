// Writes one fixed value each time it runs.
#pragma once

#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvsdo {

template <class T>
class ConstBuilder : public midt::BuilderBase {
 public:
  // value is copied into value_ here, so later changes to the caller's object never reach the
  // output.
  ConstBuilder(midt::internal::DependencyInterface* parent, const T& value,
               midt::CoercedWriterRecruiterInterface<T>& output)
      : BuilderBase(parent, "ConstBuilder"), value_(value), output_(*this, output) {}
  ~ConstBuilder() override = default;

  // Reads no accessor, so the written value depends on nothing but the value_ fixed at
  // construction.
  void execute() override { output_.setCoerced(value_); }

 private:
  T value_;
  midt::CoercedWriterAccessor<T> output_;
};

// These extern declarations stop every includer from instantiating the listed types; any other T
// is still instantiated implicitly wherever it is used.
extern template class ConstBuilder<int32_t>;
extern template class ConstBuilder<uint32_t>;
extern template class ConstBuilder<double>;
extern template class ConstBuilder<Interval>;
extern template class ConstBuilder<std::vector<double>>;
extern template class ConstBuilder<std::vector<ClockingTerminal>>;
extern template class ConstBuilder<std::vector<TriggerCoupling>>;

}  // namespace qvsdo
