#pragma once
// Whole-file helpers: read a file's text, write one atomically, move an unreadable one aside.
//
// WriteFileAtomic writes a whole file atomically: the text goes to a temporary file beside it, is
// flushed to disk, and then renamed over the old file. A crash at any moment leaves the old file
// or the new one, never a torn one. In the browser each completed write also starts a sync of the
// data directory to the page's storage (storage_sync.h).
#include <optional>
#include <string>

namespace hop {

// False (and nothing changed) when the file cannot be written.
bool WriteFileAtomic(const std::string& path, const std::string& text);

// The whole content of the file; nullopt when it cannot be opened.
std::optional<std::string> ReadFileText(const std::string& path);

// Moves an unreadable file out of the way, to "<path>.corrupt-<seconds since epoch>", so that it
// is kept for inspection and the next write does not replace it. Returns the new name.
std::string MoveFileAside(const std::string& path);

}  // namespace hop
