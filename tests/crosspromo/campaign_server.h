#pragma once

// A campaign server on the loopback address, run by a thread of its own, that records every request it receives.

#include "support/engine_test.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace Testing {

struct Received {
    std::string method;
    std::string path;
    std::string authorization;
    std::string contentType;
    std::string body;
    std::multimap<std::string, std::string> params;

    std::string Param(const std::string& name) const {
        const auto found = params.find(name);
        return found == params.end() ? std::string() : found->second;
    }
};

class CampaignServer {
public:
    CampaignServer() {
        server.set_keep_alive_max_count(1);
        // Written down before the reply goes out, so that a test that has seen the game act on a reply finds its
        // request here.
        server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            const std::lock_guard lock(mutex);
            received.push_back({request.method,
                                request.path,
                                request.get_header_value("Authorization"),
                                request.get_header_value("Content-Type"),
                                request.body,
                                {request.params.begin(), request.params.end()}});
        });
    }
    ~CampaignServer() { Stop(); }

    httplib::Server* operator->() { return &server; }

    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        release = true;
        server.stop();
        if (thread.joinable())
            thread.join();
    }

    std::string Url(std::string_view path = "") const { return fmt::format("http://127.0.0.1:{}{}", port, path); }

    std::vector<Received> Requests() const {
        const std::lock_guard lock(mutex);
        return received;
    }
    std::vector<Received> Requests(std::string_view method, std::string_view path) const {
        std::vector<Received> matching;
        for (const Received& request : Requests())
            if (request.method == method && request.path == path)
                matching.push_back(request);
        return matching;
    }

    /// A handler that hangs waits on this, so that the server can stop.
    std::atomic<bool> release = false;

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<Received> received;
};

} // namespace Testing
