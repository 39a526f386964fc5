#include "hop/platform/services/board_url.h"

namespace hop {
namespace {

// Where the host begins: after "scheme://", or 0 when there is no scheme.
std::size_t HostStart(const std::string& url) {
    const std::size_t at = url.find("://");
    return at == std::string::npos ? 0 : at + 3;
}

}  // namespace

bool IsLoopbackUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0) return false;
    std::string host = url.substr(std::string("http://").size());
    host = host.substr(0, host.find('/'));
    if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
    host = host.substr(0, host.find(':'));
    return host == "localhost" || (host.rfind("127.", 0) == 0 &&
                                   host.find_first_not_of("0123456789.") == std::string::npos);
}

std::string BoardUrlProblem(const std::string& url) {
    // Anything else would be read as a path on the page's own server, which refuses the runs.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return "the board server's address must start with http:// or https:// (got \"" + url +
               "\")";
    if (url.rfind("http://", 0) == 0 && !IsLoopbackUrl(url))
        return "the board server's address must start with https:// (http:// only on this "
               "machine, got \"" +
               url + "\")";
    if (url.size() == HostStart(url) || url[HostStart(url)] == '/')
        return "the board server's address names no host (got \"" + url + "\")";
    return "";
}

std::string UrlOrigin(const std::string& url) {
    return url.substr(0, url.find('/', HostStart(url)));
}

std::string UrlPath(const std::string& url) {
    const std::size_t at = url.find('/', HostStart(url));
    return at == std::string::npos ? "/" : url.substr(at);
}

}  // namespace hop
