// Recording stand-ins of the five objects behind the synchronization library's function tables.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "ajelch/MtickAttributeController.h"
#include "ajelch/MtickSessionInterfaces.h"

namespace qvtest {

// Every call as "name(arguments)", with the status it was given.
struct Recorder {
  // Writes the name, then each argument with a comma before all but the first. The fold sets
  // separator to "," after each write, so note("f", s, 1, 2) gives "f(1,2)" and note("f", s) gives
  // "f()". With no arguments the fold is empty, hence [[maybe_unused]]. Arguments go through
  // operator<<, so a bool prints 1 or 0.
  template <class... Args>
  void note(const char* name, qverr::Status* status, const Args&... args) {
    std::ostringstream out;
    out << name << "(";
    [[maybe_unused]] const char* separator = "";
    ((out << separator << args, separator = ","), ...);
    out << ")";
    calls.push_back(out.str());
    statuses.push_back(status);
  }
  // note appends one entry to each vector per call, and nothing in Recorder clears them; the tests
  // clear calls between cases.
  std::vector<std::string> calls;
  std::vector<qverr::Status*> statuses;
};

class RecordingAttributes : public ajelch::MtickAttributeController, public Recorder {
 public:
  // Reports every attribute as present, which the adaptor test checks.
  void hasAttribute(const char* c, int32_t id, bool* exists, qverr::Status* s) override {
    note("hasAttribute", s, c, id);
    *exists = true;
  }
  void setBool(const char* c, int32_t id, bool v, qverr::Status* s) override { note("setBool", s, c, id, v); }
  void setDouble(const char* c, int32_t id, double v, qverr::Status* s) override {
    note("setDouble", s, c, id, v);
  }
  void setInt32(const char* c, int32_t id, int32_t v, qverr::Status* s) override {
    note("setInt32", s, c, id, v);
  }
  void setUInt32(const char* c, int32_t id, uint32_t v, qverr::Status* s) override {
    note("setUInt32", s, c, id, v);
  }
  void setUInt64(const char* c, int32_t id, uint64_t v, qverr::Status* s) override {
    note("setUInt64", s, c, id, v);
  }
  void setString(const char* c, int32_t id, const char* v, qverr::Status* s) override {
    note("setString", s, c, id, v);
  }
  // Logs only the first item and the count, so v must hold at least one item.
  void setStringList(const char* c, int32_t id, const char* const* v, size_t n, qverr::Status* s) override {
    note("setStringList", s, c, id, v[0], n);
  }
  // The getters write fixed values, true, 2.5, -3, 4 and 5, which the table and adaptor tests
  // expect back.
  void getBool(const char* c, int32_t id, bool* v, qverr::Status* s) override {
    note("getBool", s, c, id);
    *v = true;
  }
  void getDouble(const char* c, int32_t id, double* v, qverr::Status* s) override {
    note("getDouble", s, c, id);
    *v = 2.5;
  }
  void getInt32(const char* c, int32_t id, int32_t* v, qverr::Status* s) override {
    note("getInt32", s, c, id);
    *v = -3;
  }
  void getUInt32(const char* c, int32_t id, uint32_t* v, qverr::Status* s) override {
    note("getUInt32", s, c, id);
    *v = 4;
  }
  void getUInt64(const char* c, int32_t id, uint64_t* v, qverr::Status* s) override {
    note("getUInt64", s, c, id);
    *v = 5;
  }
  // Logs the receiver context and whether a receiver was given, as 1 or 0; the receiver itself is
  // never called.
  void getString(const char* c, int32_t id, void* rc, ajelch::MtickStringReceiver r,
                 qverr::Status* s) override {
    note("getString", s, c, id, rc, r != nullptr);
  }
  void getStringList(const char* c, int32_t id, void* rc, ajelch::MtickStringListReceiver r,
                     qverr::Status* s) override {
    note("getStringList", s, c, id, rc, r != nullptr);
  }
};

class RecordingController : public ajelch::MtickController, public Recorder {
 public:
  void initiate(qverr::Status* s) override { note("initiate", s); }
  void commit(qverr::Status* s) override { note("commit", s); }
  bool isDone(qverr::Status* s) override {
    note("isDone", s);
    return true;
  }
};

class RecordingDriverClient : public ajelch::MtickDriverClient, public Recorder {
 public:
  void startMeasurement(uint32_t v, qverr::Status* s) override { note("startMeasurement", s, v); }
  void stopMeasurement(uint32_t v, qverr::Status* s) override { note("stopMeasurement", s, v); }
  void sendSyncPulse(uint32_t v, qverr::Status* s) override { note("sendSyncPulse", s, v); }
  void reservedStep(uint32_t v, qverr::Status* s) override { note("reservedStep", s, v); }
  // Returns 1.5, the result the table test expects from readMeasurement.
  double readMeasurement(uint32_t a, uint32_t b, uint32_t c, qverr::Status* s) override {
    note("readMeasurement", s, a, b, c);
    return 1.5;
  }
};

class RecordingAdjustment : public ajelch::MtickAdjustment, public Recorder {
 public:
  void adjustMtickCoarse(uint32_t v, uint32_t steps, qverr::Status* s) override {
    note("adjustMtickCoarse", s, v, steps);
  }
  void reservedAdjustment(uint32_t v, double d, qverr::Status* s) override {
    note("reservedAdjustment", s, v, d);
  }
  void adjustSampleClockFine(double seconds, double d, qverr::Status* s) override {
    note("adjustSampleClockFine", s, seconds, d);
  }
  void adjustSampleClockCoarse(double time, qverr::Status* s) override {
    note("adjustSampleClockCoarse", s, time);
  }
};

class RecordingTimestamps : public ajelch::MtickTimestampAdjuster, public Recorder {
 public:
  // Logs whether each out-pointer is non-null, then writes 6 and 7 through both unconditionally,
  // so callers must pass real pointers.
  bool getRecordTimestamp(uint32_t record, uint64_t* n, uint64_t* d, qverr::Status* s) override {
    note("getRecordTimestamp", s, record, n != nullptr, d != nullptr);
    *n = 6;
    *d = 7;
    return true;
  }
};

}  // namespace qvtest
