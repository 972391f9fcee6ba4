// Builders that run a plain rule function over one to six accessors. The template argument is
// the function's type, void(A1&, ..., AN&); each Ai is an accessor type, built from its recruiter.
#pragma once

#include <boost/function/function_base.hpp>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvsdo {
namespace internal {

template <size_t I, class A>
struct AdapterSlot {
  // Only forwards the owning builder and the recruiter to the accessor's constructor. A must name
  // a nested Recruiter type, or the adapter does not compile.
  AdapterSlot(midt::DependencyEnabledInterface& owner, typename A::Recruiter& recruiter)
      : accessor(owner, recruiter) {}
  // The slot's only member; call() reaches it through a cast to this exact base.
  A accessor;
};

// The accessors in parameter order: built first to last, destroyed last to first.
template <class Indices, class... A>
struct AdapterSlots;

// This partial specialization unpacks the index sequence beside the accessor types, pairing the
// I-th index with the I-th type. The two packs must be the same length, which BuilderAdapterN
// ensures by using index_sequence_for. Base classes are initialised in the order of the
// base-specifier list, whatever order the initializer list names them in. That language rule is
// what fixes construction to parameter order.
template <size_t... I, class... A>
struct AdapterSlots<std::index_sequence<I...>, A...> : AdapterSlot<I, A>... {
  // Recruiters are matched to slots by position, so the i-th recruiter builds the i-th accessor.
  // Passing them in another order either fails to compile, when the Recruiter types differ, or
  // silently swaps two accessors of the same type.
  AdapterSlots(midt::DependencyEnabledInterface& owner, typename A::Recruiter&... recruiters)
      : AdapterSlot<I, A>(owner, recruiters)... {}

  // The cast picks each slot by its full type AdapterSlot<I, A>, which is unique because of I. The
  // pack expansion then passes the accessors in parameter order: with three slots the call is
  // function(slot0.accessor, slot1.accessor, slot2.accessor). The function gets references, so all
  // its reads and writes go through the builder's own accessors.
  void call(void (*function)(A&...)) { function(static_cast<AdapterSlot<I, A>&>(*this).accessor...); }
};

// A builder whose execute() is a single call of a stateless rule function on its accessors. The
// name given to BuilderBase is "BuilderAdapter" followed by the accessor count. For example, every
// two-accessor adapter is named "BuilderAdapter2", whatever its rule, so the name alone does not
// tell two such builders apart.
template <class... A>
class BuilderAdapterN : public midt::BuilderBase {
 public:
  using Function = void (*)(A&...);

  // Takes one recruiter per accessor type, in the same order, then the rule; parent is handed to
  // BuilderBase unchanged. The base part is built before any member, so it already exists when
  // accessors_ receives *this. accessors_ is declared before function_ and is therefore built
  // first. The function pointer is stored as given, even when null; only execute() checks it.
  BuilderAdapterN(midt::internal::DependencyInterface* parent, typename A::Recruiter&... recruiters,
                  Function function)
      : BuilderBase(parent, "BuilderAdapter" + std::to_string(sizeof...(A))),
        accessors_(*this, recruiters...),
        function_(function) {}
  // Defaulted. function_ goes first, then the accessors last to first, and the BuilderBase part
  // goes after all members.
  ~BuilderAdapterN() override = default;

  // Runs only the rule: reading inputs and writing outputs happen inside the function, through the
  // accessors. The adapter itself adds no check beyond the null test.
  void execute() override {
    // A missing rule fails like an empty function object rather than jumping to address 0.
    if (function_ == nullptr) throw boost::bad_function_call();
    // There is no try block, so any exception from the rule or from an accessor leaves execute()
    // unchanged.
    accessors_.call(function_);
  }

 private:
  // Its index sequence is made from the accessor pack, so the slot count always equals the
  // accessor count.
  AdapterSlots<std::index_sequence_for<A...>, A...> accessors_;
  // A plain function pointer, so the rule can hold no captured state; everything it needs must
  // come through the accessors.
  Function function_;
};

}  // namespace internal

// The primary template is declared but never defined. Only the specialization for a function type
// void(A1&) exists, so BuilderAdapter1 named with any other argument, such as a non-void return or
// a by-value parameter, is an incomplete type.
template <class F>
class BuilderAdapter1;
// Splits the rule's signature into its accessor type and forwards it to BuilderAdapterN. The
// inherited constructor keeps the order parent, recruiter, function.
template <class A1>
class BuilderAdapter1<void(A1&)> : public internal::BuilderAdapterN<A1> {
 public:
  using internal::BuilderAdapterN<A1>::BuilderAdapterN;
};

// Each numbered adapter from here on repeats the BuilderAdapter1 pattern. The number must equal
// the parameter count of the function type, or no specialization matches.
template <class F>
class BuilderAdapter2;
// Both accessor types come from the function type, in parameter order; the constructor takes
// parent, two recruiters and the rule.
template <class A1, class A2>
class BuilderAdapter2<void(A1&, A2&)> : public internal::BuilderAdapterN<A1, A2> {
 public:
  using internal::BuilderAdapterN<A1, A2>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter3;
// Three accessors, fixed by the rule's parameters in order, built from three recruiters in the
// same order.
template <class A1, class A2, class A3>
class BuilderAdapter3<void(A1&, A2&, A3&)> : public internal::BuilderAdapterN<A1, A2, A3> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter4;
// For example, BuilderAdapter4<void(R1&, R2&, W1&, W2&)> derives from BuilderAdapterN<R1, R2, W1,
// W2> and takes parent, four recruiters and the rule.
template <class A1, class A2, class A3, class A4>
class BuilderAdapter4<void(A1&, A2&, A3&, A4&)> : public internal::BuilderAdapterN<A1, A2, A3, A4> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3, A4>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter5;
// Five accessors, with the same order rule as the smaller adapters.
template <class A1, class A2, class A3, class A4, class A5>
class BuilderAdapter5<void(A1&, A2&, A3&, A4&, A5&)> : public internal::BuilderAdapterN<A1, A2, A3, A4, A5> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3, A4, A5>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter6;
// Six is the largest adapter here; a rule with more accessors has no matching adapter.
template <class A1, class A2, class A3, class A4, class A5, class A6>
class BuilderAdapter6<void(A1&, A2&, A3&, A4&, A5&, A6&)>
    : public internal::BuilderAdapterN<A1, A2, A3, A4, A5, A6> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3, A4, A5, A6>::BuilderAdapterN;
};

}  // namespace qvsdo

// The adapters the scope model runs, as (kind, accessor types in parameter order).
#define QV_BUILDER_ADAPTER_INSTANCES(X)                                                                      \
  X(BuilderAdapter1, (midt::AttributeDesiredReaderAccessor<double>))                                         \
  X(BuilderAdapter1, (midt::CoercedWriterAccessor<double>))                                                  \
  X(BuilderAdapter2, (midt::AttributeCoercedReaderAccessor<qvsdo::TriggerModifier>,                          \
                      midt::AttributeDesiredReaderAccessor<int64_t>))                                        \
  X(BuilderAdapter2, (midt::AttributeDesiredReaderAccessor<double>, midt::CoercedWriterAccessor<double>))    \
  X(BuilderAdapter2,                                                                                         \
    (midt::AttributeDesiredReaderAccessor<std::string>, midt::CoercedWriterAccessor<qvsdo::TriggerType>))    \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<qvsdo::ClockingTerminal>,                                  \
                      midt::CoercedReaderAccessor<qvsdo::ClockingTerminal>))                                 \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<qvsdo::ClockingTerminal>,                                  \
                      midt::CoercedWriterAccessor<std::vector<qvsdo::ClockingTerminal>>))                    \
  X(BuilderAdapter2,                                                                                         \
    (midt::CoercedReaderAccessor<qvsdo::FetchDataType>, midt::CoercedWriterAccessor<int32_t>))               \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<bool>, midt::AttributeDesiredReaderAccessor<int32_t>))     \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<bool>, midt::CoercedWriterAccessor<uint32_t>))             \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<double>, midt::AttributeCoercedWriterAccessor<double>))    \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<double>, midt::CoercedWriterAccessor<double>))             \
  X(BuilderAdapter2,                                                                                         \
    (midt::CoercedReaderAccessor<double>, midt::CoercedWriterAccessor<std::vector<double>>))                 \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<std::string>, midt::CoercedWriterAccessor<uint32_t>))      \
  X(BuilderAdapter2, (midt::CoercedReaderAccessor<uint32_t>, midt::CoercedWriterAccessor<uint32_t>))         \
  X(BuilderAdapter3, (midt::AttributeCoercedWriterAccessor<bool>,                                            \
                      midt::CoercedReaderAccessor<qvsdo::TriggerType>, midt::CoercedWriterAccessor<bool>))   \
  X(BuilderAdapter3, (midt::AttributeCoercedWriterAccessor<int32_t>, midt::CoercedReaderAccessor<int32_t>,   \
                      midt::CoercedWriterAccessor<int32_t>))                                                 \
  X(BuilderAdapter3, (midt::AttributeDesiredReaderAccessor<int64_t>, midt::CoercedReaderAccessor<int32_t>,   \
                      midt::CoercedWriterAccessor<uint32_t>))                                                \
  X(BuilderAdapter3, (midt::AttributeDesiredReaderAccessor<int64_t>, midt::CoercedReaderAccessor<int64_t>,   \
                      midt::CoercedWriterAccessor<uint64_t>))                                                \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<qvsdo::ClockingTerminal>,                                  \
                      midt::AttributeCoercedWriterAccessor<double>, midt::CoercedWriterAccessor<double>))    \
  X(BuilderAdapter3,                                                                                         \
    (midt::CoercedReaderAccessor<qvsdo::TriggerType>, midt::AttributeDesiredReaderAccessor<double>,          \
     midt::AttributeDesiredReaderAccessor<double>))                                                          \
  X(BuilderAdapter3,                                                                                         \
    (midt::CoercedReaderAccessor<qvsdo::TriggerType>, midt::CoercedReaderAccessor<qvsdo::Interval>,          \
     midt::AttributeDesiredReaderAccessor<double>))                                                          \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<int32_t>,               \
                      midt::AttributeDesiredReaderAccessor<int32_t>))                                        \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<double>, midt::AttributeDesiredReaderAccessor<double>,     \
                      midt::CoercedWriterAccessor<double>))                                                  \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<double>,              \
                      midt::CoercedWriterAccessor<double>))                                                  \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<int32_t>,             \
                      midt::CoercedWriterAccessor<double>))                                                  \
  X(BuilderAdapter3,                                                                                         \
    (midt::CoercedReaderAccessor<std::string>, midt::CoercedReaderAccessor<qvsdo::TriggerType>,              \
     midt::CoercedWriterAccessor<std::string>))                                                              \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<uint64_t>, midt::CoercedReaderAccessor<uint32_t>,          \
                      midt::CoercedWriterAccessor<int64_t>))                                                 \
  X(BuilderAdapter3, (midt::CoercedReaderAccessor<std::vector<qvsdo::ClockingTerminal>>,                     \
                      midt::AttributeDesiredReaderAccessor<std::string>,                                     \
                      midt::CoercedWriterAccessor<qvsdo::ClockingTerminal>))                                 \
  X(BuilderAdapter4,                                                                                         \
    (midt::AttributeCoercedReaderAccessor<uint32_t>, midt::AttributeDesiredReaderAccessor<double>,           \
     midt::CoercedWriterAccessor<uint32_t>, midt::CoercedWriterAccessor<uint32_t>))                          \
  X(BuilderAdapter4,                                                                                         \
    (midt::AttributeDesiredReaderAccessor<double>, midt::AttributeDesiredReaderAccessor<int64_t>,            \
     midt::AttributeCoercedWriterAccessor<double>, midt::CoercedWriterAccessor<double>))                     \
  X(BuilderAdapter4, (midt::AttributeDesiredReaderAccessor<double>, midt::CoercedWriterAccessor<uint64_t>,   \
                      midt::CoercedReaderAccessor<double>, midt::CoercedWriterAccessor<double>))             \
  X(BuilderAdapter4, (midt::CoercedReaderAccessor<qvsdo::Interval>, midt::CoercedReaderAccessor<int32_t>,    \
                      midt::CoercedWriterAccessor<double>, midt::CoercedWriterAccessor<double>))             \
  X(BuilderAdapter4,                                                                                         \
    (midt::CoercedReaderAccessor<qvsdo::TriggerType>, midt::CoercedReaderAccessor<qvsdo::Interval>,          \
     midt::AttributeDesiredReaderAccessor<double>, midt::CoercedWriterAccessor<double>))                     \
  X(BuilderAdapter4, (midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<bool>,                  \
                      midt::CoercedReaderAccessor<bool>, midt::AttributeDesiredReaderAccessor<std::string>)) \
  X(BuilderAdapter4, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<int64_t>,             \
                      midt::CoercedWriterAccessor<uint64_t>, midt::CoercedWriterAccessor<uint64_t>))         \
  X(BuilderAdapter4, (midt::CoercedReaderAccessor<uint64_t>, midt::CoercedReaderAccessor<double>,            \
                      midt::CoercedReaderAccessor<double>, midt::CoercedWriterAccessor<uint64_t>))           \
  X(BuilderAdapter5, (midt::AttributeDesiredReaderAccessor<int64_t>,                                         \
                      midt::AttributeDesiredReaderAccessor<int64_t>, midt::CoercedReaderAccessor<uint64_t>,  \
                      midt::CoercedWriterAccessor<uint64_t>, midt::CoercedWriterAccessor<uint64_t>))         \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<qvsdo::Interval>,                                          \
                      midt::CoercedReaderAccessor<qvsdo::Interval>, midt::CoercedReaderAccessor<int32_t>,    \
                      midt::CoercedWriterAccessor<double>, midt::CoercedWriterAccessor<double>))             \
  X(BuilderAdapter5,                                                                                         \
    (midt::CoercedReaderAccessor<qvsdo::TriggerType>, midt::CoercedReaderAccessor<qvsdo::TriggerSlope>,      \
     midt::CoercedReaderAccessor<qvsdo::Interval>, midt::AttributeDesiredReaderAccessor<double>,             \
     midt::AttributeDesiredReaderAccessor<double>))                                                          \
  X(BuilderAdapter5,                                                                                         \
    (midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<qvsdo::ClockingTerminal>,                \
     midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<qvsdo::Interval>,                      \
     midt::AttributeCoercedWriterAccessor<double>))                                                          \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<double>,                \
                      midt::CoercedReaderAccessor<double>, midt::AttributeCoercedReaderAccessor<int64_t>,    \
                      midt::AttributeCoercedWriterAccessor<int64_t>))                                        \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<double>,                \
                      midt::CoercedReaderAccessor<uint32_t>, midt::CoercedReaderAccessor<uint32_t>,          \
                      midt::CoercedWriterAccessor<double>))                                                  \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<uint32_t>,              \
                      midt::CoercedReaderAccessor<int32_t>, midt::CoercedReaderAccessor<int32_t>,            \
                      midt::CoercedWriterAccessor<uint64_t>))                                                \
  X(BuilderAdapter5,                                                                                         \
    (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<double>,                               \
     midt::AttributeCoercedReaderAccessor<uint32_t>, midt::AttributeCoercedReaderAccessor<uint32_t>,         \
     midt::AttributeCoercedWriterAccessor<uint32_t>))                                                        \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<double>,              \
                      midt::CoercedReaderAccessor<double>, midt::CoercedWriterAccessor<uint32_t>,            \
                      midt::CoercedWriterAccessor<uint32_t>))                                                \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<int32_t>,             \
                      midt::CoercedReaderAccessor<bool>, midt::CoercedReaderAccessor<double>,                \
                      midt::CoercedWriterAccessor<int32_t>))                                                 \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<int32_t>,             \
                      midt::CoercedReaderAccessor<double>, midt::AttributeCoercedWriterAccessor<uint64_t>,   \
                      midt::AttributeCoercedWriterAccessor<uint64_t>))                                       \
  X(BuilderAdapter5, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<uint32_t>,            \
                      midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<double>,              \
                      midt::AttributeCoercedWriterAccessor<double>))                                         \
  X(BuilderAdapter6, (midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<double>,              \
                      midt::CoercedReaderAccessor<double>, midt::CoercedReaderAccessor<uint64_t>,            \
                      midt::CoercedReaderAccessor<uint32_t>, midt::AttributeCoercedWriterAccessor<double>))

// Strips the parentheses from a type list, so a list that contains commas passes through the
// X-macro as one argument: (A, B) becomes A, B.
#define QV_UNPARENTHESIZE(...) __VA_ARGS__
// Declares each listed instance extern, so files that include this header use the single instance
// defined in BuilderAdapter.cpp instead of making their own. It names BuilderAdapterN directly,
// because the numbered adapters only inherit from it, and it leaves its Kind argument unused.
#define QV_DECLARE_BUILDER_ADAPTER(Kind, Accessors) \
  extern template class qvsdo::internal::BuilderAdapterN<QV_UNPARENTHESIZE Accessors>;
// A new accessor combination needs only one more X(...) row in the list above; both this extern
// declaration and the definition in BuilderAdapter.cpp follow from that row. Every row must be
// distinct, since an explicit instantiation definition may appear only once in the program. A
// combination missing from the list is still instantiated implicitly wherever it is used.
QV_BUILDER_ADAPTER_INSTANCES(QV_DECLARE_BUILDER_ADAPTER)
#undef QV_DECLARE_BUILDER_ADAPTER
