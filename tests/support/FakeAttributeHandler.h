// An attribute handler for tests: logs its calls with their arguments, answers scripted statuses
// and preset values, keeps what is set, and hands strings read with option 0 to the value sink.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugin/AttributeHandlerInterface.h"

namespace qvtest {

class FakeAttributeHandler final : public tarvixcommon::AttributeHandlerInterface {
 public:
  explicit FakeAttributeHandler(ViSession vi) : vi_(vi) {}
  FakeAttributeHandler(const FakeAttributeHandler&) = delete;
  FakeAttributeHandler& operator=(const FakeAttributeHandler&) = delete;
  ~FakeAttributeHandler() = default;

  // The answer of an operation by name from now on (0 when none is scripted). Reads write their
  // value also when they answer a warning.
  void script(const std::string& operation, ViStatus status) { answers_[operation] = status; }
  // The value a read of (channel, id) gives; "" is the session-wide instance.
  void setNumber(const std::string& channel, ViAttr id, double value) {
    values_[{channel, id}].number = value;
  }
  void setText(const std::string& channel, ViAttr id, const std::string& value) {
    values_[{channel, id}].text = value;
  }
  double number(const std::string& channel, ViAttr id) const;
  std::string text(const std::string& channel, ViAttr id) const;
  // "Name(channel,id[,option],value)": texts quoted (null when absent), numbers in decimal.
  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // Benchmarks switch the log off so that it does not grow.
  void setLogging(bool on) { logging_ = on; }

  ViStatus SetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean value) override;
  ViStatus GetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean* value) override;
  ViStatus SetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32 value) override;
  ViStatus GetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32* value) override;
  ViStatus SetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64 value) override;
  ViStatus GetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64* value) override;
  ViStatus SetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64 value) override;
  ViStatus GetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64* value) override;
  ViStatus SetAttributeString(ViConstString channelName, ViAttr id, ViConstString value) override;
  ViStatus GetAttributeString(ViConstString channelName, ViAttr id, tarvixcommon::tValueSink sink) override;
  ViStatus getReservedAttribute(ViConstString channelName, ViAttr id, void* value) override;
  ViStatus ResetAttribute(ViConstString channelName, ViAttr id) override;
  ViStatus GetAttributeWithOptionsInt32(ViConstString channelName, ViAttr id, ViInt32 option,
                                        ViInt32* value) override;
  ViStatus GetAttributeWithOptionsInt64(ViConstString channelName, ViAttr id, ViInt32 option,
                                        ViInt64* value) override;
  ViStatus GetAttributeWithOptionsDouble(ViConstString channelName, ViAttr id, ViInt32 option,
                                         ViReal64* value) override;
  ViStatus GetAttributeWithOptionsString(ViConstString channelName, ViAttr id, ViInt32 option,
                                         ViInt32 bufferSize, ViChar* buffer,
                                         tarvixcommon::tValueSink sink) override;
  ViStatus GetAttributeWithOptionsBoolean(ViConstString channelName, ViAttr id, ViInt32 option,
                                          ViBoolean* value) override;

 private:
  struct Value {
    double number = 0.0;
    std::string text;
  };
  using Key = std::pair<std::string, ViAttr>;

  // Logs the call and gives the scripted answer.
  template <class... Args>
  ViStatus answer(const char* operation, ViConstString channelName, ViAttr id, const Args&... args);
  Value& value(ViConstString channelName, ViAttr id) {
    return values_[{channelName != nullptr ? channelName : "", id}];
  }
  template <class T>
  ViStatus setNumber(const char* operation, ViConstString channelName, ViAttr id, T value);
  template <class T>
  ViStatus getNumber(const char* operation, ViConstString channelName, ViAttr id, const ViInt32* option,
                     T* value);

  ViSession vi_;
  std::map<std::string, ViStatus, std::less<>> answers_;
  std::map<Key, Value> values_;
  std::vector<std::string> log_;
  bool logging_ = true;
};

}  // namespace qvtest
