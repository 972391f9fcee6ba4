// The acquisition block emulated by the FPGA stand-in, reached through the descriptor table and
// the register bus.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QvFpgaTestControl.h"
#include "RaisedError.h"
#include "RealBusRig.h"
#include "errors/ApalStatus.h"
#include "errors/Json.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/SubsystemMap.h"

namespace qvtest {

class BlockFixture : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig_.ok()); }

  // Serves the block and finds its context under the board.
  qvifw::ContextInterface* emulate(const qvfpga_test::AcquisitionBlockSetup& setup = {}) {
    qvfpga_test::emulateAcquisitionBlock(session(), setup);
    nQVAPALS100::tStatus status;
    map_ = std::make_unique<qvifw::SubsystemMap>(rig_.bus(), status);
    qvifw::ContextInterface* root = map_->getContext(0, status);
    qvifw::ContextInterface* board = root != nullptr ? root->findChild(2000, 0, status) : nullptr;
    qvifw::ContextInterface* block = board != nullptr ? board->findChild(100, 0, status) : nullptr;
    EXPECT_EQ(status.code, 0);
    return block;
  }

  // The board's context in the table last read by `emulate`.
  qvifw::ContextInterface* boardContext() {
    nQVAPALS100::tStatus status;
    qvifw::ContextInterface* root = map_ ? map_->getContext(0, status) : nullptr;
    return root != nullptr ? root->findChild(2000, 0, status) : nullptr;
  }

  uint32_t session() const { return rig_.session(); }
  qvifw::FIFORegBus& bus() { return rig_.bus(); }

  RealBusRig rig_;
  std::unique_ptr<qvifw::SubsystemMap> map_;
};

inline std::string debugMessage(const RaisedError& e) {
  return std::string(qverr_jsonGetString(qverr_jsonFindMember(e.json.c_str(), "qvmrecacq_debug")));
}

// An engine error as the engine raises it: its place, the device library, the message.
inline void expectEngineError(const RaisedError& e, int32_t code, const char* file, int32_t line,
                              const char* message) {
  EXPECT_EQ(e.code, code);
  EXPECT_EQ(e.line, line);
  EXPECT_EQ(e.file, file);
  EXPECT_EQ(e.component, "qv7391API");
  EXPECT_EQ(debugMessage(e), message);
}

}  // namespace qvtest
