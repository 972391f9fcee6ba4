// The exception that carries a status and its JSON description inside the device library.
#pragma once

#include <cstdint>
#include <exception>

#include "errors/Json.h"
#include "errors/Status.h"

namespace nQVAPALS100 {
struct tStatus;
}

namespace qverr {

class ExceptionBase {
 public:
  ExceptionBase() = default;
  // Takes the source's code and, when both share the allocator, its buffer.
  explicit ExceptionBase(Status& source);
  ExceptionBase(const ExceptionBase& other);
  ExceptionBase& operator=(const ExceptionBase&) = delete;
  virtual ~ExceptionBase();

  virtual const char* json() const;

  int32_t code() const { return status_.code; }
  Status& status() { return status_; }
  const Status& status() const { return status_; }

 private:
  // Copies take the description out of the source, as throwing does.
  mutable Status status_;
};

class Exception : public virtual ExceptionBase, public std::exception {
 public:
  Exception() = default;
  explicit Exception(Status& source) : ExceptionBase(source) {}
  Exception(const Exception& other) : ExceptionBase(other), std::exception(other) {}
  ~Exception() override = default;

  const char* what() const noexcept override;
};

}  // namespace qverr

inline constexpr const char* qverr_kComponent = "qv7391API";

// The component of the library the shared code runs in: each deliverable other than qv7391API
// defines its own, which overrides this library's default.
const char* qverr_libraryComponent();

void qverr_throwIfError(int32_t code);
void qverr_throwIfApalError(const nQVAPALS100::tStatus& record);
void qverr_throwIfApalErrorUnlessUnwinding(const nQVAPALS100::tStatus& record);
void qverr_throwIfStatusError(qverr::Status& status);

// Stores `code` by the precedence rule; when stored, writes "error_constant", "file", "line" and
// "component" at the root and returns a cursor there for further members, else a null cursor.
qverr_JsonCursor qverr_storeError(qverr::Status& status, int32_t code, const char* constant, const char* file,
                                  int32_t line, const char* component = qverr_kComponent);

// Fills a fresh exception's status with the root members of the raising convention.
// Returns false when the code was not stored (0), in which case no members were written.
bool qverr_prepare(qverr::Exception& exception, int32_t code, const char* constant, const char* file,
                   int32_t line, const char* component = qverr_kComponent);

// The raising convention: code, constant, file, line, component, then ordered-data detail.
[[noreturn]] void qverr_raise(int32_t code, const char* constant, const char* file, int32_t line);
// Same, with one text member beside the root members (a component's debug text); none when
// `text` is null.
[[noreturn]] void qverr_raiseWithRootText(int32_t code, const char* constant, const char* file, int32_t line,
                                          const char* member, const char* text);

namespace qverr::detail {
[[noreturn]] void raiseWith(int32_t code, const char* constant, const char* file, int32_t line,
                            const char* component, void (*detail)(void*, qverr_JsonCursor&), void* context);
}

// `detail(cursor)` appends ordered-data elements (usages, comments) at the cursor.
template <class Detail>
[[noreturn]] void qverr_raise(int32_t code, const char* constant, const char* file, int32_t line,
                              Detail&& detail) {
  qverr::detail::raiseWith(
      code, constant, file, line, qverr_kComponent,
      [](void* ctx, qverr_JsonCursor& cursor) {
        (*static_cast<std::remove_reference_t<Detail>*>(ctx))(cursor);
      },
      const_cast<void*>(static_cast<const void*>(&detail)));
}

// Same, with another component than the device library's.
template <class Detail>
[[noreturn]] void qverr_raiseFrom(const char* component, int32_t code, const char* constant, const char* file,
                                  int32_t line, Detail&& detail) {
  qverr::detail::raiseWith(
      code, constant, file, line, component,
      [](void* ctx, qverr_JsonCursor& cursor) {
        (*static_cast<std::remove_reference_t<Detail>*>(ctx))(cursor);
      },
      const_cast<void*>(static_cast<const void*>(&detail)));
}
