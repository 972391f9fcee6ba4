// Keeps the first error (or, without one, the first warning) with its JSON description until cleared.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "errors/Status.h"

namespace atat {

class ErrorStore {
 public:
  ErrorStore() = default;
  ErrorStore(const ErrorStore&) = delete;
  ErrorStore& operator=(const ErrorStore&) = delete;
  virtual ~ErrorStore();

  // False when the code was not stored, or the text could not be copied.
  virtual bool storeError(const qverr::Status& status);
  virtual bool retrieveError(qverr::Status& status);
  virtual std::string errorJSON();
  // Writes at most `size` bytes, always zero-terminated; returns the size the whole text needs
  // (0 when there is no text).
  virtual size_t copyErrorJSON(char* buffer, size_t size);
  virtual void clearError();

 private:
  std::mutex lock_;
  qverr::Status status_;
};

// The store for errors that belong to no session.
ErrorStore& processErrorStore();

}  // namespace atat
