// The dependency tree at the size of a device session: about 300 attributes and 400 builders.
// First resolve of a fresh graph against a resolve after one set, and the exported path of a
// set followed by a get on a verified session; each beside its baseline, a plain graph of the same
// 400 builders as objects with a virtual run and a dirty flag under a root that scans them.
// Then the scope expert of a two-channel session over the simulated board (about 200 attributes,
// 230 builders) beside this synthetic graph: a fetch pass with nothing changed, a verify after one
// change, and building and destroying the attribute set with the device expert.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "AllocationCounter.h"
#include "DependencyDoubles.h"
#include "DeviceDefaults.h"
#include "FakeSessionPolicies.h"
#include "TestRootNode.h"
#include "amiss/SmartSessionStateTransition.h"
#include "amiss/SmartStateAccessors.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "expert/MoonriseExpert.h"
#include "expert/ScopeSessionAttributes.h"
#include "hardware/MoonriseSimulated.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "rocout/session/RoCoSessionNull.h"

namespace {

constexpr int kAttributes = 300;
constexpr int kCombiners = 100;
long buildersRun = 0;

using Reader = midt::CoercedReaderAccessor<double>;
using Writer = midt::CoercedWriterAccessor<double>;
using Combiner = qvsdo::BuilderAdapter4<void(Reader&, Reader&, Reader&, Writer&)>;

void combine(Reader& a, Reader& b, Reader& c, Writer& out) {
  ++buildersRun;
  out.setCoerced(a.getCoerced() + b.getCoerced() + c.getCoerced());
}

class CountingCoercer : public qvtest::TestCoercer<double> {
 public:
  using TestCoercer::TestCoercer;
  void execute() override {
    ++buildersRun;
    TestCoercer::execute();
  }
};

// The verify step of the session: resolves the verify root.
class ResolvingDelegate : public amiss::SessionStateTransitionInterface {
 public:
  explicit ResolvingDelegate(midt::Dependency* root) : root_(root) {}
  void verify() override { root_->resolve(); }
  void invalidate() override {}
  void commit() override {}
  void uncommit() override {}
  void initiate() override {}
  void abort() override {}

 private:
  midt::Dependency* root_;
};

class AlwaysDone : public amiss::HardwareIsDoneInterface {
 public:
  bool isDone() override { return true; }
};

// 300 settable attributes, each with its coercer, and 100 builders that each combine three
// coerced values into an intermediate node: 400 builders under one root.
struct SessionGraph {
  SessionGraph()
      : registry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                 static_cast<int32_t>(0xBFFA4001)),
        delegate(nullptr),
        transition(static_cast<int32_t>(0xBFFA4009), &done, &delegate),
        getter(&transition),
        setter(static_cast<int32_t>(0xBFFA4009), &transition) {
    for (int i = 0; i < kAttributes; ++i) {
      attributes.push_back(std::make_unique<midt::DependencyAttribute<double>>(
          1150000 + i, "0", registry, 1.0, &qvsdo::sharedActuallyNullRange<double>(), &getter, &setter));
      nodes.push_back(std::make_unique<midt::IntermediateNode<double>>("Inode " + std::to_string(i)));
    }
    root = std::make_unique<qvtest::TestRootNode>("Verify Root Node");
    delegate = ResolvingDelegate(root.get());
    for (int i = 0; i < kAttributes; ++i) root->make<CountingCoercer>(*attributes[i]);
    for (int i = 0; i < kCombiners; ++i) {
      root->make<Combiner>(*attributes[i], *attributes[i + kCombiners], *attributes[i + 2 * kCombiners],
                           *nodes[i], &combine);
    }
  }
  ~SessionGraph() { root.reset(); }

  atat::AttributeRegistry registry;
  std::unique_ptr<qvtest::TestRootNode> root;
  AlwaysDone done;
  ResolvingDelegate delegate;
  amiss::SmartSessionStateTransition transition;
  amiss::SmartStateGetter<double> getter;
  amiss::SmartStateSetter<double> setter;
  std::vector<std::unique_ptr<midt::DependencyAttribute<double>>> attributes;
  std::vector<std::unique_ptr<midt::IntermediateNode<double>>> nodes;
};

void BM_FirstResolve(benchmark::State& state) {
  long runs = 0, built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = qvtest::allocationCount();
    auto graph = std::make_unique<SessionGraph>();
    built = qvtest::allocationCount() - before;
    buildersRun = 0;
    state.ResumeTiming();
    graph->root->resolve();
    state.PauseTiming();
    runs = buildersRun;
    graph.reset();
    state.ResumeTiming();
  }
  state.counters["builders_run"] = static_cast<double>(runs);
  state.counters["allocations_to_build"] = static_cast<double>(built);
}
BENCHMARK(BM_FirstResolve)->Unit(benchmark::kMicrosecond);

void BM_ResolveAfterOneSet(benchmark::State& state) {
  SessionGraph graph;
  graph.root->resolve();
  auto& attribute = graph.registry.getPublicAttribute<double>(1150000 + 42, "0");
  double value = 2.0;
  buildersRun = 0;
  for (auto _ : state) {
    attribute.setValue(value += 1.0);
    graph.root->resolve();
  }
  state.counters["builders_run"] = static_cast<double>(buildersRun) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResolveAfterOneSet);

void BM_ResolveUnchanged(benchmark::State& state) {
  SessionGraph graph;
  graph.root->resolve();
  buildersRun = 0;
  for (auto _ : state) graph.root->resolve();
  state.counters["builders_run"] = static_cast<double>(buildersRun) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResolveUnchanged);

void BM_BuildAndDestroy(benchmark::State& state) {
  for (auto _ : state) {
    auto graph = std::make_unique<SessionGraph>();
    benchmark::DoNotOptimize(graph.get());
  }
}
BENCHMARK(BM_BuildAndDestroy)->Unit(benchmark::kMicrosecond);

// A session's attribute set and device expert over the simulated board, as the device session
// builds them.
struct ExpertSession {
  ExpertSession()
      : registry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                 static_cast<int32_t>(0xBFFA4001)),
        attributes(registry, policies.accessors, mapped, 2, qvtest::deviceDefaults(), board),
        expert(attributes, board, &routing, "PXI1Slot2", 1) {}

  // The builders of the root that its next walk runs: those marked resolve-required.
  static long marked(qvsdo::BuilderRoot& root) {
    long n = 0;
    for (const auto& builder : root.builders()) {
      auto* vertex =
          dynamic_cast<midt::Dependency*>(dynamic_cast<midt::BuilderBase&>(*builder).getDependency());
      n += vertex != nullptr && vertex->isResolveRequired() ? 1 : 0;
    }
    return n;
  }

  atat::AttributeRegistry registry;
  qvtest::SessionPolicies policies;
  qvsdo::MappedPolicyPair mapped{&policies.transition, &registry};
  qv7391API::MoonriseSimulated board{0};
  rocout::RoCoSessionNull routing;
  qvsdo::ScopeSessionAttributes attributes;
  qv7391API::MoonriseExpert expert;
};

void BM_ExpertFetchPassUnchanged(benchmark::State& state) {
  ExpertSession session;
  session.expert.verifyRoot().resolve();
  session.expert.resolveFetchParameters();
  for (auto _ : state) benchmark::DoNotOptimize(session.expert.resolveFetchParameters());
  state.counters["builders_run"] = static_cast<double>(ExpertSession::marked(session.expert.fetchRoot()));
}
BENCHMARK(BM_ExpertFetchPassUnchanged);

void BM_ExpertVerifyAfterOneChange(benchmark::State& state) {
  ExpertSession session;
  session.expert.verifyRoot().resolve();
  auto& range = session.registry.getPublicAttribute<double>(1250001, "0");
  double ranges[] = {1.0, 2.5};
  long toggle = 0, ran = 0;
  for (auto _ : state) {
    range.setValue(ranges[++toggle & 1]);
    state.PauseTiming();
    ran = ExpertSession::marked(session.expert.verifyRoot());
    state.ResumeTiming();
    session.expert.verifyRoot().resolve();
  }
  state.counters["builders_run"] = static_cast<double>(ran);
}
BENCHMARK(BM_ExpertVerifyAfterOneChange);

void BM_ExpertBuildAndDestroy(benchmark::State& state) {
  long builders = 0;
  for (auto _ : state) {
    auto session = std::make_unique<ExpertSession>();
    qv7391API::MoonriseExpert& expert = session->expert;
    builders =
        static_cast<long>(expert.verifyRoot().builders().size() + expert.commitRoot().builders().size() +
                          expert.fetchRoot().builders().size() + 1);
    benchmark::DoNotOptimize(session.get());
  }
  state.counters["builders"] = static_cast<double>(builders);
}
BENCHMARK(BM_ExpertBuildAndDestroy)->Unit(benchmark::kMicrosecond);

// What TarvixSDI_SetAttributeViReal64 and TarvixSDI_GetAttributeViReal64 do under the session
// lock: find the attribute, set it (which unverifies), then read it (which verifies again).
void BM_ExportedSetThenGet(benchmark::State& state) {
  SessionGraph graph;
  graph.transition.verify();
  double value = 2.0, sink = 0.0;
  buildersRun = 0;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    graph.registry.getPublicAttribute<double>(1150000 + 42, "0").setValue(value += 1.0);
    sink += graph.registry.getPublicAttribute<double>(1150000 + 42, "0").getValue();
  }
  benchmark::DoNotOptimize(sink);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["allocations_per_op"] = static_cast<double>(qvtest::allocationCount() - before) / iterations;
  state.counters["builders_run"] = static_cast<double>(buildersRun) / iterations;
}
BENCHMARK(BM_ExportedSetThenGet);

// The baseline graph: values in plain arrays, builders as objects behind a virtual call.
struct PlainGraph {
  struct Builder {
    virtual ~Builder() = default;
    virtual void run(PlainGraph& g) = 0;
    bool dirty = true;
  };
  struct Coercer : Builder {
    explicit Coercer(int i) : index(i) {}
    void run(PlainGraph& g) override {
      ++buildersRun;
      g.coerced[index] = g.desired[index];
      dirty = false;
    }
    int index;
  };
  struct Sum : Builder {
    explicit Sum(int i) : index(i) {}
    void run(PlainGraph& g) override {
      ++buildersRun;
      g.sums[index] = g.coerced[index] + g.coerced[index + kCombiners] + g.coerced[index + 2 * kCombiners];
      dirty = false;
    }
    int index;
  };

  PlainGraph() : desired(kAttributes, 1.0), coerced(kAttributes, 0.0), sums(kCombiners, 0.0) {
    for (int i = 0; i < kAttributes; ++i) children.push_back(std::make_unique<Coercer>(i));
    for (int i = 0; i < kCombiners; ++i) children.push_back(std::make_unique<Sum>(i));
  }
  // The root visits each child once, in order; coercers come before the sums that read them.
  void resolve() {
    for (const auto& child : children) {
      if (child->dirty) child->run(*this);
    }
  }
  void set(int attribute, double value) {
    desired[attribute] = value;
    children[attribute]->dirty = true;
    children[kAttributes + attribute % kCombiners]->dirty = true;
  }

  std::vector<double> desired, coerced, sums;
  std::vector<std::unique_ptr<Builder>> children;
};

void BM_FirstResolveBaseline(benchmark::State& state) {
  long runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto graph = std::make_unique<PlainGraph>();
    buildersRun = 0;
    state.ResumeTiming();
    graph->resolve();
    state.PauseTiming();
    runs = buildersRun;
    graph.reset();
    state.ResumeTiming();
  }
  state.counters["builders_run"] = static_cast<double>(runs);
}
BENCHMARK(BM_FirstResolveBaseline)->Unit(benchmark::kMicrosecond);

void BM_ResolveAfterOneSetBaseline(benchmark::State& state) {
  PlainGraph graph;
  graph.resolve();
  double value = 2.0;
  buildersRun = 0;
  for (auto _ : state) {
    graph.set(42, value += 1.0);
    graph.resolve();
  }
  benchmark::DoNotOptimize(graph.sums.data());
  state.counters["builders_run"] = static_cast<double>(buildersRun) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResolveAfterOneSetBaseline);

// Lookup by identifier, set, then a get that resolves first.
void BM_ExportedSetThenGetBaseline(benchmark::State& state) {
  PlainGraph graph;
  graph.resolve();
  std::unordered_map<uint32_t, int> byIdentifier;
  for (int i = 0; i < kAttributes; ++i) byIdentifier.emplace(1150000 + i, i);
  double value = 2.0, sink = 0.0;
  buildersRun = 0;
  for (auto _ : state) {
    graph.set(byIdentifier.find(1150000 + 42)->second, value += 1.0);
    const int index = byIdentifier.find(1150000 + 42)->second;
    graph.resolve();
    sink += graph.coerced[index];
  }
  benchmark::DoNotOptimize(sink);
  state.counters["builders_run"] = static_cast<double>(buildersRun) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExportedSetThenGetBaseline);

}  // namespace
