#pragma once

// A TLS identity made at test time: a fresh P-256 key and a self-signed certificate for
// 127.0.0.1 and "localhost", valid from an hour ago for a day. The certificate is its own CA, so
// a client trusts the server by trusting CertificatePem alone.

#include <string>

namespace test_support {

struct SelfSignedCertificate {
  std::string certificatePem;
  std::string privateKeyPem;

  // Throws std::runtime_error when OpenSSL fails.
  static SelfSignedCertificate Generate();
};

}  // namespace test_support
