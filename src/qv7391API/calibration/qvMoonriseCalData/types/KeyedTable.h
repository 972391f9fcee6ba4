// The shape of every calibration table: one map from a configuration key to a constant.
#pragma once

#include <map>

namespace qvMoonriseCalData {

[[noreturn]] void raiseChannelConfigurationNotFound();

template <class Key, class Value>
class KeyedTable {
 public:
  const Value& at(const Key& key) const {
    const auto entry = entries.find(key);
    if (entry == entries.end()) raiseChannelConfigurationNotFound();
    return entry->second;
  }

  std::map<Key, Value> entries;
};

}  // namespace qvMoonriseCalData
