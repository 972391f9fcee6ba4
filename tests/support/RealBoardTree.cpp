#include "RealBoardTree.h"

#include "CalRecordWriter.h"
#include "PersonalityBlocks.h"
#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "QvVurSrvTestControl.h"

namespace qvtest {

namespace {

void retarget(Block& block, uint8_t target) {
  block.target = target;
  for (Block& child : block.children) retarget(child, target);
}

}  // namespace

Block realBoardTree(std::vector<Block> furtherBoardBlocks) {
  // The table lists each target's blocks in turn, so the board and its first child share the
  // acquisition block's target and everything after them sits on the other one: the table's
  // order stays the tree's.
  const qvfpga_test::AcquisitionBlockSetup acquisition;
  Block board{2000, 0, 1, 0, {}, kRealBoardAcquisitionTarget, 0};
  board.children.push_back({100,
                            0,
                            static_cast<uint16_t>(acquisition.version),
                            static_cast<uint16_t>(acquisition.oldestCompatibleVersion),
                            {},
                            kRealBoardAcquisitionTarget,
                            acquisition.base});
  for (Block& block : personalityBlocks(kRealBoardBlockTarget)) board.children.push_back(std::move(block));
  for (Block& block : furtherBoardBlocks) {
    retarget(block, kRealBoardBlockTarget);
    board.children.push_back(std::move(block));
  }
  Block sync{700, 0, 1, 0, {{701}, {702}, {703}, {704, 0}, {704, 1}}};
  retarget(sync, kRealBoardBlockTarget);
  return Block{1, 0, 1, 0, {board, sync}, 0, 0};
}

std::string resetSampleDevice() {
  qvvursrv_test::resetAll();
  qv7391u_test::resetAll();
  const std::string path = qv7391u_test::devicePathOf(3, 0, 14, 0);
  qv7391u_test::addDevice(path);
  qv7391u_test::setCalibrationBlob(path, qv7391u_test::Blob::Factory, archiveOf(sampleFactoryCalData()));
  qv7391u_test::setCalibrationBlob(path, qv7391u_test::Blob::External, archiveOf(sampleExternalCalData()));
  qv7391u_test::setCalibrationBlob(path, qv7391u_test::Blob::Self, archiveOf(sampleSelfCalData()));
  return path;
}

}  // namespace qvtest
