// Counts the instances of a channel list for the session, without expanding a blank list; a
// failure is recorded on the session with its translated text.
#pragma once

#include <cstdint>
#include <memory>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"
#include "qvslid/grammar/ChannelParser.h"
#include "qvslid/utilities/IviCapInfo.h"

namespace qverr {
struct Status;
}

namespace qvslid {

class RepCapListParser {
 public:
  explicit RepCapListParser(ViSession vi) : session_(vi) {}

  // Parses the list over a fresh channel table of `count` names; answers 0, a warning or the error.
  ViStatus parse(const char* list, int32_t count);
  // Records a non-zero code on the session and answers whether there was one.
  bool reportStatus(const qverr::Status& status);

  // Null until a parse; the parser keeps them until the next parse or its end.
  const ChannelParser* grammar() const { return grammar_.get(); }
  const tarvix7391::nQVSIDL100::tIviCapInfo* table() const { return table_.get(); }

 private:
  ViSession session_;
  qvhtl::String repCapName_;
  std::unique_ptr<ChannelParser> grammar_;
  std::unique_ptr<tarvix7391::nQVSIDL100::tIviCapInfo> table_;
  // Whether the session held an error when the parse began: the parser's record then gives way.
  bool heldError_ = false;
};

}  // namespace qvslid
