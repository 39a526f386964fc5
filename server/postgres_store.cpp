#include "server/store.h"

namespace hop::server {

#if !HOP_HAVE_PQXX
std::unique_ptr<Store> OpenPostgresStore(const std::string&, std::string* error) {
    if (error) *error = "this server was built without PostgreSQL (libpqxx-dev)";
    return nullptr;
}
#endif

}  // namespace hop::server
