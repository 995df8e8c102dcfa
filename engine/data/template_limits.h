#pragma once

#include <cstddef>

namespace engine {

// Bounds on one object of an authored template, about ten times what the largest shipped
// template holds. A file past them is runaway generated or broken data: it would load and then
// make every frame crawl, so the loader refuses it instead, naming the file and the list.
inline constexpr size_t kMaxComponentsPerObject = 100;
inline constexpr size_t kMaxChildrenPerObject = 1500;

}  // namespace engine
