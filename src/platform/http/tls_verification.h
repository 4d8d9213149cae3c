#pragma once

// Server-certificate validation of the system HTTP client. libcurl verifies the chain against the
// trusted roots and the host name against the certificate, always; the process-wide hook below can
// only add trust to a chain that failed that validation, never take it away, and the host check
// stays with libcurl either way.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::http {

class CertificateHandler;

struct CertificateContext {
  std::string host;                              // the request's host
  std::vector<std::uint8_t> certificate;         // the server's leaf certificate, DER
  std::vector<std::vector<std::uint8_t>> chain;  // the chain as the server sent it, DER
};

// Answers whether a server certificate that failed validation is trusted after all. Runs on the
// thread driving the transfer (the client's IO thread, or a sender inside HttpClient::Send):
// thread-safe, quick, must not call into the client; an exception refuses.
using ServerCertificateValidationCallback = std::function<bool(const CertificateContext&)>;

// Installs the process-wide hook, replacing the one installed before; an empty callback removes
// it. Consulted for every TLS connection of every HttpClient that opens after the call.
void SetServerCertificateValidation(ServerCertificateValidationCallback callback);

namespace detail {

// Installs the verification on a connection's SSL_CTX (from CURLOPT_SSL_CTX_FUNCTION): with a
// certificate handler, the handler alone judges the leaf; without, chain validation and then the
// hook. The host and handler are copied into the context. False when OpenSSL refuses.
bool InstallCertificateVerification(void* sslContext, const std::string& host,
                                    std::shared_ptr<CertificateHandler> handler) noexcept;

}  // namespace detail

}  // namespace platform::http
