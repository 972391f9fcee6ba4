// Small builders for tests of the dependency tree: a coercer that turns an attribute's desired
// value into its coerced value, and readers that record what they saw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvtest {

// Coerces an attribute: coerced = rule(desired); counts its runs.
template <class T>
class TestCoercer : public midt::BuilderBase {
 public:
  TestCoercer(
      midt::internal::DependencyInterface* parent,
      midt::CoercedWriterAttributeRecruiterInterface<T>& attribute,
      std::function<T(const T&)> rule = [](const T& v) { return v; })
      : BuilderBase(parent, "Test Coercer"), accessor(*this, attribute), rule_(std::move(rule)) {}

  void execute() override {
    ++runs;
    accessor.setCoerced(rule_(accessor.getDesired()));
  }

  midt::AttributeCoercedWriterAccessor<T> accessor;
  int runs = 0;

 private:
  std::function<T(const T&)> rule_;
};

// Reads a coerced value (of a node or an attribute) at every run.
template <class T>
class TestReader : public midt::BuilderBase {
 public:
  TestReader(midt::internal::DependencyInterface* parent, midt::CoercedReaderRecruiterInterface<T>& source)
      : BuilderBase(parent, "Test Reader"), accessor(*this, source) {}

  void execute() override { seen.push_back(accessor.getCoerced()); }

  midt::CoercedReaderAccessor<T> accessor;
  std::vector<T> seen;
};

// Writes a fixed sequence of values, one per run, into a coerced value.
template <class T>
class TestWriter : public midt::BuilderBase {
 public:
  TestWriter(midt::internal::DependencyInterface* parent, midt::CoercedWriterRecruiterInterface<T>& target,
             T value)
      : BuilderBase(parent, "Test Writer"), accessor(*this, target), value(std::move(value)) {}

  void execute() override { accessor.setCoerced(value); }

  midt::CoercedWriterAccessor<T> accessor;
  T value;
};

}  // namespace qvtest
