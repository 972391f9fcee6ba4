// A builder that records each run into a shared log and can be told to fail.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "midt/BuilderBase.h"

namespace qvtest {

class RecordingBuilder : public midt::BuilderBase {
 public:
  RecordingBuilder(midt::internal::DependencyInterface* parent, std::string name,
                   std::vector<std::string>* log)
      : BuilderBase(parent, std::move(name)), log_(log) {}

  void execute() override {
    if (log_ != nullptr) log_->push_back(name());
    if (fail) throw std::runtime_error("builder failed: " + name());
  }

  // Makes this builder depend on another participant's vertex.
  void dependOn(midt::DependencyEnabledInterface& input) { addEdge(*this, input); }
  // Makes another participant's vertex depend on this builder.
  void feed(midt::DependencyEnabledInterface& output) { addEdge(output, *this); }

  bool fail = false;

 private:
  std::vector<std::string>* log_;
};

}  // namespace qvtest
