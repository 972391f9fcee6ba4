// Configuration documents from any bytes through the import export, on a stand-in engine session with
// one attribute of each of the seven types and one on both channels. A refusal is fine; a warning, an
// unexpected standard exception or a software fault aborts.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

#include "configio/AuxExports.h"
#include "ivibinding/IviEngine.h"
#include "platform/DynLib.h"

namespace {

ViSession session() {
  static const ViSession vi = [] {
    // The stand-in engine by its path: this program links no shared library to find it beside. The
    // library reads through a resident plug-in: one that answers the engine's values.
    qvdynlib_setLoadOverride("qvivi.dll", QV_ENGINE_LIBRARY);
    qvdynlib_setLoadOverride("Tarvix7391.dll", QV_ENGINE_PLUGIN);
    if (::dlopen(QV_ENGINE_PLUGIN, RTLD_NOW | RTLD_LOCAL) == nullptr) std::abort();
    ViSession opened = 0;
    if (Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &opened) != 0) std::abort();
    // The stand-in logs every engine call for tests; over a long run that log would only grow.
    if (void* engine = ::dlopen(QV_ENGINE_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {
      if (auto* setLogging =
              reinterpret_cast<void (*)(bool)>(::dlsym(engine, "_ZN10qvivi_test10setLoggingEb")))
        setLogging(false);
      ::dlclose(engine);
    }
    if (Ivi_BuildChannelTable(opened, "0,1", 0, nullptr) != 0) std::abort();
    ViStatus added = Ivi_AddAttributeViInt32(opened, 1199999, "LANGUAGE", 0, 0x18, nullptr, nullptr, nullptr);
    added |= Ivi_AddAttributeViInt32(opened, 1100105, "PRODUCT", 7391, 0x18, nullptr, nullptr, nullptr);
    // The plug-in's attribute handler, installed once it has registered the session's attributes.
    added |= Ivi_AddAttributeViAddr(opened, 1100139, "HANDLER", nullptr, 0x18, nullptr, nullptr);
    static char handler = 0;
    added |= Ivi_SetAttributeViAddr(opened, nullptr, 1100139, 4, &handler);
    added |= Ivi_AddAttributeViInt32(opened, 1150001, "I32", 0, 0, nullptr, nullptr, nullptr);
    added |= Ivi_AddAttributeViInt64(opened, 1150002, "I64", 0, 0, nullptr, nullptr, nullptr);
    added |= Ivi_AddAttributeViReal64(opened, 1150003, "R64", 0, 0, nullptr, nullptr, nullptr, 0);
    added |= Ivi_AddAttributeViString(opened, 1150004, "TEXT", "", 0, nullptr, nullptr);
    added |= Ivi_AddAttributeViAddr(opened, 1150005, "ADDR", nullptr, 0, nullptr, nullptr);
    added |= Ivi_AddAttributeViSession(opened, 1150006, "SESSION", 0, 0, nullptr, nullptr);
    added |= Ivi_AddAttributeViBoolean(opened, 1150007, "BOOL", 0, 0, nullptr, nullptr);
    added |= Ivi_AddRepeatedAttributeViReal64(opened, "Channel", 1150011, "CH_R64", 0, 0, nullptr, nullptr,
                                              nullptr, 0);
    if (added != 0 || Tarvix7391_aux_Initialize(opened) != 0) std::abort();
    std::atexit([] {
      Tarvix7391_aux_Close(session());
      Ivi_Dispose(session());
    });
    return opened;
  }();
  return vi;
}

bool broken(int32_t code) {
  switch (static_cast<uint32_t>(code)) {
    case 0xBFFA0000:  // a standard exception nobody meant, such as a type mismatch
    case 0xBFFA0056:
    case 0xBFFA9178:  // software fault: an entry without its value
    case 0xBFFA916E:  // a container or iterator position out of range
      return true;
    default:
      return code > 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ViSession vi = session();
  const int32_t result = Tarvix7391_aux_ImportAttributeConfigurationBuffer(
      vi, static_cast<int32_t>(size), reinterpret_cast<const char*>(data));
  if (broken(result)) std::abort();
  return 0;
}
