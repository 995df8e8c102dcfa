#pragma once

namespace engine {

// How many draw calls the GL was given since the counter was last reset: the renderer resets
// it as a frame begins, so after Draw it holds that frame's calls (for benchmarks and the
// developer overlay). All drawing happens on the one GL thread.
class DrawCounter {
 public:
  static void Count(int calls = 1) { calls_ += calls; }
  static void Reset() { calls_ = 0; }
  static int calls() { return calls_; }

 private:
  static inline int calls_ = 0;
};

}  // namespace engine
