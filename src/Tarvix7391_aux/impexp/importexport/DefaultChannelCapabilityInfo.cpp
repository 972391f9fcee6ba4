/*
 * Builds once, at library load, a fixed table of 64 channel names "0" to "63", their comma-joined
 * list and a name-to-index map, and answers every lookup from it.
 */
#include "impexp/importexport/DefaultChannelCapabilityInfo.h"

namespace impexp {

namespace {

const DefaultChannelCapabilityInfo gDefaultChannels;

}  // namespace

DefaultChannelCapabilityInfo::DefaultChannelCapabilityInfo() {
  for (int32_t i = 0; i < 64; ++i) {
    names_.push_back(std::to_string(i));
    // No comma before the first name, which gives "0,1,2,...,63".
    all_ += (i == 0 ? "" : ",") + names_.back();
    indices_.emplace(names_.back(), i);
  }
}

int32_t DefaultChannelCapabilityInfo::indexOf(const char* name) const {
  if (name == nullptr) return -1;
  // std::less<> lets the map search by string_view without building a std::string.
  const auto found = indices_.find(std::string_view(name));
  return found != indices_.end() ? found->second : -1;
}

const char* DefaultChannelCapabilityInfo::nameAt(uint32_t position) const {
  // A position of 64 or more gives an empty name instead of failing.
  return position < names_.size() ? names_[position].c_str() : "";
}

const DefaultChannelCapabilityInfo& DefaultChannelCapabilityInfo::instance() { return gDefaultChannels; }

}  // namespace impexp
