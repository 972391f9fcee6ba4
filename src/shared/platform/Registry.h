// Read-only registry values, kept in an INI-style text file: sections are full key paths under
// HKEY_LOCAL_MACHINE, entries "Name=value"; key and value names match without regard to case.
// The file is QV_REGISTRY_FILE, else /etc/quillon-vector/registry.ini. Both registry views are
// the same file.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

inline constexpr const char* qvsysq_kDefaultRegistryFile = "/etc/quillon-vector/registry.ini";
inline constexpr const char* qvsysq_kRegistryFileVariable = "QV_REGISTRY_FILE";

// The registry file the reads use now.
const char* qvsysq_registryFile();

inline constexpr uint32_t qvsysq_kDefaultView = 0;
inline constexpr uint32_t qvsysq_k32BitView = 0x200;

// Sets `out` to the value's units followed by its terminating zero unit.
void qvsysq_readRegistryString(std::u16string_view key, std::u16string_view valueName, uint32_t viewFlags,
                               qvhtl::WideString& out, qverr::Status& status);

// The same by UTF-8 names, in the 32-bit view; `out` receives the UTF-8 value with its zero.
void qvsysq_readRegistryStringUtf8(std::string_view key, std::string_view valueName, qvhtl::ByteVector& out,
                                   qverr::Status& status);
