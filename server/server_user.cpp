/*
 * Gives up root for a named user and narrows the modes of the data directory and the files in it.
 * BecomeUser has to start as root, because it makes the directory and hands it over before it
 * drops the rights that this needs. KeepPrivate acts on what the effective user owns, so after a
 * switch that is the new user.
 */
#include "server/server_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hop::server {

bool BecomeUser(const passwd& user, const std::string& dataDir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    struct stat st {};
    if (!dataDir.empty() && stat(dataDir.c_str(), &st) == 0 && st.st_uid == 0 &&
        chown(dataDir.c_str(), user.pw_uid, user.pw_gid) != 0) {
        *error = "cannot hand " + dataDir + " to " + user.pw_name + ": " + std::strerror(errno);
        return false;
    }
    // Groups go first: once the user id has changed, the process may no longer set them. Real,
    // effective and saved ids are all set, so none is left at root to switch back to.
    if (setgroups(1, &user.pw_gid) != 0 || setresgid(user.pw_gid, user.pw_gid, user.pw_gid) != 0 ||
        setresuid(user.pw_uid, user.pw_uid, user.pw_uid) != 0 || geteuid() == 0) {
        *error =
            std::string("cannot switch to the user ") + user.pw_name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void KeepPrivate(const std::string& dataDir) {
    std::error_code ec;
    if (dataDir.empty() || !std::filesystem::is_directory(dataDir, ec)) return;
    const uid_t me = geteuid();
    struct stat st {};
    // Only taken away: a file the operator made read-only stays so.
    if (stat(dataDir.c_str(), &st) == 0 && st.st_uid == me && (st.st_mode & 077))
        chmod(dataDir.c_str(), st.st_mode & 0700);
    // lstat does not follow links, so a link here is passed over, as are subdirectories. A mode of
    // 0644 becomes 0600, and 0440 becomes 0400.
    for (const auto& e : std::filesystem::directory_iterator(dataDir, ec))
        if (lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me &&
            (st.st_mode & 077))
            chmod(e.path().c_str(), st.st_mode & 0700);
}

}  // namespace hop::server
