// Class driver: the outside framework that owns the user's IVI session and drives the plug-in
// through MakeMeAScope and its TarvixSub_* exports.
#pragma once

#include <string>

#include "qvivi.h"

#define QVCLASS_API __attribute__((visibility("default")))

namespace classdriver {

struct ErrorInfo {
  ViStatus primary = 0;
  ViStatus secondary = 0;
  std::string elaboration;
};

class QVCLASS_API ClassDriver {
 public:
  ClassDriver() = default;
  ClassDriver(const ClassDriver&) = delete;
  ClassDriver& operator=(const ClassDriver&) = delete;
  // Closes what is still open.
  ~ClassDriver();

  // Opens an engine session; a language index of 0 or more is registered as attribute 1199999.
  ViStatus open(const char* optionString, ViInt32 languageIndex = -1);
  // Loads the plug-in "Tarvix7391" (or the test-control replacement) and binds its session:
  // MakeMeAScope(vi, 0, product code, 0).
  ViStatus makeMeAScope(ViInt32 productCode);
  // Records the resource as the session's resource descriptor (1050304), then
  // TarvixSub_IviInit(resource, 0, reset, vi).
  ViStatus init(const char* resource, ViBoolean reset);
  // Any export of the plug-in by name, or null.
  void* symbol(const char* name) const;
  // Calls an export that returns a status; a missing export answers qvivi::kErrorMissingFunction.
  template <class... Args>
  ViStatus call(const char* name, Args... args) const {
    auto* function = reinterpret_cast<ViStatus (*)(Args...)>(symbol(name));
    return function != nullptr ? function(args...) : qvivi::kErrorMissingFunction;
  }
  // The engine's error information of the session (read and cleared).
  ErrorInfo errorInfo() const;
  // TarvixSub_IviClose(vi) when the plug-in was bound, then Ivi_Dispose; the first failure wins.
  ViStatus close();

  ViSession session() const { return vi_; }

 private:
  ViSession vi_ = 0;
  void* plugin_ = nullptr;
  bool bound_ = false;
};

}  // namespace classdriver
