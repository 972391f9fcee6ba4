// A renderer that gives a fixed text, or fails, and remembers what it was asked.
#pragma once

#include <string>

#include "errors/Status.h"
#include "platform/HtlString.h"
#include "zqivi/MxlWrapper.h"

namespace zqivitest {

class FixedMxl : public zqivi::MxlWrapper {
 public:
  explicit FixedMxl(std::string text, bool fail = false) : text_(std::move(text)), fail_(fail) {}
  void translate(const qverr::Status& status, int32_t language, uint32_t flags, qvhtl::String& text,
                 qverr::Status& translation) override {
    language_ = language;
    flags_ = flags;
    code_ = status.code;
    text.assign(text_, translation);
    if (fail_) qverr_setCode(&translation, -52000);
  }
  int32_t language_ = -1;
  uint32_t flags_ = 0;
  int32_t code_ = 0;

 private:
  std::string text_;
  bool fail_;
};

}  // namespace zqivitest
