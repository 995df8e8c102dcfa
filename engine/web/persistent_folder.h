#pragma once

#include <functional>
#include <string>

namespace engine {

// The browser keeps a folder of the in-memory file system in IndexedDB, so the data folder
// outlives a reload and a closed tab. Mount reads what was stored into the folder (created if
// need be) and calls `ready` once it is there, with an empty error or the reason it could not be
// read (the folder then starts empty and is still written back). From then on every change the
// storage functions make is copied back to IndexedDB right away; copies asked for while one is
// running are merged into one that follows it. A copy that fails is reported to the page
// (Module.onStorageFailed, then Module.onStorageRecovered) and tried again, with a growing pause,
// until one succeeds. The page can stop all copies for good (Module.graverunStopWrites: another
// tab plays now) and hear when the one under way has ended (Module.graverunWhenWritesDone).
void MountPersistentFolder(const std::string& folder,
                           std::function<void(const std::string& error)> ready);

// Copies the folder back now (the page is being hidden, say); no-op before Mount.
void SyncPersistentFolder();

}  // namespace engine
