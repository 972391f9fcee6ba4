// Makes the wrapper a session object owns.
#pragma once

#include "zqivi/IviWrapperInterface.h"

namespace zqivi {

class IviWrapperFactoryInterface {
 public:
  // The caller owns the wrapper and deletes it through its virtual destructor.
  virtual IviWrapperInterface* create(ViSession vi) = 0;
  virtual ~IviWrapperFactoryInterface() {}
};

class IviWrapperFactory final : public IviWrapperFactoryInterface {
 public:
  // Out of memory propagates as std::bad_alloc.
  IviWrapperInterface* create(ViSession vi) override;
};

}  // namespace zqivi
