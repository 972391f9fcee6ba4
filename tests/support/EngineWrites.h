// The stand-in engine's attribute writes, as the plug-in's configuration tests read them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qvtest {

// Every Ivi_SetAttributeVi* call logged from position `from` on, as "<channel> <id>/<flags>=<value>":
// the channel null or quoted, texts quoted.
std::vector<std::string> engineWrites(size_t from = 0);

// Registers attributes in the stand-in engine with default values and no callbacks.
struct EngineAttribute {
  enum Type { Int32, Int64, Real64, String, Boolean };
  int32_t id;
  Type type;
  bool perChannel;
  const char* defaultText = "";
};
void addEngineAttributes(uint32_t vi, const std::vector<EngineAttribute>& attributes);

}  // namespace qvtest
