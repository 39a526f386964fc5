// Where hopball finds its files when it runs from its build tree (the game, its board server,
// the tests and benchmarks): the checkout's assets/ and the build's generated assets, and the
// HTTP client module the build made. The engine and toolkit libraries know no such path; an
// installed game finds its files in <prefix>/share/hopball.
#include "hop/platform/data/assets.h"
#include "hop/platform/services/http_client.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    hop::Assets::SetGameName("hopball");
    hop::Assets::SetDevelopmentRoots({HOP_SOURCE_ASSETS, HOP_GENERATED_ASSETS});
#ifdef HOP_HTTP_MODULE_BUILT
    hop::HttpClient::SetBuiltModule(HOP_HTTP_MODULE_BUILT);
#endif
    return true;
}();
}  // namespace
