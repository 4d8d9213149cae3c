#pragma once

// The parts of an X.509 certificate that the trusted-certificate checks read (OpenSSL).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace game {

struct X509Certificate {
  std::string Issuer;                  // distinguished name, RFC 2253 text
  std::string Subject;                 // distinguished name, RFC 2253 text
  std::vector<std::uint8_t> CertHash;  // SHA-1 of the DER, 20 bytes
  std::string DnsName;                 // the first DNS subject alternative name, else the CN
  base::DateTime NotAfter;             // UTC

  // Reads a DER certificate; base::ArgumentException "Invalid certificate data" naming
  // "certificateData" when OpenSSL cannot.
  static X509Certificate FromDer(std::span<const std::uint8_t> certificateData);
};

}  // namespace game
