#include "EngineWrites.h"

#include <gtest/gtest.h>

#include <string_view>

#include "QvIviTestControl.h"

namespace qvtest {

namespace {

// rfind at position 0 is a prefix test, true for every typed Ivi_SetAttributeVi variant.
bool isWrite(qvivi_test::Call call) {
  return std::string_view(qvivi_test::callName(call)).rfind("Ivi_SetAttributeVi", 0) == 0;
}

// "vi,channel,id,flags,value" with a quoted channel that may hold commas.
std::string describe(const std::string& arguments) {
  // Skips the first field, the session.
  size_t at = arguments.find(',') + 1;
  // A quoted channel ends just after its closing quote, so commas inside it do not split. For
  // example, 5,"ch,1",100,0,3 gives channel "ch,1", id 100, flags 0 and value 3, written as "ch,1"
  // 100/0=3.
  size_t end = arguments[at] == '"' ? arguments.find('"', at + 1) + 1 : arguments.find(',', at);
  const std::string channel = arguments.substr(at, end - at);
  at = end + 1;
  end = arguments.find(',', at);
  const std::string id = arguments.substr(at, end - at);
  at = end + 1;
  end = arguments.find(',', at);
  // The value is everything after the fourth comma, so a quoted text holding commas stays whole.
  return channel + " " + id + "/" + arguments.substr(at, end - at) + "=" + arguments.substr(end + 1);
}

}  // namespace

std::vector<std::string> engineWrites(size_t from) {
  std::vector<std::string> found;
  const auto calls = qvivi_test::calls();
  for (size_t i = from; i < calls.size(); ++i) {
    if (isWrite(calls[i].call)) found.push_back(describe(calls[i].arguments));
  }
  return found;
}

// Each attribute is named "A<id>". Only Int32, Real64 and Boolean honour perChannel, repeated over
// "Channel"; Int64 and String are always added session-wide.
void addEngineAttributes(uint32_t vi, const std::vector<EngineAttribute>& attributes) {
  for (const EngineAttribute& a : attributes) {
    const std::string name = "A" + std::to_string(a.id);
    ViStatus status = 0;
    const char* cap = "Channel";
    switch (a.type) {
      case EngineAttribute::Int32:
        status = a.perChannel ? Ivi_AddRepeatedAttributeViInt32(vi, cap, a.id, name.c_str(), 0, 0, nullptr, nullptr,
                                                                nullptr)
                              : Ivi_AddAttributeViInt32(vi, a.id, name.c_str(), 0, 0, nullptr, nullptr, nullptr);
        break;
      case EngineAttribute::Int64:
        status = Ivi_AddAttributeViInt64(vi, a.id, name.c_str(), 0, 0, nullptr, nullptr, nullptr);
        break;
      case EngineAttribute::Real64:
        status = a.perChannel ? Ivi_AddRepeatedAttributeViReal64(vi, cap, a.id, name.c_str(), 0.0, 0, nullptr,
                                                                 nullptr, nullptr, 0)
                              : Ivi_AddAttributeViReal64(vi, a.id, name.c_str(), 0.0, 0, nullptr, nullptr, nullptr, 0);
        break;
      case EngineAttribute::String:
        status = Ivi_AddAttributeViString(vi, a.id, name.c_str(), a.defaultText, 0, nullptr, nullptr);
        break;
      case EngineAttribute::Boolean:
        status = a.perChannel ? Ivi_AddRepeatedAttributeViBoolean(vi, cap, a.id, name.c_str(), 0, 0, nullptr, nullptr)
                              : Ivi_AddAttributeViBoolean(vi, a.id, name.c_str(), 0, 0, nullptr, nullptr);
        break;
    }
    // A nonzero status is reported with the attribute's id, and the remaining attributes are still
    // added.
    EXPECT_EQ(status, 0) << a.id;
  }
}

}  // namespace qvtest
