/*
 * Builds a throwaway certificate chain in memory and serves canned HTTP replies over TLS from a
 * background thread. The constructor makes the certificates, writes the authority's one for
 * clients to load, binds a loopback port and starts the thread. That thread accepts a connection,
 * reads one request, looks up its reply and closes, before it takes the next. Replies and recorded
 * requests are shared with the test's thread under a mutex, and an atomic flag ends the loop.
 */
#include "TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

namespace test {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key makeKey() { return Key(EVP_EC_gen("P-256"), EVP_PKEY_free); }

// The context names issuer and subject so that values such as "hash" and "keyid:always" can be
// worked out from their keys. X509_add_ext stores a copy, which is why the extension is freed
// here; -1 appends it.
void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

// A certificate for `key`, signed by issuerKey (self-signed when issuer is null).
Cert makeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa,
              const std::string& altNames, long serial) {
    Cert cert(X509_new(), X509_free);
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which leaves room for a small clock difference, until a day from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    // Hashes the public key, so the key must be set before this. An authority needs this extension
    // itself, because the certificates it signs copy it as their authority key identifier.
    addExt(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (isCa) {
        addExt(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExt(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExt(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExt(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExt(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExt(cert.get(), signer, NID_subject_alt_name, altNames.c_str());
    }
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

bool writePem(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    return ok;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

// A failure on the way returns with listenFd_ at -1, so running() answers false and no thread
// exists. The thread starts last, since it reads ctx_ and listenFd_ without a lock.
TlsTestServer::TlsTestServer(const std::string& dir, Options options) {
    // A client that hangs up early must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    caFile_ = dir + "/ca.pem";
    Key caKey = makeKey(), otherCaKey = makeKey(), serverKey = makeKey();
    Cert ca = makeCert(caKey.get(), "Marksman Test CA", nullptr, nullptr, true, "", 1);
    Cert otherCa = makeCert(otherCaKey.get(), "Untrusted Test CA", nullptr, nullptr, true, "", 2);
    X509* signer = options.trusted ? ca.get() : otherCa.get();
    EVP_PKEY* signerKey = options.trusted ? caKey.get() : otherCaKey.get();
    Cert server = makeCert(serverKey.get(), "test server", signer, signerKey, false, options.subjectAltName, 3);
    if (!writePem(caFile_, ca.get())) return;

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to certificate and key, so the local owners may release
    // theirs when the constructor ends.
    SSL_CTX_use_certificate(ctx, server.get());
    SSL_CTX_use_PrivateKey(ctx, serverKey.get());
    ctx_ = ctx;

    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the socket and context it uses are released. After a failed start
// there is no thread to join, and SSL_CTX_free accepts null.
TlsTestServer::~TlsTestServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string TlsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TlsTestServer::setReply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<std::string> TlsTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TlsTestServer::serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waking every 50 ms bounds how long an idle server takes to notice stop_.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Bounded in time: a stuck client cannot hold the test.
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        handle(fd);
        ::close(fd);
    }
}

void TlsTestServer::handle(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {  // the client refused our certificate
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string request;
    char buf[4096];
    // Reads up to the blank line that ends the headers; a body is not waited for. The size is
    // checked before each read, so the request can reach at most 65535 + 4096 bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, n);
    }
    std::string target;
    // Takes the text between the first two spaces: "GET /a?x=1 HTTP/1.1" has them at 3 and 10,
    // which leaves the 6 characters "/a?x=1".
    if (auto sp = request.find(' '); sp != std::string::npos)
        target = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    Reply reply{404, "not found", {}, 0};
    {
        // The reply is copied under the lock, so the delay and the write below do not block
        // setReply() or requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        std::string path = target.substr(0, target.find('?'));
        // A reply set for the full target wins over one set for the path alone: "/a?x=1" is tried
        // first, then "/a".
        if (auto it = replies_.find(target); it != replies_.end())
            reply = it->second;
        else if (auto it2 = replies_.find(path); it2 != replies_.end())
            reply = it2->second;
    }
    if (reply.delayMs > 0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
        // Sleeps in short steps so that a long delay does not hold up the destructor's join.
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    SSL_write(ssl, out.data(), static_cast<int>(out.size()));
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

}  // namespace test
