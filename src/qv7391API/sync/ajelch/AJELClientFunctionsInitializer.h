// Loads the synchronization library and fills the entry-point table; keeps the first failure.
#pragma once

#include "ajelch/AJELClientFunctions.h"
#include "errors/Status.h"

namespace ajel_wrapper {

class AJELClientFunctionsInitializer {
 public:
  virtual ~AJELClientFunctionsInitializer() = default;
  // True when the library and every entry point were found; otherwise the loading failure
  // replaces the caller's code and text.
  virtual bool checkLoaded(qverr::Status* status) = 0;
};

class AJELClientFunctionsInitializerImpl : public AJELClientFunctionsInitializer {
 public:
  // Never throws: the outcome stays in the load status.
  explicit AJELClientFunctionsInitializerImpl(AJELClientFunctions& functions);
  ~AJELClientFunctionsInitializerImpl() override;
  AJELClientFunctionsInitializerImpl(const AJELClientFunctionsInitializerImpl&) = delete;
  AJELClientFunctionsInitializerImpl& operator=(const AJELClientFunctionsInitializerImpl&) = delete;

  bool checkLoaded(qverr::Status* status) override;

 private:
  void* module_ = nullptr;
  qverr::Status loadStatus_;
};

}  // namespace ajel_wrapper
