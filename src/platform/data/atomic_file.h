#pragma once
// Writes a whole file atomically: the text goes to a temporary file beside it, is flushed to
// disk, and then renamed over the old file. A crash at any moment leaves the old file or the new
// one, never a torn one.
#include <string>

namespace hop {

// False (and nothing changed) when the file cannot be written.
bool WriteFileAtomic(const std::string& path, const std::string& text);

}  // namespace hop
