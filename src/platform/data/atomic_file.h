#pragma once
/// \file
/// Whole-file helpers: read a file's text (bounded), write one atomically and durably, move or copy
/// a file aside.
///
/// ReadFile reads only regular files no larger than the cap given: a link to a device or a FIFO is
/// refused without blocking, and a file over the cap is refused before it is read.
///
/// WriteFileAtomic writes a whole file atomically: the text goes to a temporary file made
/// exclusively (mkstemp: a fresh name, never following a link planted there) in the target's
/// directory, is flushed to disk, renamed over the old file, and the directory is flushed too. A
/// crash at any moment leaves the old file or the new one, never a torn one; the temporary files a
/// crash leaves ("."\<name\>".tmp-XXXXXX") are removed by RemoveStaleTempFiles. In the browser each
/// completed write also starts a sync of the data directory to the page's storage (storage_sync.h).
/// A target that is a symbolic link is written through: the file the link names is replaced and
/// the link stays. A target that is not a regular file (a device, a FIFO, a directory, also
/// through a link) is refused and left as it is.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hop {

/// Caps on the size of the files read, in bytes: data files of the assets, and the player's files.
///@{
inline constexpr std::size_t kAssetFileCap = 8u << 20;
inline constexpr std::size_t kPlayerFileCap = 1u << 20;
///@}

/// What ReadFile gives: the text, or why there is none.
struct FileRead {
    /// Read; nothing at the path; there but unreadable (or not a regular file, or over the cap).
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Failed;  ///< the outcome
    std::string text;                ///< the content when Ok
    std::string error;  ///< why, when Missing or Failed ("Permission denied", "not a regular file")
    /// True when the text was read.
    bool ok() const { return status == Status::Ok; }
};

/// Reads the whole file when it is a regular file of at most `cap` bytes.
FileRead ReadFile(const std::string& path, std::size_t cap);

/// Opens a file by name for reading the way ReadFile does: non-blocking (a FIFO returns at once),
/// then checked to be a regular file. The descriptor (close it), or -1 with `error` saying why and
/// `missing` set when nothing is at the path.
int OpenRegularFile(const std::string& path, std::string* error, bool* missing = nullptr);

/// Reads a regular file of any size in pieces, handing each to `piece` in order (a piece ends
/// anywhere, not at a line's end); stops early when `piece` returns false. False (and `error`)
/// when the file cannot be opened or read.
bool ReadFilePieces(const std::string& path, const std::function<bool(std::string_view)>& piece,
                    std::string* error);

/// The whole content of the file; nullopt when it cannot be read (see ReadFile).
std::optional<std::string> ReadFileText(const std::string& path, std::size_t cap = kAssetFileCap);

/// False (and nothing changed) when the file cannot be written; `error` then says why (the OS
/// error, with the step that failed).
bool WriteFileAtomic(const std::string& path, const std::string& text,
                     std::string* error = nullptr);

/// Removes the temporary files WriteFileAtomic left in `directory` when a run was killed mid-write.
/// Only the process that owns the directory (see DataDirectory) may call it. Returns how many.
int RemoveStaleTempFiles(const std::string& directory);

/// Moves an unreadable file out of the way, to "<path>.corrupt-<seconds since epoch>", so that it
/// is kept for inspection and the next write does not replace it. Returns the new name.
std::string MoveFileAside(const std::string& path);

/// Copies the file to `aside` unless `aside` exists already (the first original is the one kept).
/// True when `aside` holds a copy afterwards.
bool CopyFileAsideOnce(const std::string& path, const std::string& aside);

}  // namespace hop
