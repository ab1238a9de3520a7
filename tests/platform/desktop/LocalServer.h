// An HTTP or HTTPS server on the loopback address for tests, started and stopped by the test
// itself, and a bounded wait that keeps the frame loop turning.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include <httplib.h>

template <class ServerType>
struct BasicLocalServer {
    ServerType server;
    std::atomic<bool> stopping{false};  // long handlers end when it is set
    int port = 0;
    std::thread thread;

    BasicLocalServer() = default;
    // HTTPS with this certificate and key (PEM files).
    BasicLocalServer(const std::string& certFile, const std::string& keyFile)
        : server(certFile.c_str(), keyFile.c_str()) {}

    // Call after the routes are set.
    void Start() {
        if (!server.is_valid()) throw std::runtime_error("the test server cannot be set up");
        // One request per connection, so stopping never waits out an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        if (port < 0) throw std::runtime_error("no loopback port for the test server");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the loop runs would be lost.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BasicLocalServer() {
        stopping = true;
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path) const {
        const char* scheme = std::is_same_v<ServerType, httplib::Server> ? "http" : "https";
        return scheme + std::string("://127.0.0.1:") + std::to_string(port) + path;
    }
    // Sleeps in small steps so a stopping server is not held up; false once it stops.
    bool Pause(std::chrono::milliseconds total) {
        auto end = std::chrono::steady_clock::now() + total;
        while (std::chrono::steady_clock::now() < end) {
            if (stopping) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !stopping;
    }
};

using LocalServer = BasicLocalServer<httplib::Server>;
using LocalHttpsServer = BasicLocalServer<httplib::SSLServer>;

// Runs `frame` until `done` holds or the real-time bound passes; true when it held.
inline bool RunUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                     std::chrono::seconds bound = std::chrono::seconds(15)) {
    auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
