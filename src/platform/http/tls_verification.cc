/*
 * Replaces OpenSSL's certificate verification on an SSL_CTX with a callback that can ask a handler
 * or a process-wide hook. The installer stores a VerifyContext in an ex-data slot and registers
 * VerifyCertificate, which finds that context again during the handshake through the SSL and its
 * SSL_CTX. With a handler, its answer decides; otherwise X509_verify_cert runs first and the hook
 * is asked only after that fails. The hook is shared by all connections and read through an atomic
 * pointer.
 */
#include "platform/http/tls_verification.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <utility>

#include "base/atomic_shared_ptr.h"
#include "platform/http/http_message.h"

namespace platform::http {

namespace {

// Constant initialization lets other static initializers use the hook, whatever order they run in.
constinit base::AtomicSharedPtr<const ServerCertificateValidationCallback> validationHook;

struct VerifyContext {
  std::string host;
  std::shared_ptr<CertificateHandler> handler;
};

// OpenSSL calls this when it frees an SSL_CTX. The pointer is null for one that never got a
// VerifyContext, which delete accepts.
void FreeVerifyContext(void* /*parent*/, void* pointer, CRYPTO_EX_DATA* /*data*/, int /*index*/,
                       long /*argl*/, void* /*argp*/) {
  delete static_cast<VerifyContext*>(pointer);
}

// Reserves the slot once, on first use; concurrent first calls wait for the same registration. A
// negative index means failure, and the installer checks for it.
int VerifyContextIndex() {
  static const int index =
      SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeVerifyContext);
  return index;
}

// Encodes in two passes, the first with a null buffer to learn the length. An empty result means
// the certificate could not be encoded.
std::vector<std::uint8_t> Der(X509* certificate) {
  std::vector<std::uint8_t> der;
  const int length = i2d_X509(certificate, nullptr);
  if (length <= 0) return der;
  der.resize(static_cast<std::size_t>(length));
  // i2d_X509 moves the pointer it is given past the written bytes, so it gets a separate variable.
  unsigned char* out = der.data();
  i2d_X509(certificate, &out);
  return der;
}

// Returning 1 is not enough: a failed X509_verify_cert leaves its code in the store, and OpenSSL
// passes that on as the connection's verify result.
int Accept(X509_STORE_CTX* store) {
  X509_STORE_CTX_set_error(store, X509_V_OK);
  return 1;
}

// Keeps an error that chain validation has set. Where there is none, as when a handler says no, a
// general code keeps the refusal from being reported as X509_V_OK.
int Refuse(X509_STORE_CTX* store) {
  if (X509_STORE_CTX_get_error(store) == X509_V_OK) {
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
  }
  return 0;
}

// Every exception ends here: OpenSSL is C.
int VerifyCertificate(X509_STORE_CTX* store, void* /*arg*/) noexcept {
  try {
    const auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const auto* context = ssl ? static_cast<const VerifyContext*>(
                                    SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), VerifyContextIndex()))
                              : nullptr;
    if (!context) return X509_verify_cert(store) == 1 ? 1 : Refuse(store);
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    if (context->handler) {
      // X509_verify_cert is not run on this path. A leaf that cannot be encoded is refused without
      // asking the handler.
      const auto der = Der(leaf);
      return !der.empty() && context->handler->ValidateCertificate(der) ? Accept(store)
                                                                        : Refuse(store);
    }
    if (X509_verify_cert(store) == 1) return 1;
    // The loaded pointer keeps the callback alive during this call even if another thread replaces
    // the hook meanwhile.
    const auto hook = validationHook.load();
    if (!hook || !*hook) return Refuse(store);
    CertificateContext certificate{context->host, Der(leaf), {}};
    // The get0 call only lends the stack, so nothing is freed here.
    if (STACK_OF(X509)* untrusted = X509_STORE_CTX_get0_untrusted(store)) {
      for (int i = 0; i < sk_X509_num(untrusted); ++i) {
        certificate.chain.push_back(Der(sk_X509_value(untrusted, i)));
      }
    }
    return (*hook)(certificate) ? Accept(store) : Refuse(store);
  } catch (...) {
    return Refuse(store);
  }
}

}  // namespace

void SetServerCertificateValidation(ServerCertificateValidationCallback callback) {
  validationHook.store(
      callback ? std::make_shared<const ServerCertificateValidationCallback>(std::move(callback))
               : nullptr);
}

namespace detail {

bool InstallCertificateVerification(void* sslContext, const std::string& host,
                                    std::shared_ptr<CertificateHandler> handler) noexcept {
  auto* context = static_cast<SSL_CTX*>(sslContext);
  const int index = VerifyContextIndex();
  if (index < 0) return false;
  VerifyContext* verify = nullptr;
  try {
    verify = new VerifyContext{host, std::move(handler)};
  } catch (...) {
    return false;
  }
  // The context owns the copy from here; OpenSSL frees it with the context.
  auto* previous = static_cast<VerifyContext*>(SSL_CTX_get_ex_data(context, index));
  // Setting ex data does not free the old value, so it is deleted by hand, and only once the slot
  // holds the new one. On failure the earlier context stays in place.
  if (SSL_CTX_set_ex_data(context, index, verify) != 1) {
    delete verify;
    return false;
  }
  delete previous;
  SSL_CTX_set_cert_verify_callback(context, VerifyCertificate, nullptr);
  return true;
}

}  // namespace detail

}  // namespace platform::http
