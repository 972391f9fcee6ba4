/*
 * Implements the fake handler: every interface call goes through answer, which appends a formatted
 * log entry while logging is on and returns the status scripted for the operation's name, or 0.
 * Setters store into a Value keyed by (channel, id) only when that status is not negative. Getters
 * read the same map, so a later get of that channel and id returns what was set. A null channel
 * name is keyed as "". Positive statuses still store or deliver values; negative ones leave both
 * the map and the output untouched.
 */
#include "FakeAttributeHandler.h"

#include <cstring>
#include <sstream>
#include <string_view>

namespace qvtest {

namespace {

// A null text is logged as bare null, so an absent channel differs from an empty one ("").
std::string quoted(ViConstString text) { return text != nullptr ? "\"" + std::string(text) + "\"" : "null"; }

template <class... Args>
std::string entry(const char* operation, ViConstString channelName, ViAttr id, const Args&... args) {
  std::ostringstream out;
  out << operation << '(' << quoted(channelName) << ',' << id;
  ((out << ',' << args), ...);
  out << ')';
  return out.str();
}

}  // namespace

template <class... Args>
ViStatus FakeAttributeHandler::answer(const char* operation, ViConstString channelName, ViAttr id,
                                      const Args&... args) {
  if (logging_) log_.push_back(entry(operation, channelName, id, args...));
  // answers_ has a transparent comparator, so the lookup by string_view needs no temporary
  // std::string.
  const auto found = answers_.find(std::string_view(operation));
  return found != answers_.end() ? found->second : 0;
}

// find does not insert: an unknown key reads 0.0, unlike the private value(), which creates the
// entry.
double FakeAttributeHandler::number(const std::string& channel, ViAttr id) const {
  const auto found = values_.find({channel, id});
  return found != values_.end() ? found->second.number : 0.0;
}

std::string FakeAttributeHandler::text(const std::string& channel, ViAttr id) const {
  const auto found = values_.find({channel, id});
  return found != values_.end() ? found->second.text : std::string();
}

template <class T>
ViStatus FakeAttributeHandler::setNumber(const char* operation, ViConstString channelName, ViAttr id,
                                         T number) {
  // Unary + promotes integers narrower than int, so a character-sized value is logged as digits.
  // Storage is a double, so a 64-bit integer beyond 2^53 reads back rounded.
  const ViStatus status = answer(operation, channelName, id, +number);
  if (status >= 0) value(channelName, id).number = static_cast<double>(number);
  return status;
}

template <class T>
ViStatus FakeAttributeHandler::getNumber(const char* operation, ViConstString channelName, ViAttr id,
                                         const ViInt32* option, T* out) {
  // When an option is given, it is logged between the id and any further arguments.
  const ViStatus status =
      option != nullptr ? answer(operation, channelName, id, *option) : answer(operation, channelName, id);
  // value() inserts a zero entry for an unknown key, so reading an unset attribute yields 0 and
  // creates the entry.
  if (status >= 0) *out = static_cast<T>(value(channelName, id).number);
  return status;
}

ViStatus FakeAttributeHandler::SetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean value) {
  return setNumber("SetAttributeBoolean", channelName, id, value);
}
ViStatus FakeAttributeHandler::GetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean* value) {
  return getNumber("GetAttributeBoolean", channelName, id, nullptr, value);
}
ViStatus FakeAttributeHandler::SetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32 value) {
  return setNumber("SetAttributeInt32", channelName, id, value);
}
ViStatus FakeAttributeHandler::GetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32* value) {
  return getNumber("GetAttributeInt32", channelName, id, nullptr, value);
}
ViStatus FakeAttributeHandler::SetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64 value) {
  return setNumber("SetAttributeInt64", channelName, id, value);
}
ViStatus FakeAttributeHandler::GetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64* value) {
  return getNumber("GetAttributeInt64", channelName, id, nullptr, value);
}
ViStatus FakeAttributeHandler::SetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64 value) {
  return setNumber("SetAttributeDouble", channelName, id, value);
}
ViStatus FakeAttributeHandler::GetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64* value) {
  return getNumber("GetAttributeDouble", channelName, id, nullptr, value);
}
ViStatus FakeAttributeHandler::SetAttributeString(ViConstString channelName, ViAttr id, ViConstString text) {
  const ViStatus status = answer("SetAttributeString", channelName, id, quoted(text));
  // A null text is stored as "".
  if (status >= 0) value(channelName, id).text = text != nullptr ? text : "";
  return status;
}
ViStatus FakeAttributeHandler::GetAttributeString(ViConstString channelName, ViAttr id,
                                                  tarvixcommon::tValueSink sink) {
  const ViStatus status = answer("GetAttributeString", channelName, id);
  // The sink is called only on a non-negative status and when it is non-null, and it receives the
  // stored text.
  if (status >= 0 && sink != nullptr) sink(vi_, id, value(channelName, id).text.c_str());
  return status;
}
// Only logs and answers; the value pointer is never written.
ViStatus FakeAttributeHandler::getReservedAttribute(ViConstString channelName, ViAttr id, void*) {
  return answer("getReservedAttribute", channelName, id);
}
// Only logs and answers; the stored value is kept.
ViStatus FakeAttributeHandler::ResetAttribute(ViConstString channelName, ViAttr id) {
  return answer("ResetAttribute", channelName, id);
}
ViStatus FakeAttributeHandler::GetAttributeWithOptionsInt32(ViConstString channelName, ViAttr id,
                                                            ViInt32 option, ViInt32* value) {
  return getNumber("GetAttributeWithOptionsInt32", channelName, id, &option, value);
}
ViStatus FakeAttributeHandler::GetAttributeWithOptionsInt64(ViConstString channelName, ViAttr id,
                                                            ViInt32 option, ViInt64* value) {
  return getNumber("GetAttributeWithOptionsInt64", channelName, id, &option, value);
}
ViStatus FakeAttributeHandler::GetAttributeWithOptionsDouble(ViConstString channelName, ViAttr id,
                                                             ViInt32 option, ViReal64* value) {
  return getNumber("GetAttributeWithOptionsDouble", channelName, id, &option, value);
}
ViStatus FakeAttributeHandler::GetAttributeWithOptionsBoolean(ViConstString channelName, ViAttr id,
                                                              ViInt32 option, ViBoolean* value) {
  return getNumber("GetAttributeWithOptionsBoolean", channelName, id, &option, value);
}

// As the device-support client does: option 0 to the sink, else into the buffer, cut to fit and
// answering the needed size.
ViStatus FakeAttributeHandler::GetAttributeWithOptionsString(ViConstString channelName, ViAttr id,
                                                             ViInt32 option, ViInt32 bufferSize,
                                                             ViChar* buffer, tarvixcommon::tValueSink sink) {
  // The buffer is logged as "buffer" or "null" rather than as an address, so that logs compare
  // equal between runs.
  const ViStatus status = answer("GetAttributeWithOptionsString", channelName, id, option, bufferSize,
                                 buffer != nullptr ? "buffer" : "null");
  if (status < 0) return status;
  const std::string& text = value(channelName, id).text;
  // Option 0 delivers through the sink and ignores the buffer and its size.
  if (option == 0) {
    if (sink != nullptr) sink(vi_, id, text.c_str());
    return status;
  }
  // The needed size counts the terminator: "abc" needs 4.
  const auto needed = static_cast<ViInt32>(text.size() + 1);
  if (buffer != nullptr && bufferSize >= 1) {
    // At most bufferSize - 1 characters are copied, then a terminator. For example, "abc" with
    // bufferSize 3 leaves "ab" in the buffer.
    const size_t n =
        text.size() < static_cast<size_t>(bufferSize - 1) ? text.size() : static_cast<size_t>(bufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  // A short buffer answers the needed size instead of the status, including a null buffer with
  // size 0. For example, "abc" with bufferSize 3 answers 4.
  return bufferSize < needed ? needed : status;
}

}  // namespace qvtest
