/*
 * Mirrors one folder of the in-memory file system to browser storage. Mounting runs in JavaScript
 * and finishes later; the result arrives through the exported loaded callback, which starts the
 * copying back after storage changes and then calls the waiting function.
 */
#include "engine/web/persistent_folder.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

// One slot only: a second mount before the first has loaded replaces the first callback.
std::function<void(const std::string&)> pendingReady;

// clang-format off
EM_JS(void, graverun_mount_persistent_folder, (const char* folderText), {
  const folder = UTF8ToString(folderText);
  const report = (name, error) => {
    const text = error ? String(error.message || error) : "";
    const bytes = lengthBytesUTF8(text) + 1;
    const at = _malloc(bytes);
    stringToUTF8(text, at, bytes);
    Module["_graverun_persistent_folder_" + name](at);
    _free(at);
  };
  let path = "";
  for (const part of folder.split("/").filter(p => p)) {
    // For "/data/save" this makes "/data" and then "/data/save", as mkdir creates one level at a
    // time.
    path += "/" + part;
    try { FS.mkdir(path); } catch (e) { /* already there */ }
  }
  FS.mount(IDBFS, {}, folder);
  // One copy back at a time; asks while it runs make one more afterwards.
  const sync = { running: false, again: false };
  Module.graverunSyncPersistentFolder = () => {
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, error => {
      sync.running = false;
      if (error) report("failed", error);
      if (sync.again) { sync.again = false; Module.graverunSyncPersistentFolder(); }
      else if (Module.onPersistentFolderSynced) Module.onPersistentFolderSynced();
    });
  };
  FS.syncfs(true, error => report("loaded", error));
});

EM_JS(void, graverun_sync_persistent_folder, (), {
  if (Module.graverunSyncPersistentFolder) Module.graverunSyncPersistentFolder();
});
// clang-format on

}  // namespace

// The script builds this name from a prefix and "loaded", so a rename has to be made there as
// well. It frees the text after the call; ready gets a string copy.
extern "C" EMSCRIPTEN_KEEPALIVE void graverun_persistent_folder_loaded(const char* error) {
  // Set only now: a copy made during the load could write a half-filled folder over the stored
  // one.
  SetStorageChangeListener(&SyncPersistentFolder);
  auto ready = std::move(pendingReady);
  pendingReady = {};
  if (ready) ready(error ? error : "");
}

extern "C" EMSCRIPTEN_KEEPALIVE void graverun_persistent_folder_failed(const char* error) {
  LogError(std::string("the data folder cannot be stored in the browser: ") + error);
}

void MountPersistentFolder(const std::string& folder,
                           std::function<void(const std::string& error)> ready) {
  pendingReady = std::move(ready);
  graverun_mount_persistent_folder(folder.c_str());
}

void SyncPersistentFolder() {
  graverun_sync_persistent_folder();
}

}  // namespace engine
