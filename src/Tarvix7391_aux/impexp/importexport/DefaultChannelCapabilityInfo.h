// The channel list that document and session channel strings are parsed against: "0" to "63".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qvslid/grammar/RepCapInfo.h"

namespace impexp {

class DefaultChannelCapabilityInfo final : public qvslid::iRepCapInfo {
 public:
  DefaultChannelCapabilityInfo();
  DefaultChannelCapabilityInfo(const DefaultChannelCapabilityInfo&) = delete;
  DefaultChannelCapabilityInfo& operator=(const DefaultChannelCapabilityInfo&) = delete;

  int32_t indexOf(const char* name) const override;
  const char* nameAt(uint32_t position) const override;
  const char* allNames() const override { return all_.c_str(); }
  int32_t count() const override { return static_cast<int32_t>(names_.size()); }

  // The library's one instance, built when it loads.
  static const DefaultChannelCapabilityInfo& instance();

 private:
  std::vector<std::string> names_;
  std::string all_;
  std::map<std::string, int32_t, std::less<>> indices_;
};

}  // namespace impexp
