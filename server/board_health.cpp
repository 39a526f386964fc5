// The board's health and metrics, for a load balancer and a scraper.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "server/board_server.h"

namespace hop::server {

// Runs once, at the end of the constructor, because it takes the router from `http_`, which must
// exist by then. The handlers capture `this` and ask the store and the verifier anew for each
// request, so the server must outlive its serving.
void BoardServer::HealthRoutes() {
    auto& h = http_->routes();
    // 200 when the database answers and the checker pool can take a run; else 503 and what is
    // wrong, so that a load balancer sends players elsewhere.
    h.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        // A schema version of 0 or less counts as a database that does not answer.
        const bool database = store_.SchemaVersion() > 0;
        const VerifierStats checks = verifier_.Stats();
        // Asked apart from the counts: a long queue shows in the body but does not by itself make
        // the status 503 here.
        const bool checkers = verifier_.Healthy();
        const nlohmann::json body = {
            {"status", database && checkers ? "ok" : "failing"},
            {"database", database ? "ok" : "the database cannot be reached"},
            {"checkers",
             {{"status", checkers ? "ok" : "the checker pool cannot take a run"},
              {"workers", checks.workers},
              {"running", checks.busy},
              {"queued", checks.queued}}}};
        res.status = database && checkers ? 200 : 503;
        if (res.status == 503) res.set_header("Retry-After", "5");
        // A cached "ok" would hide a failure from the load balancer.
        res.set_header("Cache-Control", "no-store");
        res.set_content(body.dump(), "application/json");
    });

    h.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        std::ostringstream out;
        // Writes the two lines that head a metric, so it must come before the samples and be given
        // their exact name; "hopball_database_up" yields "# TYPE hopball_database_up gauge".
        const auto metric = [&](const char* name, const char* type, const char* help) {
            out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
        };
        metric("hopball_requests_total", "counter", "Requests answered, by status.");
        // A status not answered yet has no sample. Three answers of 200 give
        // `hopball_requests_total{status="200"} 3`.
        for (int status = 100; status < 600; ++status)
            if (const long n = http_->answered(status))
                out << "hopball_requests_total{status=\"" << status << "\"} " << n << '\n';
        metric("hopball_connections_open", "gauge", "Client connections open.");
        out << "hopball_connections_open " << http_->openConnections() << '\n';
        metric("hopball_connections_refused_total", "counter",
               "Connections turned away at a connection cap.");
        out << "hopball_connections_refused_total " << http_->refusedConnections() << '\n';
        // One snapshot serves all the check metrics below, so the sum and the count of the summary
        // belong together.
        const VerifierStats checks = verifier_.Stats();
        metric("hopball_checks_total", "counter", "Run checks ended.");
        out << "hopball_checks_total " << checks.checks << '\n';
        metric("hopball_checks_failed_total", "counter",
               "Run checks that could not be made (the server's failure, not the run's).");
        out << "hopball_checks_failed_total " << checks.failed << '\n';
        metric("hopball_check_seconds", "summary", "Time the run checks took.");
        // The summary has no quantiles; sum divided by count is the mean time: 12 seconds over 4
        // checks is 3.
        out << "hopball_check_seconds_sum " << checks.wallSeconds << '\n'
            << "hopball_check_seconds_count " << checks.checks << '\n';
        metric("hopball_check_cpu_seconds_total", "counter", "CPU the run checks used.");
        out << "hopball_check_cpu_seconds_total " << checks.cpuSeconds << '\n';
        metric("hopball_check_queue_depth", "gauge", "Runs waiting to be checked.");
        out << "hopball_check_queue_depth " << checks.queued << '\n';
        metric("hopball_checks_running", "gauge", "Run checks running now.");
        out << "hopball_checks_running " << checks.busy << '\n';
        metric("hopball_database_up", "gauge", "1 when the database answers.");
        // A database that is down is a 0 in an answer that is still 200, unlike /healthz, so the
        // other metrics can still be read.
        out << "hopball_database_up " << (store_.SchemaVersion() > 0 ? 1 : 0) << '\n';
        res.set_header("Cache-Control", "no-store");
        res.set_content(out.str(), "text/plain; version=0.0.4");
    });
}

}  // namespace hop::server
