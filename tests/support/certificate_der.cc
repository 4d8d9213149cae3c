/*
 * Decodes the PEM text with OpenSSL and encodes the certificate again as DER.
 */
#include "support/certificate_der.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace test_support {

std::vector<std::uint8_t> CertificateDer(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  if (!certificate) throw std::runtime_error("no certificate in the PEM text");
  // With a null output i2d_X509 only returns the length.
  std::vector<std::uint8_t> der(static_cast<std::size_t>(i2d_X509(certificate, nullptr)));
  // A separate pointer, because i2d_X509 advances it past the written bytes.
  unsigned char* out = der.data();
  i2d_X509(certificate, &out);
  X509_free(certificate);
  return der;
}

}  // namespace test_support
