/*
 * Wraps a table of TarvixSDI library functions behind tSDI, which holds one library handle per IVI
 * session and turns each library status into an IVI status. Nearly every call builds a qverr
 * status, passes it with handle_ to a table function, and ends in conclude, which converts a
 * non-zero code and frees the status. open and reopen get a handle through openSequence. open then
 * copies the library's range tables so they stay valid inside this object. close, the destructor
 * and reopen give the handle back. Strings go to the library in UTF-8 and come back to the caller
 * in the session language's code page.
 */
#include "TarvixSDI/SDI.h"

#include <Tarvix7391.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "TarvixSDI/utilities/ErrorConverter.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/HtlVector.h"
#include "plugin/PluginStatus.h"
#include "plugin/WaveformInfo.h"
#include "qvmxl/StatusCodeMapping.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvslid/grammar/ChannelParser.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvxlator/LocalRegistry.h"
#include "tarvixcommon/SessionStrings.h"
#include "xlator/Languages.h"

namespace tarvixsdi {

namespace {

constexpr const char* kFile = "TarvixSDI\\SDI";
constexpr const char* kComponent = "Tarvix7391";
constexpr const char* kSessionWide = "";

constexpr int32_t kNoiseBufferSize = 256;
constexpr ViInt32 kReadDesired = 1;

// An IVI status of a call that records nothing itself, kept by the precedence rule with where it
// happened.
void keepStatus(qverr::Status& status, ViStatus code, int32_t line) {
  if (qverr_codeWouldStore(status.code, code)) qverr_setCodeWithLocation(&status, code, {kFile, line, kComponent});
}

bool isRegularFile(ViConstString path) {
  struct stat info {};
  // A null path, a failed stat or anything but a regular file, such as a directory, gives false.
  return path != nullptr && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

const char* text(const qvhtl::String& value) { return value.data(); }

}  // namespace

const SdiFunctions& deviceSupportFunctions() {
  // Built once on the first call. The initializers are positional, so their order must follow the
  // member order of SdiFunctions.
  static const SdiFunctions functions = {
      &TarvixSDI_OpenSession,
      &TarvixSDI_OpenSimulatedSession,
      &TarvixSDI_CloseSession,
      &TarvixSDI_Commit,
      &TarvixSDI_Initiate,
      &TarvixSDI_Abort,
      &TarvixSDI_Fetch,
      &TarvixSDI_SendSoftwareTriggerEdge,
      &TarvixSDI_ReleaseAllRoutes,
      &TarvixSDI_ResetAttribute,
      &TarvixSDI_SetAttributeInt32,
      &TarvixSDI_SetAttributeInt64,
      &TarvixSDI_SetAttributeDouble,
      &TarvixSDI_SetAttributeBoolean,
      &TarvixSDI_SetAttributeString,
      &TarvixSDI_GetAttributeInt32,
      &TarvixSDI_GetAttributeInt64,
      &TarvixSDI_GetAttributeUIntPtr,
      &TarvixSDI_GetAttributeWithOptionsInt32,
      &TarvixSDI_GetAttributeWithOptionsInt64,
      &TarvixSDI_GetAttributeWithOptionsDouble,
      &TarvixSDI_GetAttributeWithOptionsBoolean,
      &TarvixSDI_GetAttributeWithOptionsString,
  };
  return functions;
}

tSDI::tSDI(const SdiFunctions& functions) : functions_(functions) {}

// Gives the library handle back whenever the object is destroyed. close does nothing once the
// handle is 0.
tSDI::~tSDI() { close(); }

ViStatus tSDI::conclude(qverr::Status& status) {
  // A zero code skips conversion. Any other code, warnings included, goes through
  // convertErrorStatus for this session, and the status is freed after conversion.
  if (status.code == 0) return 0;
  const ViStatus code = convertErrorStatus(vi_, status);
  qverr_freeStatus(&status);
  return code;
}

// ---- attributes ----

ViStatus tSDI::SetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean value) {
  qverr::OwnedStatus status;
  // Any non-zero ViBoolean is normalized to 1 before it reaches the library.
  functions_.setAttributeBoolean(handle_, channelName, id, value != 0 ? 1 : 0, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean* value) {
  // The plain getters all pass option 0 to their WithOptions counterpart.
  return GetAttributeWithOptionsBoolean(channelName, id, 0, value);
}

ViStatus tSDI::SetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32 value) {
  qverr::OwnedStatus status;
  functions_.setAttributeInt32(handle_, channelName, id, value, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32* value) {
  return GetAttributeWithOptionsInt32(channelName, id, 0, value);
}

ViStatus tSDI::SetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64 value) {
  qverr::OwnedStatus status;
  functions_.setAttributeInt64(handle_, channelName, id, value, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64* value) {
  return GetAttributeWithOptionsInt64(channelName, id, 0, value);
}

ViStatus tSDI::SetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64 value) {
  qverr::OwnedStatus status;
  functions_.setAttributeDouble(handle_, channelName, id, value, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64* value) {
  return GetAttributeWithOptionsDouble(channelName, id, 0, value);
}

ViStatus tSDI::SetAttributeString(ViConstString channelName, ViAttr id, ViConstString value) {
  qverr::OwnedStatus status;
  qvhtl::String utf8;
  // A missing text goes down as it is, for the library to refuse.
  if (value != nullptr) {
    // The caller's text is in the session language's code page and is converted to UTF-8 for the
    // library.
    const int32_t kind =
        qvxlator::languageToCodePageKind(qvmxlScopeElaborations::sessionLanguage(vi_), status.status, kComponent);
    qvxlator::mbsToUtf8(value, kind, utf8, status.status, kComponent);
  }
  functions_.setAttributeString(handle_, channelName, id, value != nullptr ? text(utf8) : nullptr, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeString(ViConstString channelName, ViAttr id, tarvixcommon::tValueSink sink) {
  return GetAttributeWithOptionsString(channelName, id, 0, 0, nullptr, sink);
}

ViStatus tSDI::getReservedAttribute(ViConstString channelName, ViAttr id, void* value) {
  return getReservedAttributeWithOptions(channelName, id, 0, value);
}

ViStatus tSDI::ResetAttribute(ViConstString channelName, ViAttr id) {
  qverr::OwnedStatus status;
  functions_.resetAttribute(handle_, channelName, id, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeWithOptionsInt32(ViConstString channelName, ViAttr id, ViInt32 option, ViInt32* value) {
  qverr::OwnedStatus status;
  // The caller's current value goes in as the starting value and whatever the library leaves comes
  // back, so the call is in-out. A null output reads into a local 0.
  ViInt32 read = value != nullptr ? *value : 0;
  functions_.getAttributeWithOptionsInt32(handle_, channelName, id, option, &read, &status.status);
  if (value != nullptr) *value = read;
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeWithOptionsInt64(ViConstString channelName, ViAttr id, ViInt32 option, ViInt64* value) {
  qverr::OwnedStatus status;
  // Same in-out handling as the Int32 getter.
  int64_t read = value != nullptr ? *value : 0;
  functions_.getAttributeWithOptionsInt64(handle_, channelName, id, option, &read, &status.status);
  if (value != nullptr) *value = read;
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeWithOptionsDouble(ViConstString channelName, ViAttr id, ViInt32 option, ViReal64* value) {
  qverr::OwnedStatus status;
  // Without an output the value is read and dropped rather than written through null.
  ViReal64 scratch = 0.0;
  functions_.getAttributeWithOptionsDouble(handle_, channelName, id, option, value != nullptr ? value : &scratch,
                                           &status.status);
  return conclude(status.status);
}

ViStatus tSDI::GetAttributeWithOptionsBoolean(ViConstString channelName, ViAttr id, ViInt32 option,
                                              ViBoolean* value) {
  qverr::OwnedStatus status;
  uint8_t read = 0;
  functions_.getAttributeWithOptionsBoolean(handle_, channelName, id, option, &read, &status.status);
  // The output is written only when the call did not fail, and the byte is folded to 0 or 1.
  if (status.status.code >= 0 && value != nullptr) *value = read != 0 ? 1 : 0;
  return conclude(status.status);
}

bool tSDI::hasAttribute(ViConstString channelName, ViAttr id, ViInt32 type) {
  // The cache holds answers for one handle only. A reopen that gives a new handle empties it.
  if (knownFor_ != handle_) {
    known_.clear();
    knownFor_ = handle_;
  }
  // A null channel is cached under the empty name, so null and the empty name share an entry.
  std::pair<ViAttr, std::string> key(id, channelName != nullptr ? channelName : "");
  if (const auto found = known_.find(key); found != known_.end()) return found->second;
  qverr::OwnedStatus status;
  // The desired value in its own type, which an attribute that is there answers without an error
  // (a refusal costs the library an exception). The library looks the attribute up before its type:
  // any answer but "not found" means it is there.
  int64_t number = 0;
  double real = 0.0;
  uint8_t flag = 0;
  switch (type) {
    case qvivi::kTypeViInt64:
      functions_.getAttributeWithOptionsInt64(handle_, channelName, id, kReadDesired, &number,
                                              &status.status);
      break;
    case qvivi::kTypeViReal64:
      functions_.getAttributeWithOptionsDouble(handle_, channelName, id, kReadDesired, &real, &status.status);
      break;
    case qvivi::kTypeViBoolean:
      functions_.getAttributeWithOptionsBoolean(handle_, channelName, id, kReadDesired, &flag,
                                                &status.status);
      break;
    case qvivi::kTypeViString:
      functions_.getAttributeWithOptionsString(handle_, channelName, id, kReadDesired, nullptr, 0,
                                               &status.status);
      break;
    default: {
      int32_t value = 0;
      functions_.getAttributeWithOptionsInt32(handle_, channelName, id, kReadDesired, &value, &status.status);
      break;
    }
  }
  const bool kept = qvmxl::mapStatusCode(status.status.code) != tarvixcommon::kErrorInvalidAttribute;
  // Cached whether true or false, so each id and channel pair costs the library at most one call
  // per handle.
  known_.emplace(std::move(key), kept);
  return kept;
}

ViStatus tSDI::GetAttributeWithOptionsString(ViConstString channelName, ViAttr id, ViInt32 option,
                                             ViInt32 bufferSize, ViChar* buffer, tarvixcommon::tValueSink sink) {
  qverr::OwnedStatus status;
  // The first call passes no buffer and returns the size needed, terminator included.
  const int32_t required =
      functions_.getAttributeWithOptionsString(handle_, channelName, id, option, nullptr, 0, &status.status);
  if (status.status.code < 0) return conclude(status.status);

  qvhtl::String utf8;
  // required counts the terminator: a required of 6 gives a 5-character string and a buffer size
  // of 6 for the second read. A required of 0 or less gives an empty string.
  if (utf8.resize(static_cast<size_t>(std::max(required, 1) - 1), status.status)) {
    functions_.getAttributeWithOptionsString(handle_, channelName, id, option, utf8.data(), utf8.size() + 1,
                                             &status.status);
  }
  // The text may have shrunk between the two reads.
  utf8.truncate(std::strlen(text(utf8)));
  qvhtl::String mbcs;
  const int32_t kind =
      qvxlator::languageToCodePageKind(qvmxlScopeElaborations::sessionLanguage(vi_), status.status, kComponent);
  // Converted back into the session language's code page, whose length can differ from the UTF-8
  // length.
  qvxlator::utf8ToMbs(utf8.view(), kind, mbcs, status.status, kComponent);
  if (status.status.code < 0) return conclude(status.status);

  // A non-zero option sends the text to the caller's buffer. The text "abc" needs 4: with a
  // bufferSize of 2 the buffer gets "a" and the call returns 4. With a bufferSize of 4 or more the
  // buffer gets all of it and the status is returned.
  if (option != 0) {
    const size_t needed = mbcs.size() + 1;
    if (buffer != nullptr && bufferSize > 0) {
      const size_t copied = std::min(needed, static_cast<size_t>(bufferSize)) - 1;
      std::memcpy(buffer, text(mbcs), copied);
      buffer[copied] = '\0';
    }
    // A bufferSize of 0 or less copies nothing and still returns the size needed.
    if (needed > static_cast<size_t>(std::max(bufferSize, 0))) return static_cast<ViStatus>(needed);
  } else if (sink != nullptr) {
    // With option 0 the text goes to the sink instead, and a non-zero sink result is stored as an
    // error.
    const ViStatus result = sink(vi_, id, text(mbcs));
    if (result != 0) qverr_storeError(status.status, result, "setVal(_vi, attributeId, mbcs.c_str())", kFile, 391, kComponent);
  }
  return conclude(status.status);
}

// ---- session ----

void tSDI::openSequence(ViConstString resourceName, ViConstString routingDeviceName, bool forceDownload,
                        ViConstString bitfilePath, TarvixSDI_Handle& handle, qverr::Status& status) {
  // Does nothing when an earlier step already failed.
  if (status.code < 0) return;
  ViInt32 productCode = 0;
  // The product code comes from the attribute that makeSession registered.
  keepStatus(status, Ivi_GetAttributeViInt32(vi_, nullptr, TARVIX_ATTR_PRODUCT_CODE, 0, &productCode), 71);

  if (Ivi_Simulating(vi_)) {
    functions_.openSimulatedSession(resourceName, productCode, &handle, &status);
    if (status.code < 0) return;
    char noise[kNoiseBufferSize] = {};
    // A missing or empty Noise tag leaves the noise attribute unset.
    if (tarvixcommon::getDriverSetupTagValue(vi_, "Noise", kNoiseBufferSize, noise) < 0 || noise[0] == '\0') return;
    // Text that is no number gives 0.
    qverr::OwnedStatus set;
    // The tag value is divided by 100, so "5" sets 0.05.
    functions_.setAttributeDouble(handle, kSessionWide, TARVIXSDI_ATTR_SIMULATED_NOISE,
                                  std::strtod(noise, nullptr) / 100.0, &set.status);
    // A failure to set the noise is kept in status, but the simulated handle stays open.
    keepStatus(status, conclude(set.status), 106);
    return;
  }

  // Named before the library is asked, so that the message names the file.
  if (!isRegularFile(bitfilePath) && status.code >= 0) {
    qverr_JsonCursor root = qverr_storeError(status, qvmxl::kErrorBitfileNotFound, "qvmxl::kErrorBitfileNotFound",
                                              kFile, 39, kComponent);
    if (root) {
      qverr_openOrderedData(status, qvmxl_kTranslatorName)
          .addStringUsage("kUsageTypeFilePath", bitfilePath != nullptr ? bitfilePath : "");
    }
  }
  functions_.openSession(resourceName, routingDeviceName, bitfilePath, forceDownload ? 1 : 0, productCode,
                         &handle, vi_, &status);
  // The forced attempt's error stays in status. The retry without forced download writes only into
  // scratch.
  if (forceDownload && status.code < 0) {
    // Leaves the device usable while the caller hears of the forced attempt's failure.
    qverr::OwnedStatus scratch;
    functions_.openSession(resourceName, routingDeviceName, bitfilePath, 0, productCode, &handle, vi_,
                           &scratch.status);
  }
}

ViStatus tSDI::open(ViSession vi, ViConstString resourceName, ViConstString routingDeviceName,
                    ViConstString bitfilePath) {
  vi_ = vi;
  qverr::OwnedStatus status;
  qvhtl::String resource;
  qvhtl::String routing;
  // Copied before opening so that a later reopen can reuse them. If the first copy fails to
  // allocate, the second is skipped.
  resource.assign(resourceName != nullptr ? resourceName : "", status.status);
  if (status.status.code >= 0)
    routing.assign(routingDeviceName != nullptr ? routingDeviceName : "", status.status);
  // Into a handle of its own: a failed open leaves the session that is open as it was.
  TarvixSDI_Handle opened = 0;
  openSequence(text(resource), text(routing), false, bitfilePath, opened, status.status);
  // A non-zero handle is adopted even when status holds an error. The previous handle is closed
  // first and its close status is dropped.
  if (opened != 0) {
    if (handle_ != 0) {
      qverr::OwnedStatus replaced;
      functions_.closeSession(handle_, &replaced.status);
    }
    handle_ = opened;
    resourceName_ = std::move(resource);
    routingDeviceName_ = std::move(routing);
  }
  // The range tables are read through handle_ as it is now, so after a failed open they come from
  // the session that is still open.
  for (int i = 0; i < kRangeTableCount; ++i) readRangeTable(i, status.status);
  return conclude(status.status);
}

void tSDI::readRangeTable(int index, qverr::Status& status) {
  IviRangeTable& table = rangeTables_[index];
  uint64_t address = 0;
  functions_.getAttributeUIntPtr(handle_, kSessionWide, kRangeTableAttributes[index], &address, &status);
  // A zero address or an earlier failure leaves this table as it was.
  if (address == 0 || status.code < 0) return;
  const auto* source = reinterpret_cast<const IviRangeTable*>(static_cast<uintptr_t>(address));
  table.type = source->type;
  table.hasMin = source->hasMin;
  table.hasMax = source->hasMax;
  table.customInfo = source->customInfo;

  ViInt32 count = 0;
  const ViStatus counted = Ivi_GetRangeTableNumEntries(const_cast<IviRangeTable*>(source), &count);
  if (counted != 0) {
    qverr_setCode(&status, counted);
    return;
  }
  // A count of 3 copies 4 entries. A negative count copies only the end marker.
  const size_t total = static_cast<size_t>(std::max(count, 0)) + 1;  // the end marker too
  std::unique_ptr<IviRangeTableEntry[]> entries(new (std::nothrow) IviRangeTableEntry[total]);
  if (!entries) {
    if (status.code >= 0) qverr_setCode(&status, tarvixcommon::kErrorOutOfMemory);
    return;
  }
  std::memcpy(entries.get(), source->rangeValues, total * sizeof(IviRangeTableEntry));
  // The copy is owned by rangeEntries_, so table.rangeValues stays valid after the library's table
  // goes. It is freed when this table is read again.
  table.rangeValues = entries.get();
  rangeEntries_[index] = std::move(entries);
}

ViStatus tSDI::reopen(bool forceDownload, int32_t pathLine) {
  qverr::OwnedStatus status;
  qvhtl::String path;
  const ViStatus read = tarvixcommon::getAttributeString(vi_, nullptr, TARVIX_ATTR_FPGA_BITFILE_PATH, path);
  // After a failed path read neither the close nor openSequence, which returns on a failed status,
  // changes the handle, so the old session stays open.
  if (qverr_codeWouldStore(status.status.code, read)) {
    qverr_storeError(status.status, read,
                      "tarvixcommon::getAttributeString(_vi, (0), ((1000000 + 150000) + 375L), bitfilePath)", kFile,
                      pathLine, kComponent);
  }
  if (status.status.code >= 0 && handle_ != 0) {
    functions_.closeSession(handle_, &status.status);
    handle_ = 0;
  }
  // Opens straight into handle_, which is 0 here after the close, so a failed open leaves the
  // session without a handle.
  openSequence(text(resourceName_), text(routingDeviceName_), forceDownload, text(path), handle_,
               status.status);
  // Routes are released only after a plain reopen. A forced download skips this step.
  if (!forceDownload) functions_.releaseAllRoutes(handle_, &status.status);
  return conclude(status.status);
}

// reset reopens without forcing the download. resetDevice forces it, and if that fails
// openSequence falls back to a plain open.
ViStatus tSDI::reset() { return reopen(false, 157); }

ViStatus tSDI::resetDevice() { return reopen(true, 171); }

ViStatus tSDI::close() {
  if (handle_ == 0) return 0;
  qverr::OwnedStatus status;
  functions_.closeSession(handle_, &status.status);
  // The handle is dropped even when the library reports a close error, so a second close does
  // nothing.
  handle_ = 0;
  return conclude(status.status);
}

ViStatus tSDI::abort() {
  qverr::OwnedStatus status;
  functions_.abort(handle_, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::commit() {
  qverr::OwnedStatus status;
  functions_.commit(handle_, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::initiate() {
  qverr::OwnedStatus status;
  functions_.initiate(handle_, &status.status);
  return conclude(status.status);
}

ViStatus tSDI::getAcquisitionStatus(ViInt32* value) {
  qverr::OwnedStatus status;
  ViInt32 read = 0;
  functions_.getAttributeInt32(handle_, kSessionWide, TARVIXSDI_ATTR_ACQUISITION_STATUS, &read,
                               &status.status);
  // The value is passed on whether or not the call failed.
  if (value != nullptr) *value = read;
  return conclude(status.status);
}

ViStatus tSDI::sendSoftwareTriggerEdge(ViInt32 edge) {
  qverr::OwnedStatus status;
  functions_.sendSoftwareTriggerEdge(handle_, edge, &status.status);
  return conclude(status.status);
}

// Reserved attributes are answered with success and the output is left untouched.
ViStatus tSDI::getReservedAttributeWithOptions(ViConstString, ViAttr, ViInt32, void*) { return 0; }

ViStatus tSDI::fetch(const qvslid::ChannelParser& channels, ViReal64 timeoutSeconds, ViInt32 samplesPerWaveform,
                     ViInt32 dataType, void** data, tarvixcommon::tWaveformInfo* infos) {
  qverr::OwnedStatus status;
  const qvhtl::Vector<uint32_t>& listed = channels.indices();
  qvhtl::Vector<uint32_t> ascending;
  // The library gets the channels in ascending order. The copy is sorted, while listed keeps the
  // caller's order.
  if (ascending.append(listed.view(), status.status)) std::stable_sort(ascending.begin(), ascending.end());

  functions_.setAttributeInt64(handle_, kSessionWide, TARVIXSDI_ATTR_FETCH_NUM_SAMPLES, samplesPerWaveform,
                               &status.status);
  functions_.setAttributeInt32(handle_, kSessionWide, TARVIXSDI_ATTR_FETCH_DATA_TYPE, dataType,
                               &status.status);
  int64_t waveforms = 0;
  // The library reports how many waveforms the fetch covers, and data and infos are indexed from
  // this count in blocks of n channels.
  functions_.getAttributeInt64(handle_, kSessionWide, TARVIXSDI_ATTR_FETCH_NUM_WAVEFORMS, &waveforms,
                               &status.status);

  const size_t n = listed.size();
  if (status.status.code >= 0 && waveforms > 0 && n > 0 && (data == nullptr || infos == nullptr)) {
    qverr_storeError(status.status, tarvixcommon::kErrorNullPointer, "VI_ERROR_NULL_POINTER", kFile, 447, kComponent);
  }
  qvhtl::Vector<void*> dataList;
  qvhtl::Vector<TarvixSDI_WaveformInfo*> infoList;
  // Each block holds n slots, one per listed channel, and within a block the pointers are pushed
  // in ascending channel order. Listed {3,1} with 4 waveforms gives data[1], data[0], data[3],
  // data[2].
  for (int64_t base = 0; n > 0 && base < waveforms && status.status.code >= 0; base += static_cast<int64_t>(n)) {
    for (uint32_t channel : ascending) {
      // position is where the channel sits in the caller's list, which decides which of the
      // caller's slots it fills.
      const size_t position = static_cast<size_t>(std::find(listed.begin(), listed.end(), channel) - listed.begin());
      const size_t k = static_cast<size_t>(base) + position;
      dataList.pushBack(data[k], status.status);
      infoList.pushBack(reinterpret_cast<TarvixSDI_WaveformInfo*>(&infos[k]), status.status);
    }
  }
  if (status.status.code >= 0) {
    const bool none = waveforms == 0;
    // With no waveforms the library gets null arrays rather than the data of empty vectors.
    functions_.fetch(handle_, timeoutSeconds, none ? nullptr : dataList.data(), none ? nullptr : infoList.data(),
                     &status.status);
  }
  if (status.status.code < 0) {
    // A refused data type would stay desired and fail the verification of every later call.
    qverr::OwnedStatus reset;
    functions_.resetAttribute(handle_, kSessionWide, TARVIXSDI_ATTR_FETCH_DATA_TYPE, &reset.status);
  }
  return conclude(status.status);
}

}  // namespace tarvixsdi
