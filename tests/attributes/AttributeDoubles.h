// Policies for the attribute tests: a setter and a range that record their calls and fail on request.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "atat/Range.h"
#include "atat/Setter.h"

namespace qvtest {

template <class T>
class RecordingSetter : public atat::Setter<T> {
 public:
  void beforeSet(iattr::AttributeInterface<T>&) override { run("beforeSet"); }
  void beforeReset(iattr::AttributeInterface<T>&) override { run("beforeReset"); }
  void afterSet(iattr::AttributeInterface<T>&) override { run("afterSet"); }
  void afterReset(iattr::AttributeInterface<T>&) override { run("afterReset"); }

  std::vector<std::string> hooks;
  std::map<std::string, std::function<void()>> actions;

 private:
  void run(const std::string& hook) {
    hooks.push_back(hook);
    auto it = actions.find(hook);
    if (it != actions.end() && it->second) it->second();
  }
};

// Passes values through unless told to fail.
template <class T>
class ScriptedRange : public atat::Range<T> {
 public:
  T coerce(const T& value) override {
    if (fail) fail();
    return value;
  }
  bool equal(const T& a, const T& b) override { return a == b; }

  std::function<void()> fail;
};

}  // namespace qvtest
