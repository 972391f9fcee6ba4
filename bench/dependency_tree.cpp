// The dependency tree at the size of a device session: about 300 attributes and 400 builders.
// First resolve of a fresh graph against a resolve after one set, and the exported path of a
// set followed by a get on a verified session; each beside its baseline, a plain graph of the same
// 400 builders as objects with a virtual run and a dirty flag under a root that scans them.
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
#include "TestRootNode.h"
#include "amiss/SmartSessionStateTransition.h"
#include "amiss/SmartStateAccessors.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "qvsdo/builders/BuilderAdapter.h"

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
