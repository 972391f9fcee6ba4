// Builders that run a plain rule function over one to six accessors. The template argument is
// the function's type, void(A1&, ..., AN&); each Ai is an accessor type, built from its recruiter.
#pragma once

#include <boost/function/function_base.hpp>
#include <cstddef>
#include <string>
#include <utility>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvsdo {
namespace internal {

template <size_t I, class A>
struct AdapterSlot {
  AdapterSlot(midt::DependencyEnabledInterface& owner, typename A::Recruiter& recruiter)
      : accessor(owner, recruiter) {}
  A accessor;
};

// The accessors in parameter order: built first to last, destroyed last to first.
template <class Indices, class... A>
struct AdapterSlots;

template <size_t... I, class... A>
struct AdapterSlots<std::index_sequence<I...>, A...> : AdapterSlot<I, A>... {
  AdapterSlots(midt::DependencyEnabledInterface& owner, typename A::Recruiter&... recruiters)
      : AdapterSlot<I, A>(owner, recruiters)... {}

  void call(void (*function)(A&...)) { function(static_cast<AdapterSlot<I, A>&>(*this).accessor...); }
};

template <class... A>
class BuilderAdapterN : public midt::BuilderBase {
 public:
  using Function = void (*)(A&...);

  BuilderAdapterN(midt::internal::DependencyInterface* parent, typename A::Recruiter&... recruiters,
                  Function function)
      : BuilderBase(parent, "BuilderAdapter" + std::to_string(sizeof...(A))),
        accessors_(*this, recruiters...),
        function_(function) {}
  ~BuilderAdapterN() override = default;

  void execute() override {
    // A missing rule fails like an empty function object rather than jumping to address 0.
    if (function_ == nullptr) throw boost::bad_function_call();
    accessors_.call(function_);
  }

 private:
  AdapterSlots<std::index_sequence_for<A...>, A...> accessors_;
  Function function_;
};

}  // namespace internal

template <class F>
class BuilderAdapter1;
template <class A1>
class BuilderAdapter1<void(A1&)> : public internal::BuilderAdapterN<A1> {
 public:
  using internal::BuilderAdapterN<A1>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter2;
template <class A1, class A2>
class BuilderAdapter2<void(A1&, A2&)> : public internal::BuilderAdapterN<A1, A2> {
 public:
  using internal::BuilderAdapterN<A1, A2>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter3;
template <class A1, class A2, class A3>
class BuilderAdapter3<void(A1&, A2&, A3&)> : public internal::BuilderAdapterN<A1, A2, A3> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter4;
template <class A1, class A2, class A3, class A4>
class BuilderAdapter4<void(A1&, A2&, A3&, A4&)> : public internal::BuilderAdapterN<A1, A2, A3, A4> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3, A4>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter5;
template <class A1, class A2, class A3, class A4, class A5>
class BuilderAdapter5<void(A1&, A2&, A3&, A4&, A5&)> : public internal::BuilderAdapterN<A1, A2, A3, A4, A5> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3, A4, A5>::BuilderAdapterN;
};

template <class F>
class BuilderAdapter6;
template <class A1, class A2, class A3, class A4, class A5, class A6>
class BuilderAdapter6<void(A1&, A2&, A3&, A4&, A5&, A6&)>
    : public internal::BuilderAdapterN<A1, A2, A3, A4, A5, A6> {
 public:
  using internal::BuilderAdapterN<A1, A2, A3, A4, A5, A6>::BuilderAdapterN;
};

}  // namespace qvsdo
