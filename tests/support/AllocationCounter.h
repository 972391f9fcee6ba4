// Counts the program's heap allocations and can make one of them fail. Linking a program that
// calls either function replaces its global operator new and delete with counting ones.
#pragma once

namespace qvtest {

long allocationCount();
// Lets `count` more allocations succeed and fails the next one with std::bad_alloc, once;
// a negative count disarms it.
void failAllocationAfter(long count);

}  // namespace qvtest
