// Emscripten library override, linked into every executable of the browser build: a JavaScript
// copy of the wasm function table. Linked for size (the page's -Oz), Emscripten asks the table
// itself (WebAssembly.Table.get) on every call through it, and with exceptions caught every call
// that may throw goes through it: a fifth of the game's start-up went there. The copy is what
// Emscripten keeps in its speed-optimised builds.
mergeInto(LibraryManager.library, {
  $wasmTableMirror__internal: true,
  $wasmTableMirror: [],

  $setWasmTableEntry__internal: true,
  $setWasmTableEntry__deps: ["$wasmTableMirror"],
  $setWasmTableEntry: function (index, func) {
    wasmTable.set(index, func);
    wasmTableMirror[index] = func;
  },

  $getWasmTableEntry__internal: true,
  $getWasmTableEntry__deps: ["$wasmTableMirror"],
  $getWasmTableEntry: function (index) {
    var func = wasmTableMirror[index];
    if (!func) {
      if (index >= wasmTableMirror.length) wasmTableMirror.length = index + 1;
      wasmTableMirror[index] = func = wasmTable.get(index);
    }
    return func;
  },
});
