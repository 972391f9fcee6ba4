// One translator session for a library's error texts: a session made per text makes its translator
// (a Lua state with its scripts) per text, which costs far more than the text.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}
namespace qvxlator {
class Session;
}

namespace qvmxl {

// A session is used by one thread at a time, hence the lock. A session whose translation failed is
// dropped, so that a failure it keeps (a service that did not load) does not stay for the rest of
// the process.
class SharedSession {
 public:
  // Made here, so that whatever the session's making sets up outlives it at exit.
  SharedSession();
  ~SharedSession();
  SharedSession(const SharedSession&) = delete;
  SharedSession& operator=(const SharedSession&) = delete;

  // mxlate with the raw-text renderer through the shared session.
  void translate(const qverr::Status& description, uint32_t language, uint32_t flags, qvhtl::String& out,
                 qverr::Status& result);

 private:
  std::mutex mutex_;
  qvxlator::Session* session_ = nullptr;
};

// The library's one shared session, made at the first use.
SharedSession& sharedSession();

}  // namespace qvmxl
