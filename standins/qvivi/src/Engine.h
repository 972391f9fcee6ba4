// State of the in-process IVI engine. One mutex guards it; it is never held while a driver
// callback runs, since callbacks call back into the engine.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QvIviTestControl.h"
#include "qvivi.h"

namespace qvivi {

using Lock = std::unique_lock<std::mutex>;

struct Value {
  int64_t i = 0;
  double d = 0.0;
  std::string s;
  void* p = nullptr;
};

struct Instance {
  Value value;
  bool cached = false;
  bool setByUser = false;
  bool everSetByUser = false;
};

struct Attribute {
  ViAttr id = 0;
  std::string name;
  ViInt32 type = 0;
  ViInt32 flags = 0;
  Value defaultValue;
  std::array<ViAddr, 7> callbacks{};  // indexed by callback kind
  IviRangeTablePtr rangeTable = nullptr;
  ViInt32 comparePrecision = 0;
  std::string repCap;  // empty: one value for the session
  std::map<std::string, Instance> instances;
  std::vector<std::pair<ViAttr, bool>> invalidations;
};

struct ErrorInfo {
  ViStatus primary = 0;
  ViStatus secondary = 0;
  std::string elaboration;
};

struct SessionLock {
  std::thread::id owner;
  int32_t count = 0;
};

struct Session {
  std::map<ViAttr, Attribute> attributes;
  std::vector<ViAttr> order;  // registration order
  // Repeated capabilities by name; the channel table is "Channel". Names compare without case.
  std::map<std::string, std::vector<std::string>> repCaps;
  // Virtual names by repeated capability (lower case), each coerced to its physical name's text.
  std::map<std::string, std::map<std::string, std::string>> virtualNames;
  ErrorInfo error;
  std::string valueSink;  // Ivi_SetValInStringCallback's text for the read under way
  bool valueSinkSet = false;
};

struct State {
  std::mutex mutex;
  std::condition_variable lockReleased;
  std::map<uint32_t, SessionLock> locks;
  std::map<ViSession, Session> sessions;
  ViSession nextSession = 1;
  std::map<IviRangeTablePtr, ViInt32> rangeTables;  // tables made here, with their capacity
  std::array<int32_t, static_cast<size_t>(qvivi_test::Call::Count)> nextResults{};
  std::array<int32_t, static_cast<size_t>(qvivi_test::Call::Count)> everyResults{};
  std::array<std::function<void()>, static_cast<size_t>(qvivi_test::Call::Count)> afterNext{};
  std::vector<qvivi_test::CallRecord> log;
  bool logging = true;
};

State& state();

// Under the state lock: the session, or null.
Session* findSession(ViSession vi);
// Under the state lock: the error information of a session, or of the calling thread for 0.
ErrorInfo* errorInfo(ViSession vi);
// Records error information unless an error is already recorded.
void recordError(ViSession vi, ViStatus primary, const std::string& elaboration);

std::string lower(std::string text);
std::vector<std::string> splitList(const std::string& text);
std::vector<std::string>* findRepCap(Session& session, const std::string& name);

// Adds an inherent attribute during session creation (no callbacks, no range table).
void addInherent(Session& session, ViAttr id, const char* name, ViInt32 type, ViInt32 flags,
                 const Value& value);

// Range-table evaluation shared by attribute checks and the table queries. The entry index that
// holds `value`, or -1.
ViInt32 findEntryForValue(IviRangeTablePtr table, double value);
ViInt32 countEntries(IviRangeTablePtr table);

}  // namespace qvivi
