/*
 * Finds one device in the system-configuration service when constructed, then answers calibration,
 * self-test and name queries about it. The constructor creates the framework, searches the qv-vur
 * and tarvix7391 experts for the resource name, keeps the resource object and its identifier text,
 * and reads the stored resource name from the qv-vur expert. Every step writes into one
 * qverr::Status, which convert_ turns into the construction status. Later operations each build
 * their own status and hand it to convert_. The kept identifier lets refreshResource fetch a fresh
 * resource object after a self-calibration and before the self-calibration date is read.
 */
#include "TarvixSDI/sysapi/ScopeSysApiAccessor.h"

#include <cstdint>
#include <optional>

#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/PlatformError.h"
#include "platform/Utf8.h"
#include "plugin/PluginStatus.h"
#include "qvmxl/NestedError.h"
#include "qvslid/utilities/stringUtils.h"
#include "qvsysapi.h"
#include "qvxlator/LocalRegistry.h"

namespace tarvixsdi {

namespace {

constexpr const char* kFile = "TarvixSDI/sysapi/ScopeSysApiAccessor";
using tarvixcommon::kErrorInternal;
constexpr const char* kInternalErrorConstant = "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x001L)";
constexpr int32_t kResourceNotFound = static_cast<int32_t>(0xBFFF0011);
constexpr const char* kResourceNotFoundConstant = "((-2147483647L-1)+0x3FFF0011L)";

constexpr const char16_t* kExperts = u"//localhost/qv-vur,tarvix7391";
constexpr const char16_t* kVurExpert = u"qv-vur";
constexpr const char16_t* kDeviceExpert = u"tarvix7391";
constexpr int32_t kFindMode = 2;

// The plug-in's own description, under its translator.
void recordError(qverr::Status& status, int32_t code, const char* constant, int32_t line,
                 std::optional<QvSysResult> result = std::nullopt) {
  // The error is stored with its code and constant text. When a service result is given, it is
  // added under "internal_error" as an "hresult" code. If no cursor comes back, nothing more is
  // written.
  qverr_JsonCursor root = qvapal_storeError(status, code, constant, kFile, line, qverr_libraryComponent());
  if (!root) return;
  if (result) {
    qverr_JsonCursor inner = root.beginObject("internal_error");
    inner.addString("api", "hresult").addInt("code", *result);
  }
  qverr_openOrderedData(status, qvmxl_kTranslatorName);
}

void recordMissing(qverr::Status& status, int32_t line) {
  recordError(status, kErrorInternal, kInternalErrorConstant, line);
}

// Any result but 0, a positive "false" included, is a failure.
bool check(QvSysResult result, qverr::Status& status) {
  if (result != kQvSysOk) recordError(status, kErrorInternal, kInternalErrorConstant, 234, result);
  return result == kQvSysOk;
}

// Only negative codes stop later steps; a positive warning lets them continue.
bool failed(const qverr::Status& status) { return status.code < 0; }

// Releases a service object when the scope ends.
template <class T>
struct Held {
  T* object = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (object != nullptr) object->release();
  }
  T* operator->() const { return object; }
};

struct HeldString {
  QvSysString text = nullptr;
  HeldString() = default;
  HeldString(const HeldString&) = delete;
  HeldString& operator=(const HeldString&) = delete;
  // Frees the service string at scope end. view() returns an empty text when no string was given.
  ~HeldString() { qvsysFreeString(text); }
  std::u16string_view view() const { return text != nullptr ? std::u16string_view(text) : u""; }
};

// The service's wide text as the C locale converts it: one byte per unit, and no unit beyond ASCII.
void narrowText(std::u16string_view wide, qvhtl::String& out, qverr::Status& status) {
  // Every unit is checked before out is resized, so a non-ASCII unit leaves out unchanged and
  // records an internal error. Example: u"Dev1" becomes "Dev1".
  for (char16_t unit : wide) {
    if (unit > 0x7F) {
      recordError(status, kErrorInternal, kInternalErrorConstant, 281);
      return;
    }
  }
  if (!out.resize(wide.size(), status)) return;
  for (size_t i = 0; i < wide.size(); ++i) out.data()[i] = static_cast<char>(wide[i]);
}

// Matches a space, or any character from tab through carriage return (tab, newline, vertical tab,
// form feed, carriage return).
bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

struct ParsedNumber {
  bool found = false;
  std::optional<int32_t> value;  // empty when outside int32
};

// An optionally signed decimal after blanks, at the start of `text`; digits beyond int32 are read
// but give no value.
ParsedNumber readNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // The limit is 2^31. A negative number may reach it, giving -2147483648; a positive number must
  // stay below it.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  bool found = false;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    found = true;
    // Once the magnitude passes 2^31 it stops growing, so a long run of digits cannot overflow
    // int64. Example: "2147483648" is found but gives no value.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - u'0');
  }
  ParsedNumber parsed;
  parsed.found = found;
  if (found && magnitude <= (negative ? kLimit : kLimit - 1)) {
    parsed.value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  }
  return parsed;
}

// The number a result text carries: at its start, else after its first colon when something
// precedes that colon.
std::optional<int32_t> resultNumber(std::u16string_view text) {
  const ParsedNumber leading = readNumber(text);
  // A leading number wins even when it is out of range; its empty value is returned without trying
  // the colon. Examples: u"Error: -50" gives -50, u":5" gives nothing, u"12: x" gives 12.
  if (leading.found) return leading.value;
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos || colon == 0) return std::nullopt;
  return readNumber(text.substr(colon + 1)).value;
}

bool queryMaintenance(qvsysFramework* framework, Held<qvsysMaintenance>& maintenance, int32_t line,
                      qverr::Status& status) {
  void* object = nullptr;
  const QvSysResult result =
      framework != nullptr ? framework->queryInterface(kQvSysMaintenanceInterface, &object) : kQvSysOk;
  maintenance.object = static_cast<qvsysMaintenance*>(object);
  if (result != kQvSysOk || maintenance.object == nullptr) {
    recordMissing(status, line);
    return false;
  }
  return true;
}

// The parsed number becomes the code of a nested status attached to status.
void nestNumber(qverr::Status& status, int32_t number) {
  qverr::OwnedStatus nested;
  nested.status.code = number;
  qverr::setNestedError(status, nested.status);
}

}  // namespace

ScopeSysapiImpl::ScopeSysapiImpl(ViSession vi, std::string_view resourceName, StatusConverter convert)
    : convert_(convert) {
  qverr::OwnedStatus status;
  findResource(resourceName, status.status);
  readExpertProperty(kVurExpert, kQvSysExpertResourceName, resourceName_, status.status);
  // Any non-zero code goes through convert_, including a warning; 0 means everything was found.
  constructionStatus_ = status.status.code != 0 ? convert_(vi, status.status) : 0;
}

// The resource and the identifier are freed before the framework that produced them.
ScopeSysapiImpl::~ScopeSysapiImpl() {
  if (resource_ != nullptr) resource_->release();
  qvsysFreeString(identifier_);
  if (framework_ != nullptr) framework_->release();
}

void ScopeSysapiImpl::findResource(std::string_view resourceName, qverr::Status& status) {
  qvhtl::WideString wideName;
  qvslid::toWideString(resourceName, wideName, status);
  if (failed(status) || !check(qvsysInstantiateFramework(&framework_), status)) return;

  Held<qvsysFilter> filter;
  if (!check(framework_->createFilter(&filter.object), status)) return;
  if (!check(filter->setStringProperty(kQvSysExpertSearchName, wideName.data()), status)) return;

  Held<qvsysEnumerator> found;
  const QvSysResult search = framework_->findHardware(kExperts, kFindMode, filter.object, &found.object);
  // kQvSysFalse means nothing matched. It is reported as resource-not-found before check() would
  // have recorded it as an internal error.
  if (search == kQvSysFalse) {
    recordError(status, kResourceNotFound, kResourceNotFoundConstant, 65);
    return;
  }
  if (!check(search, status)) return;
  uint32_t fetched = 0;
  if (!check(found->next(1, &resource_, &fetched), status)) return;
  if (resource_ == nullptr) {
    recordMissing(status, 126);
    return;
  }

  // Refreshes the identifier property before reading it; the refresh result itself is not checked.
  framework_->refreshProperties(resource_, 1, &kQvSysResourceIdentifier, 0);
  if (!check(resource_->getString(kQvSysResourceIdentifier, &identifier_), status)) return;

  qvhtl::String deviceName;
  readExpertProperty(kDeviceExpert, kQvSysExpertSearchName, deviceName, status);
  if (failed(status)) return;
  // The device expert's search name must match the requested name, ignoring case.
  if (qvsstutf8_compareNoCase(deviceName.view(), resourceName) != 0) {
    recordError(status, kResourceNotFound, kResourceNotFoundConstant, 85);
    return;
  }
  Held<qvsysResource> second;
  // A second match makes the name ambiguous. It is reported as resource-not-found, and resource_
  // stays set to the first match.
  if (found->next(1, &second.object, &fetched) == kQvSysOk) {
    recordError(status, kResourceNotFound, kResourceNotFoundConstant, 95);
  }
}

void ScopeSysapiImpl::readExpertProperty(const char16_t* expert, uint32_t base, qvhtl::String& out,
                                         qverr::Status& status) {
  // Does nothing if an earlier step already failed, so the constructor can call it after
  // findResource without checking.
  if (failed(status)) return;
  if (resource_ == nullptr) {
    recordMissing(status, 126);
    return;
  }
  int32_t count = 0;
  if (!check(resource_->getInt(kQvSysExpertCount, &count), status)) return;
  // Experts are indexed 0 to count-1, and expert j keeps its name at kQvSysExpertName + j. Only
  // the first expert with a matching name is read, and the function returns whether that read
  // worked. No match records an internal error.
  for (int32_t j = 0; j < count; ++j) {
    HeldString name;
    if (!check(resource_->getString(kQvSysExpertName + static_cast<uint32_t>(j), &name.text), status)) return;
    if (name.view() != expert) continue;
    HeldString value;
    if (check(resource_->getString(base + static_cast<uint32_t>(j), &value.text), status)) {
      narrowText(value.view(), out, status);
    }
    return;
  }
  recordMissing(status, 151);
}

void ScopeSysapiImpl::refreshResource(qverr::Status& status) {
  if (framework_ == nullptr) {
    recordMissing(status, 162);
    return;
  }
  // The old object is released first. If getResource fails, resource_ may stay null, and later
  // reads record a missing object.
  if (resource_ != nullptr) resource_->release();
  resource_ = nullptr;
  check(framework_->getResource(identifier_, &resource_), status);
}

void ScopeSysapiImpl::readTemperature(uint32_t property, double& temperature, qverr::Status& status) {
  if (framework_ == nullptr || resource_ == nullptr) {
    recordMissing(status, 107);
    return;
  }
  // Clearing the low 12 bits gives the property group to refresh. Example: 0x12345 gives 0x12000.
  const uint32_t group = property & ~0xFFFu;
  framework_->refreshProperties(resource_, 1, &group, 0);
  check(resource_->getDouble(property, &temperature), status);
}

ViStatus ScopeSysapiImpl::readDate(ViSession vi, uint32_t property, bool refresh, int32_t& year,
                                   int32_t& month, int32_t& day) {
  qverr::OwnedStatus status;
  if (refresh) refreshResource(status.status);
  qvsysDateTime date = {};
  if (framework_ == nullptr || resource_ == nullptr) {
    recordMissing(status.status, 107);
  } else {
    const uint32_t group = property & ~0xFFFu;
    framework_->refreshProperties(resource_, 1, &group, 0);
    // On any failure the date stays zeroed, so the caller gets 0/0/0 together with the converted
    // error.
    if (!check(resource_->getDateTime(property, &date), status.status)) date = {};
  }
  year = date.year;
  month = date.month;
  day = date.day;
  return convert_(vi, status.status);
}

ViStatus ScopeSysapiImpl::selfCalibrate(ViSession vi) {
  qverr::OwnedStatus status;
  {
    Held<qvsysMaintenance> maintenance;
    if (!queryMaintenance(framework_, maintenance, 201, status.status)) return convert_(vi, status.status);
    HeldString text;
    check(maintenance->selfCalibrate(identifier_, &text.text), status.status);
    // A number found in the result text is nested whether the call succeeded or not.
    if (const std::optional<int32_t> number = resultNumber(text.view())) nestNumber(status.status, *number);
  }
  // Runs even after a failed calibration, so later reads see the service's current values.
  refreshResource(status.status);
  return convert_(vi, status.status);
}

ViStatus ScopeSysapiImpl::selfTest(ViSession vi) {
  qverr::OwnedStatus status;
  Held<qvsysMaintenance> maintenance;
  if (queryMaintenance(framework_, maintenance, 217, status.status)) {
    HeldString text;
    // The result text is discarded; the outcome comes only from the call's status.
    check(maintenance->selfTest(identifier_, 0, &text.text), status.status);
  }
  return convert_(vi, status.status);
}

ViStatus ScopeSysapiImpl::getSelfCalibrationTemperature(ViSession vi, double& temperature) {
  qverr::OwnedStatus status;
  readTemperature(kQvSysSelfCalibrationTemperature, temperature, status.status);
  return convert_(vi, status.status);
}

ViStatus ScopeSysapiImpl::getExternalCalibrationTemperature(ViSession vi, double& temperature) {
  qverr::OwnedStatus status;
  readTemperature(kQvSysExternalCalibrationTemperature, temperature, status.status);
  return convert_(vi, status.status);
}

ViStatus ScopeSysapiImpl::getSelfCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) {
  // Only the self-calibration date fetches the resource afresh first; the external date reads the
  // object already held.
  return readDate(vi, kQvSysSelfCalibrationDate, true, year, month, day);
}

ViStatus ScopeSysapiImpl::getExternalCalibrationDate(ViSession vi, int32_t& year, int32_t& month,
                                                     int32_t& day) {
  return readDate(vi, kQvSysExternalCalibrationDate, false, year, month, day);
}

ViStatus ScopeSysapiImpl::getResourceName(ViSession vi, qvhtl::String& name) {
  qverr::OwnedStatus status;
  // Returns the name read from the qv-vur expert at construction.
  name.assign(resourceName_.view(), status.status);
  return convert_(vi, status.status);
}

ViStatus ScopeSysapiImpl::getRoutingDeviceName(ViSession vi, qvhtl::String& name) {
  qverr::OwnedStatus status;
  // Unlike the resource name, this is read from the service on every call.
  readExpertProperty(kDeviceExpert, kQvSysExpertRoutingName, name, status.status);
  return convert_(vi, status.status);
}

}  // namespace tarvixsdi
