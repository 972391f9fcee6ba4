// The standard folders of the driver stack, text files, and the installed-version file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

// Folder identifier of the common application-data folder.
inline constexpr int32_t qvsysq_kCommonAppData = 0x0023;

void qvsysq_getFolderPath(int32_t folder, qvhtl::WideString& out, qverr::Status& status);

// Each sets `out` to a trimmed directory without a trailing separator.
void qvsysq_sharedDir32(qvhtl::String& out, qverr::Status& status);
void qvsysq_sharedDir(qvhtl::String& out, qverr::Status& status);
void qvsysq_commonAppDataDir(qvhtl::String& out, qverr::Status& status);
void qvsysq_tempDir(qvhtl::String& out, qverr::Status& status);  // never empty

// Sets `out` to the file's bytes, CR LF read as LF; a missing file stores 0xBFFA9171 and "{}".
void qvsysq_readTextFile(std::string_view path, qvhtl::String& out, qverr::Status& status);

// The path as it exists: each component by its exact name first, else by a case-insensitive match
// among its folder's entries (first by name order); a component found neither way is kept.
std::string qvsysq_matchFolderCase(std::string_view path);

namespace qv7391API {
// The module-information folder under the shared directory.
inline constexpr const char* kModuleInfoFolder = "ModuleInfo";

void readInstalledVersion(qvhtl::String& out, qverr::Status& status);
}  // namespace qv7391API
