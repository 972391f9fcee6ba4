/*
 * Reads desired attribute values and the set-by-user flag by calling exports of a resident plug-in
 * library. Each read takes a scoped reference on the plug-in, resolves one export by name and
 * calls it with the wrapper's session handle. It raises on a negative status and records a
 * positive one on the session as a warning before keeping the result. Every non-string type shares
 * readNonString; strings need a size query followed by a sized read.
 */
#include "impexp/importexport/GetDesiredAttributeHelper.h"

#include <memory>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "platform/DynLib.h"
#include "zqivi/IviWrapperInterface.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kPlugin = "Tarvix7391.dll";
constexpr ViInt32 kDesiredValue = 1;

// One reference on the resident plug-in for the length of one read.
class ResidentPlugin {
 public:
  ResidentPlugin() {
    qverr::OwnedStatus owned;
    // If this throws, the constructor never finishes, so the destructor does not free a module
    // that failed to load.
    module_ = qvdynlib_loadResident(kPlugin, owned.status);
    qverr_throwIfStatusError(owned.status);
  }
  ~ResidentPlugin() { qvdynlib_free(module_); }
  ResidentPlugin(const ResidentPlugin&) = delete;
  ResidentPlugin& operator=(const ResidentPlugin&) = delete;

  template <class Function>
  Function resolve(const char* name) {
    qverr::OwnedStatus owned;
    void* address = qvdynlib_getSymbol(module_, name, owned.status);
    qverr_throwIfStatusError(owned.status);
    // Function must match the export's real signature; reinterpret_cast does not check it.
    return reinterpret_cast<Function>(address);
  }

 private:
  void* module_ = nullptr;
};

// A warning of the plug-in is kept on the session; the value read stands.
void recordWarning(zqivi::IviWrapperInterface& wrapper, ViStatus result) {
  wrapper.setErrorInfo(0, result, 0, nullptr, 0);
}

template <class T>
void readNonString(zqivi::IviWrapperInterface& wrapper, const char* channel, int32_t id, T& value,
                   const char* exportName, int32_t line) {
  using Read = ViStatus (*)(ViSession, ViConstString, ViAttr, ViInt32, T*);
  const ViSession vi = wrapper.getVi();
  // Lives to the end of the function, so the resolved pointer stays usable for the call below.
  ResidentPlugin plugin;
  const Read read = plugin.resolve<Read>(exportName);
  // Read into a local first, so value keeps its old content when the call fails and raise throws.
  T read_value{};
  const ViStatus result = read(vi, channel, static_cast<ViAttr>(id), kDesiredValue, &read_value);
  if (result < 0) zqivi::raise(result, "error", "impexp/importexport/IviTypesWithoutString", line);
  // Zero stores the value with nothing recorded; a positive status is recorded and the value is
  // still stored.
  if (result > 0) recordWarning(wrapper, result);
  value = read_value;
}

}  // namespace

void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, ViInt32& value) {
  readNonString(wrapper, channel, id, value, "TarvixSub_GetAttributeWithOptionsViInt32", 15);
}

void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, ViInt64& value) {
  readNonString(wrapper, channel, id, value, "TarvixSub_GetAttributeWithOptionsViInt64", 16);
}

void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, ViReal64& value) {
  readNonString(wrapper, channel, id, value, "TarvixSub_GetAttributeWithOptionsViReal64", 17);
}

// The plug-in has no such export, so this read fails when it resolves the name.
void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, ViAddr& value) {
  readNonString(wrapper, channel, id, value, "TarvixSub_GetAttributeWithOptionsViAddr", 18);
}

void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, ViSession& value) {
  readNonString(wrapper, channel, id, value, "TarvixSub_GetAttributeWithOptionsViSession", 19);
}

void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, ViBoolean& value) {
  readNonString(wrapper, channel, id, value, "TarvixSub_GetAttributeWithOptionsViBoolean", 20);
}

// The size the value needs first, then the value into a buffer of that size.
void GetDesiredAttributeHelper::getDesiredValue(zqivi::IviWrapperInterface& wrapper, const char* channel,
                                                int32_t id, std::string& value) {
  using Read = ViStatus (*)(ViSession, ViConstString, ViAttr, ViInt32, ViInt32, ViChar*);
  const ViSession vi = wrapper.getVi();
  ResidentPlugin plugin;
  const Read read = plugin.resolve<Read>("TarvixSub_GetAttributeWithOptionsViString");
  const ViAttr attribute = static_cast<ViAttr>(id);
  // A zero capacity and null buffer ask only for the size; zero means no text, so value is cleared
  // without a second call. For a returned 6, a 7-byte buffer is made and the second call is told
  // 6.
  const ViStatus size = read(vi, channel, attribute, kDesiredValue, 0, nullptr);
  if (size == 0) {
    value.clear();
    return;
  }
  if (size < 0) zqivi::raise(size, "error", "impexp/importexport/GetDesiredAttributeHelper", 70);
  // One byte more than asked for, so the text ends inside the buffer whatever the plug-in wrote.
  const auto buffer = std::make_unique<ViChar[]>(static_cast<size_t>(size) + 1);
  // The capacity passed is the size the first call reported, not the buffer's full length.
  const ViStatus result = read(vi, channel, attribute, kDesiredValue, size, buffer.get());
  if (result < 0) zqivi::raise(result, "error", "impexp/importexport/GetDesiredAttributeHelper", 70);
  if (result > 0) recordWarning(wrapper, result);
  // assign stops at the first NUL, so value is shorter than size if the plug-in wrote less.
  value.assign(buffer.get());
}

bool GetDesiredAttributeHelper::compositeWasSetByUser(zqivi::IviWrapperInterface& wrapper,
                                                      const char* channel, int32_t id) {
  using Ask = ViStatus (*)(ViSession, ViConstString, ViAttr, ViBoolean*);
  ResidentPlugin plugin;
  const Ask ask = plugin.resolve<Ask>("TarvixSub_AttributeWasSetByUser");
  // Starts false, so a call that writes nothing answers false.
  ViBoolean setByUser = 0;
  const ViStatus result = ask(wrapper.getVi(), channel, static_cast<ViAttr>(id), &setByUser);
  if (result < 0) zqivi::raise(result, "error", "impexp/importexport/GetDesiredAttributeHelper", 90);
  if (result > 0) recordWarning(wrapper, result);
  // Any nonzero ViBoolean counts as set.
  return setByUser != 0;
}

}  // namespace impexp
