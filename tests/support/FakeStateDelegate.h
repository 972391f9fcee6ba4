// Stands in for the session's state delegate and hardware-done provider: records the steps it is
// asked to run and fails the ones a test tells it to.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "amiss/SessionStateInterfaces.h"

namespace qvtest {

class FakeStateDelegate : public amiss::SessionStateTransitionInterface {
 public:
  void verify() override { run("verify"); }
  void invalidate() override { run("invalidate"); }
  void commit() override { run("commit"); }
  void uncommit() override { run("uncommit"); }
  void initiate() override { run("initiate"); }
  void abort() override { run("abort"); }

  // The steps run so far, in order.
  std::vector<std::string> steps;
  // Runs after a step is recorded; a test makes a step fail by throwing from here.
  std::map<std::string, std::function<void()>> actions;

 private:
  void run(const std::string& step) {
    steps.push_back(step);
    auto it = actions.find(step);
    if (it != actions.end() && it->second) it->second();
  }
};

class FakeHardwareIsDone : public amiss::HardwareIsDoneInterface {
 public:
  bool isDone() override {
    ++calls;
    return done.load();
  }

  std::atomic<bool> done{true};
  std::atomic<int> calls{0};
};

}  // namespace qvtest
