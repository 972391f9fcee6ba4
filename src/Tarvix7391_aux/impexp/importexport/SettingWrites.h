// The session's attributes whose write sets others (the plug-in's composite attributes), with the
// attributes each one sets and those its write reads. A document's order of applying and the
// question whether the user set one depend on them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace impexp {

struct SettingWrite {
  int32_t id;
  // On every channel, for a per-channel one.
  std::initializer_list<int32_t> sets;
  std::initializer_list<int32_t> reads;
};

// Null when `id` is none of them.
const SettingWrite* findSettingWrite(int32_t id);

}  // namespace impexp
