// The service's objects over the in-memory table of resources.
#include "qvsysapi.h"

#include <new>
#include <optional>
#include <string_view>

#include "State.h"

namespace qvsysapi_impl {

// One State for the whole library, built on the first call; every object and the test control
// reach the same table, queues, log and counters through it.
State& state() {
  static State s;
  return s;
}

namespace {

using qvsysapi_test::Call;
using qvsysapi_test::Resource;

// Expert-indexed properties: the base plus the expert's index, below the next base.
constexpr uint32_t kMaxExperts = 0x1000;

// Under the lock: the injected result of this call, if one is due.
std::optional<QvSysResult> injected(Call call) {
  // Only the front entry of the call's queue counts. While its skip is above zero, each call
  // lowers it by one and goes on normally. So setResult(GetInt, code, 2) lets two GetInt calls
  // through and makes the third return code; that entry is then popped and the next queued one
  // takes over.
  auto found = state().injected.find(call);
  if (found == state().injected.end() || found->second.empty()) return std::nullopt;
  Injected& next = found->second.front();
  if (next.skip > 0) {
    --next.skip;
    return std::nullopt;
  }
  const QvSysResult code = next.code;
  found->second.pop_front();
  return code;
}

// Every outcome, injected or not, is appended to the log with the property asked for, so the test
// side can check the order of calls. The result passes back unchanged, so callers can return
// through it.
QvSysResult logged(Call call, uint32_t property, QvSysResult result) {
  state().calls.push_back({call, property, result});
  return result;
}

// A null text reads as empty, so a null identifier finds no resource and a null expert list yields
// no names.
std::u16string_view view(const char16_t* text) { return text != nullptr ? std::u16string_view(text) : u""; }

// Folds only ASCII A to Z; any other character must match exactly, and the lengths must agree
// first.
bool equalNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char16_t c) {
      return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Exact, case-sensitive comparison; with duplicate identifiers the first added wins, and a miss
// gives null.
Resource* findResource(std::u16string_view identifier) {
  for (Resource& resource : state().resources) {
    if (resource.identifier == identifier) return &resource;
  }
  return nullptr;
}

// Allocated with new[] so qvsysFreeString can delete[] it. Each successful copy raises
// liveStrings, so the caller must hold the lock. Running out of memory gives null and leaves the
// count alone.
QvSysString copyString(std::u16string_view text) {
  auto* copy = new (std::nothrow) char16_t[text.size() + 1];
  if (copy == nullptr) return nullptr;
  text.copy(copy, text.size());
  copy[text.size()] = 0;
  ++state().liveStrings;
  return copy;
}

// On failure *out is null, so the caller never frees garbage.
QvSysResult handOut(std::u16string_view text, QvSysString* out) {
  *out = copyString(text);
  return *out != nullptr ? kQvSysOk : kQvSysErrOutOfMemory;
}

// Counts itself among the live objects until released.
template <class Interface>
class Object : public Interface {
 public:
  // Built only through create, and every caller of create holds the lock, so this increment needs
  // no lock of its own.
  Object() { ++state().liveObjects; }
  virtual ~Object() = default;
  // The lock covers only the counter; the object is deleted after the lock is dropped and must not
  // be touched after release.
  void release() override {
    {
      std::lock_guard<std::mutex> lock(state().mutex);
      --state().liveObjects;
    }
    delete this;
  }
};

// An allocation failure yields null instead of throwing; each call site turns that into
// kQvSysErrOutOfMemory.
template <class T, class... Args>
T* create(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

class Filter final : public Object<qvsysFilter> {
 public:
  // An injected result wins even over an unknown property. Only the search-name property is
  // accepted. A null value sets an empty name that still counts as set, so the filter then matches
  // only experts whose search name is empty.
  QvSysResult setStringProperty(uint32_t property, const char16_t* value) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(Call::SetFilterProperty))
      return logged(Call::SetFilterProperty, property, *code);
    if (property != kQvSysExpertSearchName)
      return logged(Call::SetFilterProperty, property, kQvSysErrUnknownProperty);
    name_ = view(value);
    hasName_ = true;
    return logged(Call::SetFilterProperty, property, kQvSysOk);
  }

  // Under the lock.
  bool matches(const Resource& resource, const std::vector<std::u16string_view>& experts) const {
    // A resource matches when any of its experts has a name equal, case-sensitive, to one listed.
    // If a search name was set, that expert's search name must also equal it, ASCII case aside.
    // With no name set, a listed expert name is enough. An empty list matches nothing.
    for (const qvsysapi_test::Expert& expert : resource.experts) {
      for (std::u16string_view named : experts) {
        if (expert.name == named && (!hasName_ || equalNoCase(expert.searchName, name_))) return true;
      }
    }
    return false;
  }

 private:
  std::u16string name_;
  // Separates a name never set from one set to empty.
  bool hasName_ = false;
};

class ResourceObject final : public Object<qvsysResource> {
 public:
  // Holds only the identifier and looks the resource up afresh on each read. So updateResource
  // changes are seen, and a resource dropped by resetAll reads as unknown.
  explicit ResourceObject(std::u16string identifier) : identifier_(std::move(identifier)) {}

  const std::u16string& identifier() const { return identifier_; }

  QvSysResult getInt(uint32_t property, int32_t* value) override {
    return read(Call::GetInt, property, value, [&](const Resource& resource, int32_t& out) {
      // The count is the number of experts, e.g. 3 for a resource with three experts.
      if (property != kQvSysExpertCount) return kQvSysErrUnknownProperty;
      out = static_cast<int32_t>(resource.experts.size());
      return kQvSysOk;
    });
  }

  QvSysResult getDouble(uint32_t property, double* value) override {
    return read(Call::GetDouble, property, value, [&](const Resource& resource, double& out) {
      if (property == kQvSysSelfCalibrationTemperature) {
        out = resource.selfCalibrationTemperature;
      } else if (property == kQvSysExternalCalibrationTemperature) {
        out = resource.externalCalibrationTemperature;
      } else {
        return kQvSysErrUnknownProperty;
      }
      return kQvSysOk;
    });
  }

  QvSysResult getString(uint32_t property, QvSysString* value) override {
    return read(Call::GetString, property, value, [&](const Resource& resource, QvSysString& out) {
      if (property == kQvSysResourceIdentifier) return handOut(resource.identifier, &out);
      // Each expert text owns a block of kMaxExperts properties from its base, so base plus 2
      // reads the third expert's text.
      const std::pair<uint32_t, std::u16string qvsysapi_test::Expert::*> indexed[] = {
          {kQvSysExpertName, &qvsysapi_test::Expert::name},
          {kQvSysExpertSearchName, &qvsysapi_test::Expert::searchName},
          {kQvSysExpertResourceName, &qvsysapi_test::Expert::resourceName},
          {kQvSysExpertRoutingName, &qvsysapi_test::Expert::routingName},
      };
      // The first base whose block holds the property decides. An index past the list, e.g. 2 for
      // a resource with two experts, ends the search with kQvSysErrUnknownProperty rather than
      // trying later bases.
      for (const auto& [base, member] : indexed) {
        if (property >= base && property - base < kMaxExperts) {
          const uint32_t index = property - base;
          if (index >= resource.experts.size()) break;
          return handOut(resource.experts[index].*member, &out);
        }
      }
      return kQvSysErrUnknownProperty;
    });
  }

  QvSysResult getDateTime(uint32_t property, qvsysDateTime* value) override {
    return read(Call::GetDateTime, property, value, [&](const Resource& resource, qvsysDateTime& out) {
      if (property == kQvSysSelfCalibrationDate) {
        out = resource.selfCalibrationDate;
      } else if (property == kQvSysExternalCalibrationDate) {
        out = resource.externalCalibrationDate;
      } else {
        return kQvSysErrUnknownProperty;
      }
      return kQvSysOk;
    });
  }

 private:
  // The property of the resource as the table holds it now.
  template <class T, class Pick>
  QvSysResult read(Call call, uint32_t property, T* value, Pick pick) {
    // Checks run in order: an injected result first (even with a null value pointer), then a null
    // value, then a resource gone from the table, and only then the property. All of it happens
    // under one lock, so the table cannot change mid-read.
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(call)) return logged(call, property, *code);
    const Resource* resource = findResource(identifier_);
    QvSysResult result = kQvSysErrNullPointer;
    if (value != nullptr) result = resource != nullptr ? pick(*resource, *value) : kQvSysErrUnknownResource;
    return logged(call, property, result);
  }

  std::u16string identifier_;
};

class Enumerator final : public Object<qvsysEnumerator> {
 public:
  explicit Enumerator(std::vector<std::u16string> identifiers) : identifiers_(std::move(identifiers)) {}

  // Each delivered element is a new ResourceObject that the caller must release. next_ moves only
  // past delivered ones, so a failed allocation stops the batch and that identifier is tried again
  // next time. With three identifiers, next(2) gives 2 and kQvSysOk, then next(2) gives 1 and
  // kQvSysFalse; a count of 0 gives 0 and kQvSysOk.
  QvSysResult next(uint32_t count, qvsysResource** resources, uint32_t* fetched) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(Call::EnumeratorNext)) return logged(Call::EnumeratorNext, 0, *code);
    if (resources == nullptr || fetched == nullptr)
      return logged(Call::EnumeratorNext, 0, kQvSysErrNullPointer);
    uint32_t delivered = 0;
    while (delivered < count && next_ < identifiers_.size()) {
      ResourceObject* resource = create<ResourceObject>(identifiers_[next_]);
      if (resource == nullptr) break;
      resources[delivered++] = resource;
      ++next_;
    }
    *fetched = delivered;
    return logged(Call::EnumeratorNext, 0, delivered == count ? kQvSysOk : kQvSysFalse);
  }

 private:
  std::vector<std::u16string> identifiers_;
  size_t next_ = 0;
};

class Maintenance final : public Object<qvsysMaintenance> {
 public:
  QvSysResult selfCalibrate(const char16_t* resourceIdentifier, QvSysString* result) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    return run(Call::SelfCalibrate, resourceIdentifier, state().selfCalibrationText, result);
  }

  QvSysResult selfTest(const char16_t* resourceIdentifier, int32_t mode, QvSysString* result) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    // A non-zero mode is refused before any injected result is looked at, and consumes none.
    if (mode != 0) return logged(Call::SelfTest, 0, kQvSysErrBadArgument);
    return run(Call::SelfTest, resourceIdentifier, state().selfTestText, result);
  }

 private:
  // The result text is handed out whatever the outcome, as the service reports what it did.
  static QvSysResult run(Call call, const char16_t* resourceIdentifier, const std::u16string& text,
                         QvSysString* result) {
    // A null result pointer is refused before any injected result is consumed. Otherwise *result
    // is cleared, so every later path leaves it null or holding a string.
    if (result == nullptr) return logged(call, 0, kQvSysErrNullPointer);
    *result = nullptr;
    // Even with an injected code the text is handed out and counted in liveStrings, so the caller
    // must free it whatever the code.
    if (auto code = injected(call)) {
      *result = copyString(text);
      return logged(call, 0, *code);
    }
    // A missing resource hands out no text.
    if (findResource(view(resourceIdentifier)) == nullptr) return logged(call, 0, kQvSysErrUnknownResource);
    return logged(call, 0, handOut(text, result));
  }
};

// "//host/expert,expert" into the expert names.
std::vector<std::u16string_view> expertNames(std::u16string_view list) {
  // Everything up to the last slash is dropped and the rest splits on commas. "//host/a,b" gives
  // "a" and "b"; "a," gives "a"; ",a" gives "" and "a"; an empty list gives none. The views point
  // into the caller's text.
  const size_t slash = list.rfind(u'/');
  if (slash != std::u16string_view::npos) list.remove_prefix(slash + 1);
  std::vector<std::u16string_view> names;
  while (!list.empty()) {
    const size_t comma = list.find(u',');
    names.push_back(list.substr(0, comma));
    if (comma == std::u16string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

class Framework final : public Object<qvsysFramework> {
 public:
  QvSysResult createFilter(qvsysFilter** filter) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(Call::CreateFilter)) return logged(Call::CreateFilter, 0, *code);
    if (filter == nullptr) return logged(Call::CreateFilter, 0, kQvSysErrNullPointer);
    *filter = create<Filter>();
    return logged(Call::CreateFilter, 0, *filter != nullptr ? kQvSysOk : kQvSysErrOutOfMemory);
  }

  QvSysResult findHardware(const char16_t* experts, int32_t mode, qvsysFilter* filter,
                           qvsysEnumerator** found) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(Call::FindHardware)) return logged(Call::FindHardware, 0, *code);
    // filter must come from createFilter, as it is cast back to Filter without a check.
    if (found == nullptr || filter == nullptr) return logged(Call::FindHardware, 0, kQvSysErrNullPointer);
    *found = nullptr;
    const std::vector<std::u16string_view> names = expertNames(view(experts));
    std::vector<std::u16string> identifiers;
    // Resources are tested in table order, so the enumerator yields them in the order they were
    // added; no match gives kQvSysFalse with *found null.
    for (const Resource& resource : state().resources) {
      if (static_cast<Filter*>(filter)->matches(resource, names)) identifiers.push_back(resource.identifier);
    }
    if (identifiers.empty()) return logged(Call::FindHardware, 0, kQvSysFalse);
    *found = create<Enumerator>(std::move(identifiers));
    return logged(Call::FindHardware, 0, *found != nullptr ? kQvSysOk : kQvSysErrOutOfMemory);
  }

  QvSysResult getResource(const char16_t* resourceIdentifier, qvsysResource** resource) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(Call::GetResource)) return logged(Call::GetResource, 0, *code);
    if (resource == nullptr) return logged(Call::GetResource, 0, kQvSysErrNullPointer);
    *resource = nullptr;
    if (findResource(view(resourceIdentifier)) == nullptr) {
      return logged(Call::GetResource, 0, kQvSysErrUnknownResource);
    }
    *resource = create<ResourceObject>(std::u16string(view(resourceIdentifier)));
    return logged(Call::GetResource, 0, *resource != nullptr ? kQvSysOk : kQvSysErrOutOfMemory);
  }

  QvSysResult refreshProperties(qvsysResource* resource, uint32_t count, const uint32_t* properties,
                                int32_t flags) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    // The first property is read before any check, so even injected or refused calls log it; with
    // none it is 0.
    const uint32_t first = properties != nullptr && count > 0 ? properties[0] : 0;
    if (auto code = injected(Call::RefreshProperties)) return logged(Call::RefreshProperties, first, *code);
    if (resource == nullptr || (count > 0 && properties == nullptr)) {
      return logged(Call::RefreshProperties, first, kQvSysErrNullPointer);
    }
    // resource must come from this service, as it is cast to ResourceObject. The call only checks
    // that its resource still exists and changes nothing.
    const bool known = findResource(static_cast<ResourceObject*>(resource)->identifier()) != nullptr;
    return logged(Call::RefreshProperties, first, known ? kQvSysOk : kQvSysErrUnknownResource);
  }

  QvSysResult queryInterface(const char* interfaceId, void** object) override {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (auto code = injected(Call::QueryInterface)) return logged(Call::QueryInterface, 0, *code);
    if (object == nullptr) return logged(Call::QueryInterface, 0, kQvSysErrNullPointer);
    *object = nullptr;
    // Only the maintenance interface id is known; a null id counts as unknown, and *object stays
    // null on refusal.
    if (interfaceId == nullptr || std::string_view(interfaceId) != kQvSysMaintenanceInterface) {
      return logged(Call::QueryInterface, 0, kQvSysErrNoInterface);
    }
    qvsysMaintenance* maintenance = create<Maintenance>();
    *object = maintenance;
    return logged(Call::QueryInterface, 0, maintenance != nullptr ? kQvSysOk : kQvSysErrOutOfMemory);
  }
};

}  // namespace
}  // namespace qvsysapi_impl

QVSYSAPI_API QvSysResult qvsysInstantiateFramework(qvsysFramework** framework) {
  using namespace qvsysapi_impl;
  std::lock_guard<std::mutex> lock(state().mutex);
  // Same order as the objects: injected result, then a null out pointer, then allocation.
  if (auto code = injected(qvsysapi_test::Call::InstantiateFramework)) {
    return logged(qvsysapi_test::Call::InstantiateFramework, 0, *code);
  }
  if (framework == nullptr) return logged(qvsysapi_test::Call::InstantiateFramework, 0, kQvSysErrNullPointer);
  *framework = create<Framework>();
  return logged(qvsysapi_test::Call::InstantiateFramework, 0,
                *framework != nullptr ? kQvSysOk : kQvSysErrOutOfMemory);
}

QVSYSAPI_API void qvsysFreeString(QvSysString text) {
  // Null is ignored without touching the count; anything else must come from copyString, as it is
  // freed with delete[].
  if (text == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(qvsysapi_impl::state().mutex);
    --qvsysapi_impl::state().liveStrings;
  }
  delete[] text;
}
