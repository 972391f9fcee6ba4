// Counts the program's heap allocations. Linking a program that calls allocationCount()
// replaces its global operator new and delete with counting ones.
#pragma once

namespace qvtest {

long allocationCount();

}  // namespace qvtest
