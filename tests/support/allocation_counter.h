#pragma once

#include <functional>

namespace testsupport {

// The heap allocations made while `work` runs. A test executable that uses it links
// tests/support/allocation_counter.cpp, which replaces the global allocation functions.
long CountAllocations(const std::function<void()>& work);

}  // namespace testsupport
