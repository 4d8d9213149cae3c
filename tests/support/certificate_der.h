#pragma once

// The DER bytes of the first certificate of a PEM text.

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Throws std::runtime_error when the text holds no certificate.
std::vector<std::uint8_t> CertificateDer(const std::string& pem);

}  // namespace test_support
