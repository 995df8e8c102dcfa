// Linked into the test executables that node runs: they see the host's environment (GTEST_*
// and the rest) as a native test does. A program Emscripten builds gets an environment of its
// own otherwise.
Module.preRun = [].concat(Module.preRun || [], () => Object.assign(ENV, process.env));
