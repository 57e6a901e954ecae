// A site of a test's own: pages the test writes into its work folder,
// served by a second demo server (its own request log) that the launcher is
// pointed at instead of the demo site.
#pragma once

#include "tests/e2e/Desktop.h"
#include "tests/support/ChildProcesses.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

class OwnSite {
public:
    explicit OwnSite(std::string dir) : m_dir(std::move(dir)) {}
    ~OwnSite() { childproc::Stop(m_server); }
    OwnSite(const OwnSite&) = delete;
    OwnSite& operator=(const OwnSite&) = delete;

    // A page titled Quorvane at `path` (from the site's root) running
    // `script`, on the host's page colour.
    void Page(const std::string& path, const std::string& script, const std::string& body = "") const
    {
        const std::filesystem::path file = Root() + path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quorvane</title></head>"
                               "<body style=\"margin:0;background:#ffcccc\">"
                            << body << "<script>" << script << "</script></body></html>";
    }

    // Serves the pages; the error, or nullopt once it listens.
    std::optional<std::string> Start()
    {
        m_port = 0;
        return childproc::StartDemoServer(VARNEK_DEMO_SERVER_PATH, m_dir, m_server, m_port, {"--root", Root()});
    }
    // The launcher's setting that points it here.
    std::string WebHostSetting() const { return "VARNEK_WEB_HOST=127.0.0.1:" + std::to_string(m_port); }

    // Request targets in order of arrival.
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        std::istringstream log(childproc::ReadFile(m_dir + "/requests.log"));
        for (std::string line; std::getline(log, line);) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            const std::size_t end = line.find(' ', space + 1);
            targets.push_back(line.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1));
        }
        return targets;
    }
    // Requests whose target begins with `prefix`.
    int Count(const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& target : Targets())
            count += target.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return count;
    }

private:
    std::string Root() const { return m_dir + "/site"; }

    std::string m_dir;
    pid_t m_server = -1;
    int m_port = 0;
};

}  // namespace e2e
