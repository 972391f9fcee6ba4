#include "RealBusRig.h"

#include "ContextTree.h"
#include "QvFpgaTestControl.h"
#include "errors/ApalStatus.h"
#include "qvisl/BitfileVurShared.h"

namespace qvtest {

// Order matters: resources are looked up by name after the session opens, the wrappers are built
// on those resources, and the bus on the wrappers; ok_ reflects the status after reset, which
// shares st with construction.
RealBusRig::RealBusRig() {
  qvfpga_test::resetAll();
  session_ = qvfpga_test::openSession();
  qvisl::BitfileVurShared bitfile(session_);
  resources_.control = bitfile.findResource("fifo reg bus ctrl 0", 15);
  resources_.status = bitfile.findResource("fifo reg bus status 0", 6);
  resources_.data = bitfile.findResource("fifo reg bus data 0", 8);
  resources_.fifo = bitfile.findResource("reg.host instruction fifo 0", 53);
  control_ = std::make_unique<qvisl::RegisterFpgaHw<uint32_t>>(session_, resources_.control);
  status_ = std::make_unique<qvisl::RegisterFpgaHw<uint32_t>>(session_, resources_.status);
  data_ = std::make_unique<qvisl::RegisterFpgaHw<uint64_t>>(session_, resources_.data);
  fifo_ = std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(session_, resources_.fifo);
  nQVAPALS100::tStatus st;
  bus_ = std::make_unique<qvifw::FIFORegBus>(*control_, *status_, *data_, *fifo_, st);
  bus_->reset(st);
  ok_ = st.code == 0;
}

void RealBusRig::serve(const ContextTree& tree) {
  const DescriptorTable ours = tree.descriptorTable();
  qvfpga_test::DescriptorTable table;
  table.signature = ours.signature;
  table.formatWord = ours.formatWord;
  table.readyAfterPolls = ours.readyAfterPolls;
  table.recordCount = ours.recordCount;
  for (const DescriptorRecord& record : ours.records) {
    qvfpga_test::DescriptorRecord converted{record.target, {}, record.entryCount};
    for (const DescriptorEntry& e : record.entries) {
      converted.entries.push_back(
          {e.subsystemId, e.version, e.oldestCompatibleVersion, e.instance, e.childCount, e.base});
    }
    table.records.push_back(std::move(converted));
    if (record.target != 0) qvfpga_test::defineTarget(session_, static_cast<uint8_t>(record.target));
  }
  qvfpga_test::serveDescriptorTable(session_, std::move(table));
}

}  // namespace qvtest
