// The names a shared library exports, read from its dynamic symbol table.
#pragma once

#include <string>
#include <vector>

namespace qvtest {

// Defined global and weak symbols of the ELF file; empty when it cannot be read.
std::vector<std::string> exportedSymbols(const std::string& path);

}  // namespace qvtest
