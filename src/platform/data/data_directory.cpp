/*
 * Keeps one table of claims per process, keyed by the directory text, and backs each successful
 * entry with a held file lock. Claim runs Take on the first request for a directory and afterwards
 * only counts; Reclaim runs Take again for an entry that failed. A failed entry stays in the table
 * with its reason, so an unsuccessful Claim needs its Release too.
 */
#include "hop/platform/data/data_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/atomic_file.h"

namespace hop {
namespace fs = std::filesystem;
namespace {
struct Claimed {
    int fd = -1;
    int count = 0;
    bool ok = false;
    std::string why;
};
// The key is the text as passed, not a resolved path, so callers sharing a directory must spell it
// the same way to share its entry.
std::map<std::string, Claimed>& Claims() {
    static std::map<std::string, Claimed> m;
    return m;
}

Claimed Take(const std::string& dir) {
    Claimed c;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        c.why = "cannot make the data directory " + dir + " (" + ec.message() + ")";
        return c;
    }
    const std::string lock = (fs::path(dir) / ".lock").string();
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with it the
    // lock; O_NOFOLLOW makes the open fail when .lock is a symbolic link.
    c.fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (c.fd < 0) {
        c.why = "cannot open " + lock + " (" + std::strerror(errno) + ")";
        return c;
    }
    if (::flock(c.fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(c.fd);
        c.fd = -1;
        c.why = err == EWOULDBLOCK ? "another hopball is using the data directory " + dir
                                   : "cannot lock " + lock + " (" + std::strerror(err) + ")";
        return c;
    }
#ifdef __EMSCRIPTEN__
    // clang-format off
    // Tabs of one browser share the stored directory, and the lock above is the tab's own: the
    // page holds the browser's lock on it (web/pre.js), and only the tab holding it writes.
    if (EM_ASM_INT({ return Module.hopOwner ? 1 : 0; }) == 0) {
        ::close(c.fd);
        c.fd = -1;
        c.why = "hopball is open in another tab, which keeps the progress";
        return c;
    }
    // clang-format on
#endif
    c.ok = true;
    // Runs only with the lock held: before that, a temporary file could belong to a running owner.
    if (const int n = RemoveStaleTempFiles(dir))
        Debug::Log("removed " + std::to_string(n) + " temporary file(s) of an earlier run from " +
                   dir);
    return c;
}
}  // namespace

bool DataDirectory::Claim(const std::string& dir, std::string& why) {
    auto it = Claims().find(dir);
    if (it == Claims().end()) it = Claims().emplace(dir, Take(dir)).first;
    ++it->second.count;
    why = it->second.why;
    return it->second.ok;
}

bool DataDirectory::Reclaim(const std::string& dir, std::string& why) {
    auto it = Claims().find(dir);
    if (it == Claims().end()) return false;
    if (!it->second.ok) {
        const int count = it->second.count;
        it->second = Take(dir);
        // Take returns a count of 0. Restoring the old one means that two earlier claims still
        // need two Releases.
        it->second.count = count;
    }
    why = it->second.why;
    return it->second.ok;
}

bool DataDirectory::Owned(const std::string& dir) {
    auto it = Claims().find(dir);
    return it != Claims().end() && it->second.ok;
}

void DataDirectory::Release(const std::string& dir) {
    auto it = Claims().find(dir);
    if (it == Claims().end() || --it->second.count > 0) return;
    if (it->second.fd >= 0) ::close(it->second.fd);
    Claims().erase(it);
}

}  // namespace hop
