// One operation per entry point of the synchronization library; an entry point is called only when
// the library and all eight entry points were found.
#pragma once

#include <cstdint>
#include <memory>

#include "ajelch/AJELClientFunctions.h"

namespace ajel_wrapper {

class AJELClientFunctionsInitializer;

// Each operation takes the caller's status last and returns the entry point's result, or the default
// (0, false) when it did not call it.
class AJELClientInterfaceWrapper {
 public:
  virtual ~AJELClientInterfaceWrapper() = default;
  virtual void registerSession(uint32_t key, uint32_t version, uint32_t version2, void* primaryBlock,
                               void* secondaryBlock, void* reserved, qverr::Status* status) = 0;
  virtual uint32_t registerSessionGetKey(uint32_t version, uint32_t version2, void* primaryBlock,
                                         void* secondaryBlock, void* reserved, qverr::Status* status) = 0;
  virtual void unregisterSession(uint32_t key, qverr::Status* status) = 0;
  virtual bool getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                               uint64_t* denominator, qverr::Status* status) = 0;
  virtual void registerRemoteSession(uint32_t a, uint32_t b, uint32_t c, uint32_t d, void* p, void* q,
                                     qverr::Status* status) = 0;
  virtual void unregisterRemoteSession(uint32_t a, qverr::Status* status) = 0;
  virtual void getServerSessionFromRemoteClientSession(uint32_t a, void* p, qverr::Status* status) = 0;
  virtual void getRemoteClientSessionFromServerSession(uint32_t a, void* p, qverr::Status* status) = 0;
};

class AJELClientInterfaceWrapperImpl : public AJELClientInterfaceWrapper {
 public:
  // Loads the library; a missing library or entry point shows only when an operation is called.
  AJELClientInterfaceWrapperImpl();
  ~AJELClientInterfaceWrapperImpl() override;
  AJELClientInterfaceWrapperImpl(const AJELClientInterfaceWrapperImpl&) = delete;
  AJELClientInterfaceWrapperImpl& operator=(const AJELClientInterfaceWrapperImpl&) = delete;

  void registerSession(uint32_t key, uint32_t version, uint32_t version2, void* primaryBlock,
                       void* secondaryBlock, void* reserved, qverr::Status* status) override;
  uint32_t registerSessionGetKey(uint32_t version, uint32_t version2, void* primaryBlock,
                                 void* secondaryBlock, void* reserved, qverr::Status* status) override;
  void unregisterSession(uint32_t key, qverr::Status* status) override;
  bool getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator, uint64_t* denominator,
                       qverr::Status* status) override;
  void registerRemoteSession(uint32_t a, uint32_t b, uint32_t c, uint32_t d, void* p, void* q,
                             qverr::Status* status) override;
  void unregisterRemoteSession(uint32_t a, qverr::Status* status) override;
  void getServerSessionFromRemoteClientSession(uint32_t a, void* p, qverr::Status* status) override;
  void getRemoteClientSessionFromServerSession(uint32_t a, void* p, qverr::Status* status) override;

  const AJELClientFunctions& functions() const { return functions_; }

 private:
  // The default result is the value-initialised one (0, false).
  template <class Entry, class... Args>
  auto call(Entry entry, qverr::Status* status, Args... args);

  AJELClientFunctions functions_;
  std::unique_ptr<AJELClientFunctionsInitializer> initializer_;
};

}  // namespace ajel_wrapper
