// Owners of a module loaded at run time: the module is freed when its owner goes.
#pragma once

#include "errors/Status.h"
#include "platform/DynLib.h"

namespace qvdynlib {

class AutoLib {
 public:
  explicit AutoLib(void* module) : module_(module) {}
  AutoLib(const AutoLib&) = delete;
  AutoLib& operator=(const AutoLib&) = delete;
  virtual ~AutoLib();

  void* module() const { return module_; }

 private:
  void* module_;
};

// The module and the entry-point table resolved from it. Construction never fails: the load and
// resolution failures are left in `status` for the owner to report when it needs the library.
template <class Library>
class AutoLibWithInterface : public AutoLib {
 public:
  AutoLibWithInterface(const char* name, qverr::Status& status)
      : AutoLib(qvdynlib_load(name, status)), library_(module(), status) {}

  Library& library() { return library_; }

 private:
  Library library_;
};

}  // namespace qvdynlib
