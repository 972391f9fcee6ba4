// Builders that run a stored function object on one or two input values and, for the function
// kinds, write its result. Every read comes before the call; the write comes after it.
#pragma once

#include <boost/function.hpp>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace midt {

// Reads one coerced input and passes it to the function. Nothing is written, so any effect comes
// from the function itself.
template <class T>
class UnaryActionBuilder : public BuilderBase {
 public:
  // input_ is built with this builder and the input's recruiter. If function is empty, calling it
  // in execute throws boost::bad_function_call.
  UnaryActionBuilder(internal::DependencyInterface* parent, boost::function<void(T)> function,
                     CoercedReaderRecruiterInterface<T>& input)
      : BuilderBase(parent, "Unary Action Builder"), function_(std::move(function)), input_(*this, input) {}
  ~UnaryActionBuilder() override = default;

  void execute() override {
    const T value = input_.getCoerced();
    function_(value);
  }

 private:
  boost::function<void(T)> function_;
  CoercedReaderAccessor<T> input_;
};

// Reads two coerced inputs and calls the function with both. It writes nothing.
template <class A, class B>
class BinaryActionBuilder : public BuilderBase {
 public:
  BinaryActionBuilder(internal::DependencyInterface* parent, boost::function<void(A, B)> function,
                      CoercedReaderRecruiterInterface<A>& first, CoercedReaderRecruiterInterface<B>& second)
      : BuilderBase(parent, "Binary Action Builder"),
        function_(std::move(function)),
        first_(*this, first),
        second_(*this, second) {}
  ~BinaryActionBuilder() override = default;

  void execute() override {
    // The second input is read before the first, but the function still receives them as (first,
    // second).
    const B second = second_.getCoerced();
    const A first = first_.getCoerced();
    function_(first, second);
  }

 private:
  boost::function<void(A, B)> function_;
  CoercedReaderAccessor<A> first_;
  CoercedReaderAccessor<B> second_;
};

// Maps one coerced input to one coerced output through the function.
template <class A, class V>
class UnaryFunctionBuilder : public BuilderBase {
 public:
  // The output must offer a writer, so a ConstNode, which offers only a reader, cannot be given as
  // output.
  UnaryFunctionBuilder(internal::DependencyInterface* parent, boost::function<V(A)> function,
                       CoercedReaderRecruiterInterface<A>& input, CoercedWriterRecruiterInterface<V>& output)
      : BuilderBase(parent, "Unary Function Builder"),
        function_(std::move(function)),
        input_(*this, input),
        output_(*this, output) {}
  ~UnaryFunctionBuilder() override = default;

  void execute() override {
    const A value = input_.getCoerced();
    // If the function throws, setCoerced is never reached and the output keeps its previous value.
    const V result = function_(value);
    output_.setCoerced(result);
  }

 private:
  boost::function<V(A)> function_;
  CoercedReaderAccessor<A> input_;
  CoercedWriterAccessor<V> output_;
};

// Combines two coerced inputs into one coerced output. For example, the listed instance builds an
// Interval from two doubles.
template <class A, class B, class V>
class BinaryFunctionBuilder : public BuilderBase {
 public:
  BinaryFunctionBuilder(internal::DependencyInterface* parent, boost::function<V(A, B)> function,
                        CoercedReaderRecruiterInterface<A>& first, CoercedReaderRecruiterInterface<B>& second,
                        CoercedWriterRecruiterInterface<V>& output)
      : BuilderBase(parent, "Binary Function Builder"),
        function_(std::move(function)),
        first_(*this, first),
        second_(*this, second),
        output_(*this, output) {}
  ~BinaryFunctionBuilder() override = default;

  void execute() override {
    // As in BinaryActionBuilder, the second input is read first. The write happens only after both
    // reads and the call have finished.
    const B second = second_.getCoerced();
    const A first = first_.getCoerced();
    const V result = function_(first, second);
    output_.setCoerced(result);
  }

 private:
  boost::function<V(A, B)> function_;
  // Members are constructed in this order, first_, second_, output_, whatever the order of the
  // initialiser list.
  CoercedReaderAccessor<A> first_;
  CoercedReaderAccessor<B> second_;
  CoercedWriterAccessor<V> output_;
};

// These combinations are compiled once, in FunctionBuilders.cpp.
extern template class UnaryActionBuilder<bool>;
extern template class UnaryActionBuilder<int32_t>;
extern template class UnaryActionBuilder<uint32_t>;
extern template class UnaryActionBuilder<uint64_t>;
extern template class UnaryActionBuilder<double>;
extern template class UnaryActionBuilder<qvsdo::CalSignal>;
extern template class BinaryActionBuilder<uint32_t, uint32_t>;
extern template class BinaryActionBuilder<int32_t, double>;
extern template class BinaryActionBuilder<uint64_t, uint64_t>;
extern template class BinaryActionBuilder<qvsdo::TriggerType, qvsdo::TriggerSlope>;
extern template class UnaryFunctionBuilder<int32_t, double>;
extern template class UnaryFunctionBuilder<std::string, std::string>;
extern template class UnaryFunctionBuilder<bool, bool>;
extern template class UnaryFunctionBuilder<int64_t, int64_t>;
extern template class UnaryFunctionBuilder<uint64_t, uint64_t>;
extern template class UnaryFunctionBuilder<double, double>;
extern template class UnaryFunctionBuilder<uint32_t, int32_t>;
extern template class UnaryFunctionBuilder<qvsdo::ClockingTerminal, bool>;
extern template class BinaryFunctionBuilder<double, double, qvsdo::Interval>;

}  // namespace midt
