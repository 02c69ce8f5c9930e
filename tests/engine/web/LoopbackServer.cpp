#include "tests/engine/web/LoopbackServer.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace engine::testing {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};

// A one-day self-signed certificate for 127.0.0.1: valid in form, trusted by nobody.
std::unique_ptr<httplib::Server> MakeTlsServer() {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, CertFree> cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509_sign(cert.get(), key.get(), EVP_sha256());
  return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

}  // namespace

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  server_ = tls ? MakeTlsServer() : std::make_unique<httplib::Server>();
  Route();
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Connections would wait in the listen backlog, but stop() does nothing until the loop runs:
  // a server stopped before that would listen forever and its join would hang.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < limit)
    std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  Release();
  // stop() does nothing until the loop has started; stopping before that would leave the loop
  // waiting for a connection for ever. A bound loop starts at once, so this wait is short.
  while (port_ > 0 && !server_->is_running())
    std::this_thread::yield();
  server_->stop();
  thread_.join();
}

void LoopbackServer::Route() {
  server_->Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such page", "text/plain");
  });
  server_->Get("/broken",
               [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  server_->Get("/redirect",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
  server_->Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(std::size_t{64} * 1024, 'x'), "text/plain");
  });
  server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    ++slowSeen_;
    released_cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    res.set_content("late", "text/plain");
  });
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  released_cv_.notify_all();
}

int LoopbackServer::slowRequestsSeen() const {
  std::lock_guard lock(mutex_);
  return slowSeen_;
}

int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return 9;  // the discard port: nothing listens there on a test machine
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);  // bound but never listened on: connections are refused
  return ntohs(addr.sin_port);
}

}  // namespace engine::testing
