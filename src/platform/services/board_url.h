#pragma once
/// \file
/// The addresses a board server is reached at: `https://`, or `http://` on this machine only
/// (runs, names and the player's key cross the network, in the clear only where no one else
/// listens).
#include <string>

namespace hop {

/// True for http://127.x.y.z, http://localhost and http://[::1] (with or without a port or path).
bool IsLoopbackUrl(const std::string& url);
/// "" when `url` may be used for a board server; else why not, in words for the player.
std::string BoardUrlProblem(const std::string& url);
/// `url`'s scheme and host ("https://host:port"), and its path ("/" when it has none).
///@{
std::string UrlOrigin(const std::string& url);
std::string UrlPath(const std::string& url);
///@}

}  // namespace hop
