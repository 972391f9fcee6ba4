#include "TarvixSDI/tSDIBaseImpl.h"

#include <Tarvix7391.h>

#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "TarvixSDI/utilities/ErrorConverter.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "ivibinding/DriverAttributes.h"
#include "platform/Registry.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeString.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/ExportFrame.h"
#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvslid/utilities/DriverSetupParser.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvxlator/LocalRegistry.h"
#include "tarvixcommon/SessionStrings.h"

namespace tarvixsdi {

using namespace tarvixcommon;

namespace {

constexpr const char* kFile = "TarvixSDI\\tSDIBaseImpl";
constexpr const char* kComponent = "Tarvix7391";
constexpr const char* kBadOptionConstant = "(((-2147483647L-1) + 0x3FFA0000L) + 0x4C)";

constexpr size_t kMaxTagValue = 255;
constexpr int32_t kMessageAlreadyInitialized = 3228;
constexpr int32_t kMessageEarlierInitializationFailed = 3231;

// A call's IVI status kept by the precedence rule with where it came from.
void keepStatus(qverr::Status& status, ViStatus code, const char* constant, int32_t line) {
  if (code != 0) qverr_storeError(status, code, constant, kFile, line, kComponent);
}

ViStatus conclude(ViSession vi, qverr::Status& status) {
  return status.code == 0 ? 0 : convertErrorStatus(vi, status);
}

// Says which: an earlier initialization failed and left the session half made, or the session is
// initialized.
ViStatus refuseSecondInit(ViSession vi, int32_t message) {
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorAlreadyInitialized, 0, message);
  return kErrorAlreadyInitialized;
}

// A bitfile or model name must stay inside the bitfile folder: one bare name.
bool isBareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

void refuseName(qverr::Status& status, const char* tag, std::string_view value) {
  qverr_JsonCursor root =
      qverr_storeError(status, ivierrors::ERR_BAD_OPTION_VALUE, kBadOptionConstant, kFile, 2580, kComponent);
  if (!root) return;
  qverr_openOrderedData(status, qvmxl_kTranslatorName)
      .addStringUsage("kSidlInvalidTag", tag)
      .addStringUsage("kUsageTypeFilePath", value);
}

// The instrument model is an attribute, not a DriverSetup tag: the refusal says what is wrong with it.
void refuseModel(qverr::Status& status, std::string_view model) {
  qverr_JsonCursor root =
      qverr_storeError(status, ivierrors::ERR_BAD_OPTION_VALUE, kBadOptionConstant, kFile, 2581, kComponent);
  if (!root) return;
  qverr_JsonCursor terms = qverr_openOrderedData(status, qvmxl_kTranslatorName);
  if (model.empty()) {
    terms.addElaborationTerm("kBitfileModelEmpty");
  } else {
    terms.addElaborationTerm("kBitfileModelNotAFolderName").addStringUsage("kUsageTypeInvalidValue", model);
  }
}

// The value of a DriverSetup tag; one of 256 characters or more counts as present and empty.
bool readTag(qvslid::DriverSetupParser& parser, const char* tag, qvhtl::String& value,
             qverr::Status& status) {
  const bool found = parser.findTag(tag, value, status);
  if (value.size() > kMaxTagValue) value.clear();
  return found;
}

}  // namespace

tSDIBaseImpl::tSDIBaseImpl(std::unique_ptr<tSDI>& client) : client_(std::move(client)) {}

tSDIBaseImpl::~tSDIBaseImpl() {
  routingDeviceName_.reset();
  resourceName_.reset();
  sysapi_.reset();
  client_.reset();
}

// ---- initialization ----

void tSDIBaseImpl::getBitfileDirectory(bool extensionBitfile, qvhtl::String& directory,
                                       qverr::Status& status) {
  if (status.code < 0) return;
  const std::string_view key = extensionBitfile ? "SOFTWARE\\Quillon Vector\\Tarvix\\FPGA Extensions Bitfiles"
                                                : "SOFTWARE\\Quillon Vector\\Tarvix\\Bitfiles";
  qvhtl::ByteVector value;
  qvsysq_readRegistryStringUtf8(key, "Path", value, status);
  if (status.code < 0) return;
  std::string_view text(value.data());
  if (text.size() > 512) text = text.substr(0, 512);
  directory.assign(text, status);
  if (directory.empty() || directory[directory.size() - 1] != '/') directory.pushBack('/', status);
}

ViStatus tSDIBaseImpl::computeBitfilePath(ViSession vi, qvhtl::String& path) {
  qverr::OwnedStatus owned;
  qverr::Status& status = owned.status;
  qvhtl::String setup;
  keepStatus(status, readDriverSetup(vi, setup),
             "Ivi_GetAttributeViString(vi, \"\", ((1000000 + 50000) + 7), 0, sizeof setup, setup)", 2554);
  qvhtl::String model;
  keepStatus(status, getAttributeString(vi, "", qvivi::kAttrInstrumentModel, model),
             "tarvixcommon::getAttributeString(vi, \"\", ((1000000 + 50000) + 512), modelName)", 2555);

  qvslid::DriverSetupParser parser;
  parser.addTag("QVBitfile", status);
  parser.addTag("Bitfile", status);
  parser.parseSetup(setup.data(), false, status);
  qvhtl::String extensionName;
  qvhtl::String bitfileName;
  bool hasExtension = false;
  bool hasBitfile = false;
  if (status.code >= 0) {
    hasExtension = readTag(parser, "QVBitfile", extensionName, status);
    hasBitfile = readTag(parser, "Bitfile", bitfileName, status);
  }
  if (hasExtension && hasBitfile && status.code >= 0) {
    qverr_JsonCursor root = qverr_storeError(status, ivierrors::ERR_BAD_OPTION_VALUE, kBadOptionConstant,
                                             kFile, 2569, kComponent);
    if (root) {
      qverr_openOrderedData(status, qvmxl_kTranslatorName)
          .addStringUsage("kSidlInvalidTag", "Bitfile")
          .addStringUsage("kSidlInvalidTag", "QVBitfile");
    }
  }
  // Outside text names a file of the bitfile folder, never a path.
  if (status.code >= 0) {
    if (hasBitfile && !isBareName(bitfileName.view())) {
      refuseName(status, "Bitfile", bitfileName.view());
    } else if (!hasBitfile && hasExtension && !isBareName(extensionName.view())) {
      refuseName(status, "QVBitfile", extensionName.view());
    } else if (!isBareName(model.view())) {
      refuseModel(status, model.view());
    }
  }

  qvhtl::String composed;
  getBitfileDirectory(hasBitfile, composed, status);
  composed.append(model.view(), status);
  composed.pushBack('/', status);
  composed.append(hasBitfile     ? bitfileName.view()
                  : hasExtension ? extensionName.view()
                                 : "default.yqbitx",
                  status);
  if (status.code >= 0) path.assign(composed.view(), status);
  return conclude(vi, status);
}

bool tSDIBaseImpl::initialized() { return client_->handle() != 0 || attributes_.size() != 0; }

ViStatus tSDIBaseImpl::InitializationRefusal(ViSession vi) {
  const Made made = made_.load();
  if (made == Made::kNothing) return 0;
  return refuseSecondInit(
      vi, made == Made::kWhole ? kMessageAlreadyInitialized : kMessageEarlierInitializationFailed);
}

void tSDIBaseImpl::InitializationFailedAfterObject() {
  Made whole = Made::kWhole;
  made_.compare_exchange_strong(whole, Made::kHalf);
}

ViStatus tSDIBaseImpl::IviInit(ViConstString resourceName, ViBoolean, ViBoolean reset, ViSession vi) {
  if (const ViStatus refused = InitializationRefusal(vi); refused < 0) return refused;
  qvhtl::String path;
  const ViStatus pathResult = computeBitfilePath(vi, path);
  if (pathResult != 0) recordStatus(vi, pathResult);
  if (pathResult < 0) return pathResult;
  const ViStatus opened = initializeWithBitfile(resourceName, reset, vi, path.data());
  if (opened != 0) recordStatus(vi, opened);
  return pathResult > 0 && opened >= 0 ? pathResult : opened;
}

ViStatus tSDIBaseImpl::buildChannelTable(ViSession vi, ViInt32 count) {
  std::string list;
  try {
    for (ViInt32 i = 0; i < count; ++i) list += (i == 0 ? "" : ",") + std::to_string(i);
  } catch (const std::bad_alloc&) {
    recordStatus(vi, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
  qverr::OwnedStatus status;
  keepStatus(status.status, Ivi_BuildChannelTable(vi, list.c_str(), 0, nullptr),
             "Ivi_BuildChannelTable(vi, channelList.c_str(), (0), (0))", 83);
  return conclude(vi, status.status);
}

ViStatus tSDIBaseImpl::IviInitWithExtensions(ViConstString resourceName, ViBoolean, ViBoolean reset,
                                             ViSession vi, ViConstString bitfilePath) {
  if (const ViStatus refused = InitializationRefusal(vi); refused < 0) return refused;
  return initializeWithBitfile(resourceName, reset, vi, bitfilePath);
}

ViStatus tSDIBaseImpl::initializeWithBitfile(ViConstString resourceName, ViBoolean reset, ViSession vi,
                                             ViConstString bitfilePath) {
  bool completed = false;
  const ViStatus result = initializeSteps(resourceName, reset, vi, bitfilePath, completed);
  // Before other threads' calls come in: none of them changes the map.
  attributes_.finish();
  made_ = completed ? Made::kWhole : initialized() ? Made::kHalf : Made::kNothing;
  return result;
}

ViStatus tSDIBaseImpl::initializeSteps(ViConstString resourceName, ViBoolean reset, ViSession vi,
                                       ViConstString bitfilePath, bool& completed) {
  StatusChain chain;
  // Codes of calls that record nothing themselves are recorded here.
  auto recorded = [&](ViStatus code) {
    if (code != 0) recordStatus(vi, code);
    return chain.add(code);
  };
  if (!recorded(createScopeSysapi(vi, resourceName, sysapi_))) return chain.result();
  if (!recorded(sysapi_->getResourceName(vi, resourceName_))) return chain.result();
  if (!recorded(sysapi_->getRoutingDeviceName(vi, routingDeviceName_))) return chain.result();
  if (!recorded(client_->open(vi, resourceName_.data(), routingDeviceName_.data(), bitfilePath))) {
    return chain.result();
  }

  auto* pathAttribute = new (std::nothrow) tAPIAttributeString(vi, TARVIX_ATTR_FPGA_BITFILE_PATH, nullptr);
  if (!chain.add(AddAPIAttribute(vi, pathAttribute))) return chain.result();
  if (!chain.add(pathAttribute->registerWithDefault("TARVIX_ATTR_FPGA_BITFILE_PATH", bitfilePath, nullptr,
                                                    nullptr))) {
    return chain.result();
  }
  if (!chain.add(pathAttribute->addFlags(0x10))) return chain.result();

  ViInt32 channels = 0;
  if (!recorded(client_->GetAttributeInt32("", TARVIXSDI_ATTR_CHANNEL_COUNT, &channels)))
    return chain.result();
  highImpedanceRanges_ = client_->rangeTable(0);       // 1150446
  otherImpedanceRanges_ = client_->rangeTable(1);      // 1150514
  sampleRates_ = client_->rangeTable(4);               // 1150447
  recordLengths_ = client_->rangeTable(5);             // 1150449
  highImpedanceThresholds_ = client_->rangeTable(2);   // 1150448
  otherImpedanceThresholds_ = client_->rangeTable(3);  // 1150515
  if (!chain.add(buildChannelTable(vi, channels))) return chain.result();
  channelCount_ = channels;
  if (!chain.add(Ivi_BuildRepCapTable(vi, "P2PStreams", "default"))) return chain.result();
  if (!chain.add(RegisterAttributes(vi))) return chain.result();
  if (!chain.add(installAttributeHandler(vi, client_.get()))) return chain.result();
  if (!chain.add(reset != 0 ? this->reset(vi) : ApplyInitialState(vi))) return chain.result();

  const ViStatus impedance =
      Ivi_GetAttributeViReal64(vi, "0", TARVIX_ATTR_INPUT_IMPEDANCE, 0, &inputImpedance_);
  if (impedance < 0 || (impedance > 0 && chain.result() == 0)) recordStatus(vi, impedance);
  completed = chain.add(impedance);
  return chain.result();
}

// ---- session ----

ViStatus tSDIBaseImpl::IviClose(ViSession) { return client_->close(); }

ViStatus tSDIBaseImpl::reset(ViSession vi) { return afterNewDeviceSession(vi, client_->reset()); }

ViStatus tSDIBaseImpl::ResetDevice(ViSession vi) { return afterNewDeviceSession(vi, client_->resetDevice()); }

ViStatus tSDIBaseImpl::afterNewDeviceSession(ViSession vi, ViStatus replaced) {
  StatusChain chain;
  if (replaced != 0) recordStatus(vi, replaced);
  if (!chain.add(replaced)) return chain.result();
  if (!chain.add(Ivi_InvalidateAllAttributes(vi))) return chain.result();
  chain.add(ApplyInitialState(vi));
  return chain.result();
}

ViStatus tSDIBaseImpl::ApplyInitialState(ViSession vi) {
  StatusChain chain;
  if (!chain.add(Ivi_InvalidateAttribute(vi, nullptr, qvivi::kAttrSpecificDriverPrefix)))
    return chain.result();
  chain.add(ResetAllAttributes(vi));
  return chain.result();
}

ViStatus tSDIBaseImpl::AutoSetupVertical(ViSession vi, ViInt32* triggerChannel, ViReal64* triggerLevel,
                                         ViReal64* peakToPeak, ViReal64* probeAttenuations) {
  StatusChain chain;
  tarvixcommon::SessionCall call(vi);
  ViAddr object = nullptr;
  if (!chain.add(call.readAnchor(TARVIX_ATTR_CPP_CLASS_PTR, object))) return chain.result();
  auto* session = static_cast<cTarvixBase*>(object);
  if (session != nullptr && !chain.add(session->ResetAttribute(vi, "", TARVIX_ATTR_MAX_INPUT_FREQUENCY))) {
    return chain.result();
  }
  chain.add(
      cTarvixBasicImpl::AutoSetupVertical(vi, triggerChannel, triggerLevel, peakToPeak, probeAttenuations));
  return chain.result();
}

}  // namespace tarvixsdi
