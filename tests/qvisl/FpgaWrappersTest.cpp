/*
 * Tests the register, FIFO and bitfile wrappers against a fake FPGA library that is reset, seeded
 * and inspected through qvfpga_test. Each test starts from a fresh session holding two registers
 * and three FIFOs, calls a wrapper, then checks the value returned, the Status left behind and how
 * many times each library call was counted. WrapperOperations lists one operation per wrapper
 * method, so the shared status rules (skip on an entry error, store library codes by precedence)
 * are checked for every method in one loop. The bitfile tests check lookup routing by kind and the
 * exceptions thrown by construction and lookup.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "QvFpga.h"
#include "QvFpgaTestControl.h"
#include "RaisedError.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "qvisl/BitfileVurShared.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvisl/RegisterFpgaHw.h"

namespace {

using qvfpga_test::Call;
using Status = nQVAPALS100::tStatus;

class FpgaWrappers : public ::testing::Test {
 protected:
  // resetAll runs before anything is defined, so the exact call counts asserted later (for example
  // one StopFifo after one restart) come only from the current test.
  void SetUp() override {
    qvfpga_test::resetAll();
    session_ = qvfpga_test::openSession();
    // These initial values are what the first reads see: RegistersReadWhatWasWritten expects 0x11
    // from r32 before anything is written.
    reg32_ = qvfpga_test::defineRegister(session_, "r32", 32, 0x11);
    reg64_ = qvfpga_test::defineRegister(session_, "r64", 64, 0x2222222233333333ull);
    // in8 and in64 are target-to-host, so tests fill them with pushElements and read from them;
    // out64 is host-to-target and is only written.
    in8_ = qvfpga_test::defineFifo(session_, "in8", qvfpga_test::Direction::TargetToHost,
                                   qvfpga_test::Element::U8);
    in64_ = qvfpga_test::defineFifo(session_, "in64", qvfpga_test::Direction::TargetToHost,
                                    qvfpga_test::Element::U64);
    out64_ = qvfpga_test::defineFifo(session_, "out64", qvfpga_test::Direction::HostToTarget,
                                     qvfpga_test::Element::U64);
  }

  // Sums the counts of every Call value below Call::Count, so one before/after comparison shows
  // whether an operation reached the library at all.
  uint64_t totalCalls() const {
    uint64_t n = 0;
    for (int c = 0; c < static_cast<int>(Call::Count); ++c) n += qvfpga_test::callCount(static_cast<Call>(c));
    return n;
  }

  uint32_t session_ = 0, reg32_ = 0, reg64_ = 0, in8_ = 0, in64_ = 0, out64_ = 0;
};

// One operation of each wrapper, with the library call it makes and the file it reports under.
struct Operation {
  const char* name;
  Call call;
  const char* file;
  // Every lambda below ignores the fixture and handle arguments and uses handles captured by
  // value; operations that read nothing return 0.
  std::function<uint64_t(FpgaWrappers&, uint32_t, Status&)> run;  // returns what a read returns
};

struct WrapperOperations : FpgaWrappers {
  // Copies the handles at call time, so it must be called after SetUp has filled them, as it is
  // inside each test body.
  std::vector<Operation> operations() {
    std::vector<Operation> ops;
    const uint32_t s = session_;
    const uint32_t r32 = reg32_, r64 = reg64_, in8 = in8_, in64 = in64_, out64 = out64_;
    const char* reg = "qvisl/RegisterFpgaHw";
    const char* fifo = "qvisl/FifoFpgaHw";
    ops.push_back({"read u32", Call::ReadU32, reg, [=](auto&, uint32_t, Status& st) {
                     return uint64_t{qvisl::RegisterFpgaHw<uint32_t>(s, r32).read(st)};
                   }});
    ops.push_back({"write u64", Call::WriteU64, reg, [=](auto&, uint32_t, Status& st) {
                     qvisl::RegisterFpgaHw<uint64_t>(s, r64).write(5, st);
                     return uint64_t{0};
                   }});
    ops.push_back({"read u64", Call::ReadU64, reg, [=](auto&, uint32_t, Status& st) {
                     return qvisl::RegisterFpgaHw<uint64_t>(s, r64).read(st);
                   }});
    ops.push_back({"fifo read u8", Call::ReadFifoU8, fifo, [=](auto&, uint32_t, Status& st) {
                     size_t remaining = 0;
                     // A zero-element read into a null buffer is accepted;
                     // ReadOfNothingReportsWhatIsWaiting relies on the same form.
                     qvisl::FifoFpgaHw<uint8_t>(s, in8).read(nullptr, 0, 0, &remaining, st);
                     return uint64_t{0};
                   }});
    ops.push_back({"fifo write u64", Call::WriteFifoU64, fifo, [=](auto&, uint32_t, Status& st) {
                     const uint64_t word = 1;
                     size_t remaining = 0;
                     qvisl::FifoFpgaHw<uint64_t>(s, out64).write(&word, 1, 0, &remaining, st);
                     return uint64_t{0};
                   }});
    // configure is counted as ConfigureFifo2, the call failNextCall must target for this
    // operation.
    ops.push_back({"configure", Call::ConfigureFifo2, fifo, [=](auto&, uint32_t, Status& st) {
                     size_t depth = 0;
                     qvisl::FifoFpgaHw<uint64_t>(s, in64).configure(100, &depth, st);
                     return uint64_t{0};
                   }});
    ops.push_back({"start", Call::StartFifo, fifo, [=](auto&, uint32_t, Status& st) {
                     qvisl::FifoFpgaHw<uint64_t>(s, in64).start(st);
                     return uint64_t{0};
                   }});
    ops.push_back({"stop", Call::StopFifo, fifo, [=](auto&, uint32_t, Status& st) {
                     qvisl::FifoFpgaHw<uint64_t>(s, in64).stop(st);
                     return uint64_t{0};
                   }});
    // Zero-element acquisitions are enough because these operations only test status handling, not
    // data.
    ops.push_back(
        {"acquire read u64", Call::AcquireFifoReadElementsU64, fifo, [=](auto&, uint32_t, Status& st) {
           uint64_t* elements = nullptr;
           size_t acquired = 0, remaining = 0;
           qvisl::FifoFpgaHw<uint64_t>(s, in64).acquireReadElements(&elements, 0, 0, &acquired, &remaining,
                                                                    st);
           return uint64_t{0};
         }});
    ops.push_back(
        {"acquire write u64", Call::AcquireFifoWriteElementsU64, fifo, [=](auto&, uint32_t, Status& st) {
           uint64_t* elements = nullptr;
           size_t acquired = 0, remaining = 0;
           qvisl::FifoFpgaHw<uint64_t>(s, out64).acquireWriteElements(&elements, 0, 0, &acquired, &remaining,
                                                                      st);
           return uint64_t{0};
         }});
    ops.push_back({"release", Call::ReleaseFifoElements, fifo, [=](auto&, uint32_t, Status& st) {
                     qvisl::FifoFpgaHw<uint64_t>(s, in64).releaseElements(0, st);
                     return uint64_t{0};
                   }});
    ops.push_back({"endpoint", Call::GetPeerToPeerFifoEndpoint, fifo, [=](auto&, uint32_t, Status& st) {
                     return uint64_t{qvisl::FifoFpgaHw<uint64_t>(s, in64).getPeerToPeerEndpoint(st)};
                   }});
    return ops;
  }
};

TEST_F(WrapperOperations, AnErrorOnEntryMakesNoCallAndReadsGiveZero) {
  // With the endpoint set to 77, a 0 from the endpoint operation can only come from the wrapper
  // skipping its call.
  qvfpga_test::setPeerToPeerEndpoint(session_, in64_, 77);
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.name);
    Status status;
    // A negative code is an error already recorded on entry.
    status.setCode(-1, "x", "y", 1);
    const uint64_t before = totalCalls();
    // Each operation must return 0, leave every call count unchanged and keep the -1 rather than
    // overwrite it.
    EXPECT_EQ(op.run(*this, session_, status), 0u);
    EXPECT_EQ(totalCalls(), before);
    EXPECT_EQ(status.code, -1);
  }
}

TEST_F(WrapperOperations, LibraryCodesAreStoredByPrecedence) {
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.name);
    // An error is stored with the wrapper's component and file.
    Status failed;
    // Only the next call of this kind fails. The count rising by exactly one shows a failing call
    // is made once and not retried.
    qvfpga_test::failNextCall(op.call, -61234);
    const uint64_t before = qvfpga_test::callCount(op.call);
    op.run(*this, session_, failed);
    EXPECT_EQ(qvfpga_test::callCount(op.call), before + 1);
    EXPECT_EQ(failed.code, -61234);
    EXPECT_STREQ(failed.component, "qv7391API");
    EXPECT_STREQ(failed.file, op.file);

    // A warning is kept only while nothing else is recorded.
    Status warned;
    // A positive code is a warning; with an empty Status it is stored as is.
    qvfpga_test::failNextCall(op.call, 17);
    op.run(*this, session_, warned);
    EXPECT_EQ(warned.code, 17);
    Status earlier;
    // A warning already present wins over a later one: 5 survives the injected 17.
    earlier.setCode(5, "x", "y", 1);
    qvfpga_test::failNextCall(op.call, 17);
    op.run(*this, session_, earlier);
    EXPECT_EQ(earlier.code, 5);
  }
}

TEST_F(FpgaWrappers, RegistersReadWhatWasWritten) {
  Status status;
  qvisl::RegisterFpgaHw<uint32_t> r32(session_, reg32_);
  qvisl::RegisterFpgaHw<uint64_t> r64(session_, reg64_);
  EXPECT_EQ(r32.read(status), 0x11u);
  r64.write(0xFEDCBA9876543210ull, status);
  EXPECT_EQ(r64.read(status), 0xFEDCBA9876543210ull);
  // A width the register does not have fails and reads 0.
  qvisl::RegisterFpgaHw<uint32_t> wrong(session_, reg64_);
  EXPECT_EQ(wrong.read(status), 0u);
  EXPECT_EQ(status.code, kQvFpgaErrWrongType);
}

TEST_F(FpgaWrappers, RestartSkipsTheStartWhenTheStopFails) {
  qvisl::FifoFpgaHw<uint64_t> fifo(session_, in64_);
  Status ok;
  // restart issues a stop and then a start, one call each.
  fifo.restart(ok);
  EXPECT_EQ(ok.code, 0);
  EXPECT_EQ(qvfpga_test::callCount(Call::StopFifo), 1u);
  EXPECT_EQ(qvfpga_test::callCount(Call::StartFifo), 1u);

  Status failed;
  // The stop fails with a negative code, so the start is skipped and its count stays at 1.
  qvfpga_test::failNextCall(Call::StopFifo, -61999);
  fifo.restart(failed);
  EXPECT_EQ(failed.code, -61999);
  EXPECT_EQ(qvfpga_test::callCount(Call::StartFifo), 1u);

  // A warning from the stop still lets the start run.
  Status warned;
  qvfpga_test::failNextCall(Call::StopFifo, 3);
  fifo.restart(warned);
  EXPECT_EQ(warned.code, 3);
  // 2 counts the start from the first restart plus this one.
  EXPECT_EQ(qvfpga_test::callCount(Call::StartFifo), 2u);
}

TEST_F(FpgaWrappers, ReadOfNothingReportsWhatIsWaiting) {
  qvisl::FifoFpgaHw<uint64_t> fifo(session_, in64_);
  const uint64_t words[3] = {1, 2, 3};
  // pushElements returns how many elements the fake accepted, so the assert guards the counts that
  // follow.
  ASSERT_EQ(qvfpga_test::pushElements(session_, in64_, words, 3), 3u);
  Status status;
  size_t remaining = 0;
  // Asking for zero elements takes nothing and only reports the 3 waiting.
  fifo.read(nullptr, 0, 0, &remaining, status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(remaining, 3u);

  uint64_t got[2] = {};
  // Takes the first two words in order, got = {1, 2}, leaving 3 - 2 = 1 waiting.
  fifo.read(got, 2, 0, &remaining, status);
  EXPECT_EQ(got[1], 2u);
  EXPECT_EQ(remaining, 1u);
  // More than is waiting times out and takes nothing.
  fifo.read(got, 2, 0, &remaining, status);
  // Timeout 0 with 2 requested and 1 waiting gives kQvFpgaErrTimeout; remaining still 1 shows no
  // partial read.
  EXPECT_EQ(status.code, kQvFpgaErrTimeout);
  EXPECT_EQ(remaining, 1u);
}

TEST_F(FpgaWrappers, AcquisitionsPointIntoTheRingAndStopAtItsEnd) {
  qvisl::FifoFpgaHw<uint8_t> fifo(session_, in8_);
  Status status;
  size_t depth = 0;
  // The assert pins the ring at 16 slots, which the wrap arithmetic below depends on.
  fifo.configure(16, &depth, status);
  ASSERT_EQ(depth, 16u);
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(i);
  // Bytes 0..11 fill ring slots 0..11.
  qvfpga_test::pushElements(session_, in8_, bytes, 12);

  uint8_t* first = nullptr;
  size_t acquired = 0, remaining = 0;
  fifo.acquireReadElements(&first, 12, 0, &acquired, &remaining, status);
  ASSERT_EQ(acquired, 12u);
  EXPECT_EQ(first[11], 11);
  fifo.releaseElements(12, status);
  // Bytes 0..3 land in slots 12..15 and bytes 4..7 in slots 0..3.
  qvfpga_test::pushElements(session_, in8_, bytes, 8);  // wraps after 4 elements

  uint8_t* second = nullptr;
  // An acquisition is never split across the ring end: it covers slots 12..15, so 4 are acquired
  // and 4 remain.
  fifo.acquireReadElements(&second, 8, 0, &acquired, &remaining, status);
  EXPECT_EQ(acquired, 4u);
  EXPECT_EQ(remaining, 4u);
  EXPECT_EQ(second, first + 12);
  uint8_t* third = nullptr;
  // Slots 0..3 hold bytes 4..7, so third[3] is 7.
  fifo.acquireReadElements(&third, 4, 0, &acquired, &remaining, status);
  EXPECT_EQ(acquired, 4u);
  EXPECT_EQ(third, first);
  EXPECT_EQ(third[3], 7);
  // Releasing more than was acquired is refused.
  fifo.releaseElements(9, status);
  EXPECT_EQ(status.code, kQvFpgaErrInvalidParameter);
}

TEST_F(FpgaWrappers, FindResourceRoutesByKind) {
  qvisl::BitfileVurShared bitfile(session_);
  struct Case {
    int32_t kind;
    const char* name;
    Call call;
  };
  // Kinds 36 and 71 go to the FIFO lookup; 15, 35, 72 and -1 go to the register lookup.
  const Case cases[] = {
      {15, "r32", Call::FindRegisterPrivate}, {35, "r32", Call::FindRegisterPrivate},
      {36, "in8", Call::FindFifoPrivate},     {71, "in64", Call::FindFifoPrivate},
      {72, "r64", Call::FindRegisterPrivate}, {-1, "in64", Call::FindRegisterPrivate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const uint64_t before = qvfpga_test::callCount(c.call);
    // The result must match the fake's own resource id, and the chosen lookup must be counted
    // exactly once.
    EXPECT_EQ(bitfile.findResource(c.name, c.kind), qvfpga_test::findResource(session_, c.name));
    EXPECT_EQ(qvfpga_test::callCount(c.call), before + 1);
    // The type passed to the library is 0xFFFFFFFF whatever the kind.
    EXPECT_EQ(qvfpga_test::lastFindType(), 0xFFFFFFFFu);
  }
}

TEST_F(FpgaWrappers, FindResourceThrowsWhatTheLibraryReports) {
  qvisl::BitfileVurShared bitfile(session_);
  struct Case {
    const char* name;
    int32_t kind;
  };
  // A register through the FIFO lookup, an unknown name, no name at all.
  for (const Case& c : {Case{"r32", 53}, Case{"nothing", 15}, Case{nullptr, 15}}) {
    try {
      bitfile.findResource(c.name, c.kind);
      ADD_FAILURE() << "no exception";
    } catch (const qverr::Exception& e) {
      // describe splits the exception into code, file, line and component for comparison.
      const auto r = qvtest::describe(e);
      EXPECT_LT(r.code, 0);
      EXPECT_EQ(r.file, "qvisl/BitfileVurShared");
      EXPECT_EQ(r.line, 63);
      EXPECT_EQ(r.component, "qv7391API");
    }
  }
}

TEST_F(FpgaWrappers, AnInvalidHandleThrowsBeforeAnyCall) {
  try {
    // A handle with bit 0x2000 added is rejected inside the constructor.
    qvisl::BitfileVurShared bitfile(session_ | 0x2000);
    FAIL() << "no exception";
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(e.code(), -52);
    EXPECT_STREQ(e.json(),
                 "{\"error_constant\":\"-52\",\"file\":\"qvisl/BitfileVurShared\",\"line\":29,"
                 "\"component\":\"qv7391API\",\"reason:\":\"Invalid VUR handle!\"}");
  }
  // No signature call was counted, so the handle check happens before any library call.
  EXPECT_EQ(qvfpga_test::callCount(Call::GetBitfileSignature), 0u);
}

TEST_F(FpgaWrappers, ASignatureFailureThrowsTheLibraryCode) {
  // The constructor reads the bitfile signature and throws the library's own code when that call
  // fails.
  qvfpga_test::failNextCall(Call::GetBitfileSignature, -61042);
  try {
    qvisl::BitfileVurShared bitfile(session_);
    FAIL() << "no exception";
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(e.code(), -61042);
  }
  // A handle that was never opened also makes construction throw.
  EXPECT_THROW(qvisl::BitfileVurShared(session_ + 100), qverr::Exception);
}

}  // namespace
