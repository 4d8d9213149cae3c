#pragma once

#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace game::test {

// MD5 as lower-case hex, straight from OpenSSL, so that signing tests do not check the client's
// digest code against itself.
inline std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace game::test
