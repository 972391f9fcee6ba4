// The shared library as callers load it: every session function found by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DeclaredFunctions.h"
#include "ExportedSymbols.h"
#include "StatusHolder.h"
#include "api/TarvixSDI.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace {

// The session functions a caller binds by name. The first test looks each one up with dlsym, and
// the second compares this set with the header's declarations and with the library's dynamic
// symbols.
const char* const kExports[] = {
    "TarvixSDI_OpenSession",
    "TarvixSDI_OpenSimulatedSession",
    "TarvixSDI_CloseSession",
    "TarvixSDI_Commit",
    "TarvixSDI_Initiate",
    "TarvixSDI_Abort",
    "TarvixSDI_Fetch",
    "TarvixSDI_SendSoftwareTriggerEdge",
    "TarvixSDI_ResetAttribute",
    "TarvixSDI_ReleaseAllRoutes",
    "TarvixSDI_SetAttributeInt32",
    "TarvixSDI_SetAttributeInt64",
    "TarvixSDI_SetAttributeDouble",
    "TarvixSDI_SetAttributeBoolean",
    "TarvixSDI_SetAttributeString",
    "TarvixSDI_SetAttributeUIntPtr",
    "TarvixSDI_GetAttributeInt32",
    "TarvixSDI_GetAttributeInt64",
    "TarvixSDI_GetAttributeDouble",
    "TarvixSDI_GetAttributeBoolean",
    "TarvixSDI_GetAttributeUIntPtr",
    "TarvixSDI_GetAttributeWithOptionsInt32",
    "TarvixSDI_GetAttributeWithOptionsInt64",
    "TarvixSDI_GetAttributeWithOptionsDouble",
    "TarvixSDI_GetAttributeWithOptionsBoolean",
    "TarvixSDI_GetAttributeWithOptionsString",
    "TarvixSDI_GetAttributeString",
    "TarvixSDI_getLastErrorJSON",
    "TarvixSDI_clearLastError",
};

// Finds the running test program through /proc/self/exe, so this works only on Linux. Two
// parent_path steps climb from the program file past bin/ to the directory that holds lib/.
std::string libraryPath() {
  // Every shared library of the build lands in lib/ beside the programs' bin/.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/libqv7391API.so")
      .string();
}

TEST(LibraryExports, EverySessionFunctionIsFoundByName) {
  // RTLD_NOW resolves every undefined symbol at load time, so a missing dependency fails here
  // rather than at a first call. RTLD_LOCAL keeps the library's symbols out of later lookups made
  // on behalf of other libraries.
  void* library = ::dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  // EXPECT rather than ASSERT, so one run reports every missing name, each tagged with that name.
  for (const char* name : kExports) EXPECT_NE(::dlsym(library, name), nullptr) << name;
  // The library's inner procedures stay hidden.
  EXPECT_EQ(::dlsym(library, "_ZN9qv7391API14sessionManagerEv"), nullptr);
  ::dlclose(library);
}

TEST(LibraryExports, TheDynamicSymbolTableHoldsTheApiAndNothingElse) {
  // Built from kExports, so a name added there must also be declared in the header and exported by
  // the library.
  std::set<std::string> expected(std::begin(kExports), std::end(kExports));
  // The public header declares the session functions, as the C compiler reads it.
  EXPECT_EQ(qvtest::declaredFunctions(QV_DECLARED_DIR "/TarvixSDI.txt", "TarvixSDI.h"), expected);
  // The translator service finds its entry point by name; callers of the library never call it.
  expected.insert("qvxlator_exported_create");
  // The names the built library exports, read from its file at libraryPath().
  const std::vector<std::string> exported = qvtest::exportedSymbols(libraryPath());
  EXPECT_EQ(std::set<std::string>(exported.begin(), exported.end()), expected);
  // The size check catches a name exported twice, which the set comparison above would fold into
  // one.
  EXPECT_EQ(exported.size(), expected.size());
}

// The names a caller of the loaded library binds.
struct Library {
  // A failed dlopen leaves handle null, and each test checks that before calling find.
  Library() : handle(::dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle != nullptr) ::dlclose(handle);
  }
  template <class F>
  F* find(const char* name) {
    // dlsym returns void*, and casting it to the function type F is the usual way to call a symbol
    // found at run time. A name that is not found gives a null pointer.
    return reinterpret_cast<F*>(::dlsym(handle, name));
  }
  void* handle;
};

// decltype of the header's own declaration gives the pointer its exact declared signature. The
// local variable shadows the global function, so the test body calls through the library it loaded
// rather than through a link-time binding.
#define QV_BIND(library, name) auto* name = library.find<decltype(::name)>(#name)

TEST(LibraryExports, ASimulatedSessionFetchesScaledWaveforms) {
  Library library;
  ASSERT_NE(library.handle, nullptr) << ::dlerror();
  QV_BIND(library, TarvixSDI_OpenSimulatedSession);
  QV_BIND(library, TarvixSDI_SetAttributeDouble);
  QV_BIND(library, TarvixSDI_SetAttributeInt64);
  QV_BIND(library, TarvixSDI_SetAttributeInt32);
  QV_BIND(library, TarvixSDI_SetAttributeBoolean);
  QV_BIND(library, TarvixSDI_GetAttributeDouble);
  QV_BIND(library, TarvixSDI_Commit);
  QV_BIND(library, TarvixSDI_Initiate);
  QV_BIND(library, TarvixSDI_Fetch);
  QV_BIND(library, TarvixSDI_CloseSession);

  // Each channel's buffer holds this many samples, and each info must report exactly this many
  // written.
  constexpr int64_t kSamples = 1000;
  qvtest::StatusHolder status;
  uint64_t handle = 0;
  ASSERT_EQ(TarvixSDI_OpenSimulatedSession("EndToEnd", 0, &handle, &status.status), 0) << status.json();
  for (const char* channel : {"0", "1"}) {
    EXPECT_EQ(TarvixSDI_SetAttributeDouble(handle, channel, 1250001, 2.0, &status.status), 0);
    EXPECT_EQ(TarvixSDI_SetAttributeBoolean(handle, channel, 1150501, 1, &status.status), 0);
  }
  EXPECT_EQ(TarvixSDI_SetAttributeInt64(handle, "", 1150001, 1, &status.status), 0);
  EXPECT_EQ(TarvixSDI_SetAttributeInt64(handle, "", 1150500, kSamples, &status.status), 0);
  EXPECT_EQ(TarvixSDI_SetAttributeInt32(handle, "", 1150502, 8, &status.status), 0);  // doubles
  EXPECT_EQ(TarvixSDI_Commit(handle, &status.status), 0) << status.json();
  EXPECT_EQ(TarvixSDI_Initiate(handle, &status.status), 0) << status.json();
  double sampleRate = 0.0;
  // Read after Initiate, because each waveform's sample interval is checked against its
  // reciprocal.
  EXPECT_EQ(TarvixSDI_GetAttributeDouble(handle, "", 1250010, &sampleRate, &status.status), 0);

  // The buffers are pre-filled with -99.0, so a first or last sample still holding it shows that
  // Fetch wrote short.
  std::vector<std::vector<double>> samples(2, std::vector<double>(kSamples, -99.0));
  std::vector<qvsdo::WaveformInfo> infos(2);
  // These are parallel arrays with one buffer and one info pointer per channel, matching the two
  // channels set above.
  void* buffers[] = {samples[0].data(), samples[1].data()};
  qvsdo::WaveformInfo* infoPointers[] = {&infos[0], &infos[1]};
  EXPECT_EQ(TarvixSDI_Fetch(handle, 5.0, buffers, infoPointers, &status.status), 0) << status.json();
  for (const qvsdo::WaveformInfo& info : infos) {
    EXPECT_EQ(info.samplesWritten, kSamples);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 1.0 / sampleRate need not match
    // bit for bit.
    EXPECT_DOUBLE_EQ(info.sampleInterval, 1.0 / sampleRate);
    EXPECT_EQ(info.startTime, 0.0);
  }
  for (const std::vector<double>& waveform : samples) {
    EXPECT_NE(waveform.front(), -99.0);
    EXPECT_NE(waveform.back(), -99.0);
  }
  EXPECT_EQ(TarvixSDI_CloseSession(handle, &status.status), 0);
}

}  // namespace
