// The demo operator site: serves a folder of pages on a loopback address and
// logs one line per request, so that a person can try the launcher without an
// operator and the end-to-end tests can tell which navigations reached the
// server (a cancelled navigation never does).
//
// Usage: varnek_demo_server [--port N] [--root DIR] [--log FILE] [--arrivals FILE]
//   --port 0 picks a free port. The first line on standard output is always
//   "listening on http://127.0.0.1:<port>/"; request lines follow there, or in
//   FILE when --log is given: "METHOD target status", then "cookie=..." with
//   the cookies the request carried and "cache=..." with its Cache-Control
//   header, each only when present.
//   --arrivals writes "<nanoseconds> <target>" for each request the moment it
//   has arrived, on the monotonic clock, so that a benchmark can time a
//   client's first request from its exec.
//   A port another server listens on is an error (status 1), never shared.
#include "demo/DemoLogin.h"

#include <httplib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <time.h>

namespace {

struct Options {
    int port = 8808;
    std::string root = VARNEK_DEMO_SITE_DIR;
    std::string log;
    std::string arrivals;
};

std::optional<int> ParsePort(std::string_view text)
{
    int port = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (ec != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string_view value = argv[++i];
        if (arg == "--port") {
            const auto port = ParsePort(value);
            if (!port)
                return std::nullopt;
            options.port = *port;
        } else if (arg == "--root") {
            options.root = value;
        } else if (arg == "--log") {
            options.log = value;
        } else if (arg == "--arrivals") {
            options.arrivals = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Percent-escapes control characters and spaces, so that every request is
// exactly one log line whatever its target holds.
std::string LogSafe(std::string_view text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The start page's file, read for each request so that edits show at once;
// empty when it cannot be read.
std::string ReadPage(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// httplib's own options add SO_REUSEPORT, which lets a second server bind
// the same port and take half the requests. SO_REUSEADDR alone still lets a
// server come back on its port at once after one that stopped.
void ListenAlone(int sock)
{
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--port N] [--root DIR] [--log FILE] [--arrivals FILE]\n", argv[0]);
        return 2;
    }

    std::FILE* log = stdout;
    if (!options->log.empty()) {
        log = std::fopen(options->log.c_str(), "a");
        if (!log) {
            std::fprintf(stderr, "cannot open log %s: %s\n", options->log.c_str(), std::strerror(errno));
            return 1;
        }
    }

    std::FILE* arrivals = nullptr;
    if (!options->arrivals.empty()) {
        arrivals = std::fopen(options->arrivals.c_str(), "a");
        if (!arrivals) {
            std::fprintf(stderr, "cannot open %s: %s\n", options->arrivals.c_str(), std::strerror(errno));
            return 1;
        }
    }

    httplib::Server server;
    server.set_socket_options(ListenAlone);
    // The start page shows who is logged in, from the request's cookies.
    const std::string startPage = options->root + "/server/client/index.html";
    server.set_pre_routing_handler([arrivals, startPage](const httplib::Request& req, httplib::Response& res) {
        if (arrivals) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(arrivals, "%lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                         LogSafe(req.target).c_str());
            std::fflush(arrivals);
        }
        if (req.method != "GET" || (req.path != "/server/client/" && req.path != "/server/client/index.html"))
            return httplib::Server::HandlerResponse::Unhandled;
        std::string page = ReadPage(startPage);
        if (page.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(demo::StartPageFor(std::move(page), demo::LoggedInUser(req.get_header_value("Cookie"))),
                        "text/html; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_file_extension_and_mimetype_mapping("shtml", "text/html; charset=utf-8");
    server.set_file_extension_and_mimetype_mapping("html", "text/html; charset=utf-8");
    if (!server.set_mount_point("/", options->root)) {
        std::fprintf(stderr, "no site folder at %s\n", options->root.c_str());
        return 1;
    }

    // The game page reports each key and click it receives here; answering
    // with no content keeps the page where it is.
    server.Get("/game/report", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

    // The demo login: a session cookie always, and with "remember" one that
    // lasts 30 days, as an operator's login would set them; then back to
    // the start page.
    server.Get("/server/client/login", [](const httplib::Request& req, httplib::Response& res) {
        const std::string user = demo::CookieSafe(req.get_param_value("user"));
        res.set_header("Set-Cookie", "varnek_session=" + user + "; Path=/; HttpOnly; SameSite=Lax");
        if (req.has_param("remember"))
            res.set_header("Set-Cookie", "varnek_login=" + user + "; Max-Age=2592000; Path=/; HttpOnly; SameSite=Lax");
        res.set_redirect("/server/client/");
    });
    server.Get("/server/client/logout", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "varnek_session=; Max-Age=0; Path=/; HttpOnly; SameSite=Lax");
        res.set_header("Set-Cookie", "varnek_login=; Max-Age=0; Path=/; HttpOnly; SameSite=Lax");
        res.set_redirect("/server/client/");
    });

    // Every navigation has to reach the server to show up in the log, also
    // when the same page is opened again.
    server.set_post_routing_handler(
        [](const httplib::Request&, httplib::Response& res) { res.set_header("Cache-Control", "no-store"); });

    server.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
        std::string line = LogSafe(req.method) + " " + LogSafe(req.target) + " " + std::to_string(res.status);
        if (req.has_header("Cookie"))
            line += " cookie=" + LogSafe(req.get_header_value("Cookie"));
        if (req.has_header("Cache-Control"))
            line += " cache=" + LogSafe(req.get_header_value("Cache-Control"));
        std::fprintf(log, "%s\n", line.c_str());
        std::fflush(log);
    });

    const int port = options->port == 0 ? server.bind_to_any_port("127.0.0.1")
                                        : (server.bind_to_port("127.0.0.1", options->port) ? options->port : -1);
    if (port < 0) {
        const int error = errno;
        if (error == EADDRINUSE) {
            std::fprintf(stderr,
                         "cannot listen on 127.0.0.1:%d: the port is in use (another demo server?); "
                         "stop it or pick another port with --port\n",
                         options->port);
        } else {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%d: %s\n", options->port,
                         error != 0 ? std::strerror(error) : "no socket");
        }
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
