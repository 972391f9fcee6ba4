// Tests against the routing stand-in: a clean router per test and no load mapping left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QvRoCoTestControl.h"
#include "platform/DynLib.h"

namespace qvtest {

class RoutingFixture : public ::testing::Test {
 protected:
  void SetUp() override { qvroco_test::resetAll(); }
  void TearDown() override {
    qvdynlib_clearLoadOverrides();
    qvroco_test::resetAll();
  }

  // The calls logged since the last look.
  static std::vector<std::string> calls() {
    std::vector<std::string> log = qvroco_test::callLog();
    qvroco_test::clearCallLog();
    return log;
  }
};

}  // namespace qvtest
