#pragma once
// Where the database's URL comes from. A URL may hold a password, and a command line is every
// local user's to read (ps): the URL is taken from the environment (HOPBALL_DATABASE_URL) or a
// file of the server's own, and a --database that holds a password is refused.
#include <string>

namespace hop::server {

// Settles `database` (what --database gave, "" if nothing): from `file` when one is named (its
// first line; the file must not be readable by group or others), else from HOPBALL_DATABASE_URL
// when it is set (then removed from the environment), else as given. False, with `error`, when
// the file cannot be used or the URL given on the command line holds a password.
bool DatabaseUrl(const std::string& file, std::string& database, std::string* error);

// True when a postgresql:// URL carries a password (user:password@ or password=).
bool UrlHasPassword(const std::string& url);

}  // namespace hop::server
