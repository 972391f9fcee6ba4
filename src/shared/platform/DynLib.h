// Loading libraries and resolving symbols at run time. A Windows library name ("qvivi.dll",
// "Tarvix7391") is loaded as lib<name>.so through the dynamic loader's search; only bare names and
// absolute paths are loaded, never a path relative to the working folder.
#pragma once

#include <string>
#include <string_view>

namespace qverr {
struct Status;
}

// The module handle, or null with -52005 in the status.
void* qvdynlib_load(std::string_view path, qverr::Status& status);

// The module handle of a library that is already in the process (one more reference on it), or
// null with the same -52005 report as qvdynlib_load; never brings a file into the process.
void* qvdynlib_loadResident(std::string_view path, qverr::Status& status);

// The symbol's address, or null with -52005 in the status.
void* qvdynlib_getSymbol(void* module, std::string_view symbol, qverr::Status& status);

// Drops one reference on a module from qvdynlib_load; null does nothing.
void qvdynlib_free(void* module);

// The name handed to the dynamic loader, or "" when the path may not be loaded.
std::string qvdynlib_loaderName(std::string_view path);

// Test hook: loads of `name` load `replacement` instead (a bare name or an absolute path), or
// fail as a missing library when `replacement` is null. Clearing removes every mapping.
void qvdynlib_setLoadOverride(std::string_view name, const char* replacement);
void qvdynlib_clearLoadOverrides();
