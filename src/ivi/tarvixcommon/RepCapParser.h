// The plug-in's list parsers: each owns its table of the session's names and the grammar over
// it; a blank list stands for every instance in table order.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"
#include "qvslid/grammar/ChannelParser.h"
#include "qvslid/utilities/IviCapInfo.h"

namespace qverr {
struct Status;
}

namespace tarvixcommon {

class tRepCapParser {
 public:
  tRepCapParser(ViSession vi, const char* repCapName, int32_t count);
  tRepCapParser(const tRepCapParser&) = delete;
  tRepCapParser& operator=(const tRepCapParser&) = delete;
  virtual ~tRepCapParser() = default;

  // 0, or the failure as the report gives it.
  virtual ViStatus parse(const char* list);
  // The bare code.
  virtual ViStatus report(const qverr::Status& status);

  const qvslid::NullChannelParser& grammar() const { return grammar_; }
  const tarvix7391::nQVSIDL100::tIviCapInfo& table() const { return table_; }

 protected:
  ViSession session_;
  tarvix7391::nQVSIDL100::tIviCapInfo table_;
  qvslid::NullChannelParser grammar_;
  qvhtl::String list_;
  // Whether the session held an error when the parse began: the parser's record then gives way.
  bool heldError_ = false;
};

// The session's channels.
class tScopeChannelParser : public tRepCapParser {
 public:
  explicit tScopeChannelParser(ViSession vi);
  // Records an error on the session with the lines of the list, the unknown or repeated name and
  // the valid names, in the session's language, in place of the engine's own record of the name it
  // refused (an error recorded before the parse stays); a warning answers 0 and records nothing.
  ViStatus report(const qverr::Status& status) override;
};

// The P2P streams, of a count the caller knows.
class tP2PStreamListParser : public tRepCapParser {
 public:
  tP2PStreamListParser(ViSession vi, int32_t count) : tRepCapParser(vi, "P2PStreams", count) {}
};

}  // namespace tarvixcommon
