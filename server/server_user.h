#pragma once
// Who the server runs as, and who may read its files.
#include <pwd.h>

#include <string>

namespace hop::server {

// Started as root: makes `dataDir` (0700) unless it exists, hands it to `user` when root owns
// it, then switches to `user` for good (its own group only). False, with `error`, when any step
// fails: the server must then stop.
bool BecomeUser(const passwd& user, const std::string& dataDir, std::string* error);

// Takes every group and other permission off the data directory and the files in it, where they
// are the server's (players' addresses and replays are in them): 0700 and 0600 as made.
void KeepPrivate(const std::string& dataDir);

}  // namespace hop::server
