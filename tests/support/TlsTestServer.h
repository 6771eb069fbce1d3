#pragma once
// A small HTTPS server on 127.0.0.1 for tests, with its own certificate
// authority made at start-up. It answers every request with the reply set
// for the path (404 otherwise), one connection at a time, until destroyed.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class TlsTestServer {
public:
    struct Options {
        // Names the server certificate is issued for ("IP:..." or "DNS:...").
        std::string subjectAltName = "IP:127.0.0.1,DNS:localhost";
        // False: the certificate is signed by an authority that is not in caFile().
        bool trusted = true;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int delayMs = 0;
    };

    // Writes the authority's certificate to dir/ca.pem.
    TlsTestServer(const std::string& dir, Options options);
    explicit TlsTestServer(const std::string& dir) : TlsTestServer(dir, Options{}) {}
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool running() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // "https://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;
    const std::string& caFile() const { return caFile_; }

    void setReply(const std::string& path, Reply reply);
    // Request targets (path and query) served so far.
    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int fd);

    std::string caFile_;
    int listenFd_ = -1;
    int port_ = 0;
    void* ctx_ = nullptr;  // SSL_CTX
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace test
