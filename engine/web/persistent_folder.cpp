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
    path += "/" + part;
    try { FS.mkdir(path); } catch (e) { /* already there */ }
  }
  // The IDBFS of Debian's Emscripten hands a refused transaction's error to its callback as
  // `this.error` from an arrow function, that is as no error at all: a store cleared under the
  // game then throws inside the copy, and a write the browser gives up never ends. These two
  // are the library's own, with the refusal passed on.
  const refusal = (transaction, what) =>
    transaction.error || new Error("the browser's storage refused to " + what);
  IDBFS.getRemoteSet = (mount, callback) => {
    const entries = {};
    IDBFS.getDB(mount.mountpoint, (err, db) => {
      if (err) return callback(err);
      try {
        const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readonly");
        transaction.onerror = e => { callback(refusal(transaction, "read")); e.preventDefault(); };
        const index = transaction.objectStore(IDBFS.DB_STORE_NAME).index("timestamp");
        index.openKeyCursor().onsuccess = event => {
          const cursor = event.target.result;
          if (!cursor) return callback(null, { type: "remote", db, entries });
          entries[cursor.primaryKey] = { "timestamp": cursor.key };
          cursor.continue();
        };
      } catch (e) {
        return callback(e);
      }
    });
  };
  IDBFS.reconcile = (src, dst, callback) => {
    const create = Object.keys(src.entries).filter(key => !dst.entries[key] ||
      src.entries[key]["timestamp"].getTime() != dst.entries[key]["timestamp"].getTime());
    const remove = Object.keys(dst.entries).filter(key => !src.entries[key]);
    if (!create.length && !remove.length) return callback(null);
    let errored = false;
    const done = err => {
      if (err && !errored) { errored = true; callback(err); }
    };
    let transaction;
    try {
      transaction = (src.type === "remote" ? src.db : dst.db)
        .transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      return callback(e);
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    transaction.onerror = e => { done(refusal(transaction, "write")); e.preventDefault(); };
    transaction.onabort = () => done(refusal(transaction, "write"));
    transaction.oncomplete = () => { if (!errored) callback(null); };
    create.sort().forEach(path => {
      if (dst.type === "local") {
        IDBFS.loadRemoteEntry(store, path, (err, entry) => {
          if (err) return done(err);
          IDBFS.storeLocalEntry(path, entry, done);
        });
      } else {
        IDBFS.loadLocalEntry(path, (err, entry) => {
          if (err) return done(err);
          IDBFS.storeRemoteEntry(store, path, entry, done);
        });
      }
    });
    remove.sort().reverse().forEach(path => {
      if (dst.type === "local") IDBFS.removeLocalEntry(path, done);
      else IDBFS.removeRemoteEntry(store, path, done);
    });
  };
  FS.mount(IDBFS, {}, folder);
  // One copy back at a time; asks while it runs make one more afterwards. A copy that fails (the
  // site's data cleared under the game, the storage full) is said to the page and tried again,
  // on a fresh connection, until one goes through. Once the page stops the writes (another tab
  // took the game over) nothing more is copied; `graverunWhenWritesDone` then tells when the last
  // copy under way has ended.
  const sync = { running: false, again: false, failing: false, retry: null, delay: 1000, done: [] };
  const finished = () => {
    if (sync.running) return;
    for (const callback of sync.done.splice(0)) callback();
  };
  Module.graverunWhenWritesDone = callback => { sync.done.push(callback); finished(); };
  Module.graverunStopWrites = () => {
    Module.graverunWritesStopped = true;
    clearTimeout(sync.retry);
    sync.again = false;
  };
  Module.graverunSyncPersistentFolder = () => {
    if (Module.graverunWritesStopped) return;
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, error => {
      sync.running = false;
      if (error) {
        report("failed", error);
        // The next try opens the browser's store anew: a cleared one is created again.
        delete IDBFS.dbs[folder];
        sync.failing = true;
        if (Module.onStorageFailed) Module.onStorageFailed(String(error.message || error));
        clearTimeout(sync.retry);
        if (!Module.graverunWritesStopped)
          sync.retry = setTimeout(Module.graverunSyncPersistentFolder, sync.delay);
        sync.delay = Math.min(sync.delay * 2, 30000);
      } else if (sync.failing) {
        sync.failing = false;
        sync.delay = 1000;
        if (Module.onStorageRecovered) Module.onStorageRecovered();
      }
      if (sync.again && !Module.graverunWritesStopped) {
        sync.again = false;
        Module.graverunSyncPersistentFolder();
        return;
      }
      finished();
      if (!error && Module.onPersistentFolderSynced) Module.onPersistentFolderSynced();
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
