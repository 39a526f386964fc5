/*
 * Settles which database URL the server uses and refuses sources that would expose its password. A
 * named file wins over everything, the environment is used only when no URL was passed in, and a
 * passed-in URL is accepted only if UrlHasPassword finds no password in it.
 */
#include "server/database_url.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace hop::server {

bool UrlHasPassword(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::size_t authorityEnd = url.find_first_of("/?", scheme + 3);
    // Without a path or query authorityEnd is npos, and substr cuts the huge length at the end of
    // the string.
    const std::string authority = url.substr(scheme + 3, authorityEnd - scheme - 3);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos)
        return true;
    const std::size_t query = url.find('?');
    if (query == std::string::npos) return false;
    // The added '&' lets one search match the first parameter too, without matching a longer name
    // that merely ends in "password".
    const std::string params = "&" + url.substr(query + 1);
    return params.find("&password=") != std::string::npos;
}

bool DatabaseUrl(const std::string& file, std::string& database, std::string* error) {
    if (!file.empty()) {
        struct stat st {};
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0) close(fd);
            *error = "cannot read the database file " + file;
            return false;
        }
        close(fd);
        // Any group or other permission bit refuses the file: 0640 & 077 leaves 040, while 0600
        // leaves 0.
        if (st.st_mode & 077) {
            *error = "the database file " + file +
                     " may be read by others (it holds a secret): make it 0600";
            return false;
        }
        std::ifstream in(file);
        std::getline(in, database);
        while (!database.empty() && (database.back() == '\r' || database.back() == ' '))
            database.pop_back();
        return true;
    }
    if (const char* env = std::getenv("HOPBALL_DATABASE_URL"); env && *env && database.empty()) {
        database = env;
        // Removed after the copy, so processes started later do not inherit the URL.
        unsetenv("HOPBALL_DATABASE_URL");
        return true;
    }
    if (UrlHasPassword(database)) {
        *error =
            "--database holds a password, which every local user can read on the command line: "
            "give the URL in HOPBALL_DATABASE_URL or --database-file instead";
        return false;
    }
    // An empty `database` also gets here, so true does not promise that a URL was found.
    return true;
}

}  // namespace hop::server
