// Desired values from a table in the test instead of the plug-in; reads are logged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "impexp/importexport/GetAttributeHelperInterface.h"
#include "zqivi/IviWrapperInterface.h"

namespace qvtest {

class FakeGetAttributeHelper final : public impexp::GetAttributeHelperInterface {
 public:
  using Value = std::variant<ViBoolean, ViSession, ViAddr, std::string, ViReal64, ViInt64, ViInt32>;
  struct Read {
    ViSession vi;
    std::string channel;
    int32_t id;
  };

  FakeGetAttributeHelper() = default;
  // `destroyed` is set when the helper is deleted.
  explicit FakeGetAttributeHelper(bool* destroyed) : destroyed_(destroyed) {}
  ~FakeGetAttributeHelper() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  // The value read for (id, channel); a read of an absent entry throws std::out_of_range.
  void set(int32_t id, const std::string& channel, Value value) { values_[{id, channel}] = std::move(value); }
  const std::vector<Read>& reads() const { return reads_; }

  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, ViBoolean& v) override {
    read(w, ch, id, v);
  }
  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, ViSession& v) override {
    read(w, ch, id, v);
  }
  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, ViAddr& v) override {
    read(w, ch, id, v);
  }
  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, std::string& v) override {
    read(w, ch, id, v);
  }
  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, ViReal64& v) override {
    read(w, ch, id, v);
  }
  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, ViInt64& v) override {
    read(w, ch, id, v);
  }
  void getDesiredValue(zqivi::IviWrapperInterface& w, const char* ch, int32_t id, ViInt32& v) override {
    read(w, ch, id, v);
  }
  // The engine's mark, as the plug-in answers for a composite that stands for its parts.
  bool compositeWasSetByUser(zqivi::IviWrapperInterface& w, const char* ch, int32_t id) override {
    return w.attributeWasSetByUser(ch, static_cast<ViAttr>(id)) == 1;
  }

 private:
  template <class T>
  void read(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id, T& value) {
    reads_.push_back({wrapper.getVi(), channel, id});
    value = std::get<T>(values_.at({id, channel}));
  }

  std::map<std::pair<int32_t, std::string>, Value> values_;
  std::vector<Read> reads_;
  bool* destroyed_ = nullptr;
};

}  // namespace qvtest
