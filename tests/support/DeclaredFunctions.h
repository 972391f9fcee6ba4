// The functions a public header declares, from the list the C compiler writes of it (gcc's
// -aux-info; tests/headers makes one per header under <build>/declared).
#pragma once

#include <set>
#include <string>

namespace qvtest {

// The names of the functions declared in the header file named `header` ("Tarvix7391.h"), read
// from the compiler's list at `listPath`; empty when the list cannot be read.
std::set<std::string> declaredFunctions(const std::string& listPath, const std::string& header);

}  // namespace qvtest
