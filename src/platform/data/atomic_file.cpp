#include "hop/platform/data/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "hop/platform/data/storage_sync.h"

namespace hop {
namespace fs = std::filesystem;
namespace {

std::string OsError(const char* step, int err) {
    return std::string(step) + ": " + std::strerror(err);
}

// Writes all of `text` to `fd`, retrying short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is given here; the caller would
            // otherwise report whatever error came before.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::string& dir) {
    // A bare file name has an empty parent path, which stands for the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse to flush a directory
    ::close(fd);
}

// The process's umask, left as it was. (The browser's file system reports 0777, which it does
// not apply to files it creates.)
mode_t CurrentUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// WriteFileAtomic puts this marker in its names and RemoveStaleTempFiles looks for it, so the two
// must go on sharing it.
constexpr const char* kTempMarker = ".tmp-";

}  // namespace

int OpenRegularFile(const std::string& path, std::string* error, bool* missing) {
    if (missing) *missing = false;
    // Non-blocking, so that opening a FIFO returns at once; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        if (error) *error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    if (why.empty()) return fd;
    ::close(fd);
    if (error) *error = why;
    return -1;
}

FileRead ReadFile(const std::string& path, std::size_t cap) {
    FileRead r;
    bool missing = false;
    const int fd = OpenRegularFile(path, &r.error, &missing);
    if (fd < 0) {
        r.status = missing ? FileRead::Status::Missing : FileRead::Status::Failed;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = std::strerror(errno);
    } else if (static_cast<unsigned long long>(st.st_size) > cap) {
        r.error = "larger than " + std::to_string(cap) + " bytes";
    } else {
        std::string text;
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        for (;;) {
            if (got == text.size()) {
                if (text.size() > cap) break;
                text.resize(std::min(cap + 1, text.size() + 4096));  // the file may have grown
            }
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                r.error = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (r.error.empty() && got > cap) r.error = "larger than " + std::to_string(cap) + " bytes";
        if (r.error.empty()) {
            text.resize(got);
            r.text = std::move(text);
            r.status = FileRead::Status::Ok;
        }
    }
    ::close(fd);
    return r;
}

bool ReadFilePieces(const std::string& path, const std::function<bool(std::string_view)>& piece,
                    std::string* error) {
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return false;
    std::vector<char> buffer(64 << 10);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            if (error) *error = std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0 || !piece(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
    }
    ::close(fd);
    return ok;
}

std::optional<std::string> ReadFileText(const std::string& path, std::size_t cap) {
    FileRead r = ReadFile(path, cap);
    if (!r.ok()) return std::nullopt;
    return std::move(r.text);
}

namespace {
// Where a write to `path` goes: the path itself, or, for a symbolic link, the file the chain of
// links ends at (written through, so the link stays). "" with `why` when that is something other
// than a regular file or nothing (a device, a FIFO, a directory), or the links loop.
std::string WriteTarget(const std::string& path, std::string& why) {
    fs::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) return at.string();  // a new file (or a link's missing target)
            why = OsError("cannot look at the target", errno);
            return "";
        }
        if (S_ISREG(st.st_mode)) return at.string();
        if (!S_ISLNK(st.st_mode)) {
            why = "the target " + at.string() +
                  " is not a regular file (a device, FIFO or directory); it is left as it is";
            return "";
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            why = "cannot read the link " + at.string() + ": " + ec.message();
            return "";
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    why = "the links at " + path + " loop";
    return "";
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error) {
    std::string why;
    const std::string resolved = WriteTarget(path, why);
    if (resolved.empty()) {
        if (error) *error = why;
        return false;
    }
    const fs::path target(resolved);
    const std::string dir = target.parent_path().string();
    const std::string tmpl =
        (target.parent_path() / ("." + target.filename().string() + kTempMarker + "XXXXXX"))
            .string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    auto fail = [&](const char* step) {
        if (error) *error = OsError(step, errno);
        return false;
    };
    const int fd = ::mkstemp(name.data());  // O_CREAT|O_EXCL: never an existing file or link
    if (fd < 0) return fail("cannot create a temporary file");
    const std::string tmp(name.data());
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        errno = written ? errno : writeErr;
        const bool r = fail("cannot write the temporary file");
        ::unlink(tmp.c_str());
        return r;
    }
    // mkstemp makes the file 0600; a player's file is as readable as any other of theirs, and
    // always readable and writable by its owner, whatever the umask.
    ::chmod(tmp.c_str(), 0600 | (0644 & ~CurrentUmask()));
    if (::rename(tmp.c_str(), resolved.c_str()) != 0) {
        const bool r = fail("cannot replace the file");
        ::unlink(tmp.c_str());
        return r;
    }
    SyncDirectory(dir);
    StorageChanged();
    return true;
}

int RemoveStaleTempFiles(const std::string& directory) {
    std::error_code ec;
    int removed = 0;
    // A directory that cannot be opened gives an empty loop, and so a count of 0.
    for (const auto& e : fs::directory_iterator(directory, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() < 2 || n[0] != '.' || n.find(kTempMarker) == std::string::npos) continue;
        std::error_code rec;
        if (e.is_regular_file(rec) && fs::remove(e.path(), rec)) ++removed;
    }
    return removed;
}

std::string MoveFileAside(const std::string& path) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    return aside;
}

bool CopyFileAsideOnce(const std::string& path, const std::string& aside) {
    std::error_code ec;
    if (fs::exists(aside, ec)) return true;
    // A file over the asset cap is not copied, and the result is then false.
    FileRead r = ReadFile(path, kAssetFileCap);
    return r.ok() && WriteFileAtomic(aside, r.text);
}

}  // namespace hop
