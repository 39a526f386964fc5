#pragma once
/// \file
/// Persistence of the player's files where the file system is not itself durable. In the browser
/// the data directory lives in memory, mirrored to the page's IndexedDB: each completed write asks
/// for a sync. On the desktop files are durable once written and both calls do nothing.
namespace hop {

/// Called after a file of the data directory has been replaced; starts (or queues) a sync.
void StorageChanged();

/// False when the browser refused storage: the game plays on, but nothing survives the page.
bool StorageIsPersistent();

}  // namespace hop
