/*
 * Computes digests of texts, byte spans and streams and returns them as lower-case hexadecimal
 * text. In-memory input passes through DigestHex in one update, while the stream overloads feed a
 * Digest block by block; the HMAC uses OpenSSL's one-call function, and every result is spelled by
 * BinaryToHex. The algorithm handles are shared by the whole process, but each call owns its
 * context and buffers, so concurrent calls share no running state.
 */
#include "core/models/network/hasher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <memory>

#include "base/exceptions.h"
#include "json/utils/stream.h"

namespace core {
namespace {

// SHA-512 yields 64 bytes, and two digits for each make 128 characters.
constexpr std::size_t kSha512TextLength = 128;
constexpr std::size_t kStreamBlockSize = 4096;

// Lets the unique_ptr free the context on every path, including a constructor that throws after
// the allocation succeeded.
struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One running digest; every OpenSSL failure (allocation only, for these algorithms) throws.
class Digest {
 public:
  explicit Digest(const EVP_MD* algorithm) : _context(EVP_MD_CTX_new()) {
    if (!_context || EVP_DigestInit_ex(_context.get(), algorithm, nullptr) != 1) {
      throw base::InvalidOperationException("Digest initialisation failed");
    }
  }

  void Update(const void* data, std::size_t length) {
    // Empty input is skipped, so a null pointer with length 0 never reaches OpenSSL and the result
    // is the digest of the empty message.
    if (length != 0 && EVP_DigestUpdate(_context.get(), data, length) != 1) {
      throw base::InvalidOperationException("Digest update failed");
    }
  }

  // Ends the running digest: call it once, after the last Update, because a finalised context
  // takes no more data without a new initialisation.
  std::string FinalHex() {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> value{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(_context.get(), value.data(), &length) != 1) {
      throw base::InvalidOperationException("Digest finalisation failed");
    }
    // The buffer has room for the largest digest, so only the `length` bytes actually written are
    // converted; MD5 fills 16 of them.
    return Hasher::BinaryToHex(std::span(value.data(), length));
  }

 private:
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> _context;
};

// Each algorithm fetched once for the process: OpenSSL 3 fetches a built-in one such as
// EVP_md5() anew, under its provider lock, at every initialisation. None when the provider does
// not have it, which the digest's initialisation then refuses.
const EVP_MD* Md5() {
  // The language runs a local static's initialiser once even when threads race here. The handle is
  // kept until the process ends, and a null result is kept too, so a failed fetch is not tried
  // again.
  static const EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md5;
}

const EVP_MD* Sha512() {
  static const EVP_MD* const sha512 = EVP_MD_fetch(nullptr, "SHA512", nullptr);
  return sha512;
}

const EVP_MD* Sha1() {
  static const EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  return sha1;
}

const EVP_MD* Sha256() {
  static const EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return sha256;
}

std::string DigestHex(const EVP_MD* algorithm, const void* data, std::size_t length) {
  // A null algorithm surfaces here as InvalidOperationException, before any data is read.
  Digest digest(algorithm);
  digest.Update(data, length);
  return digest.FinalHex();
}

}  // namespace

std::string Hasher::GetMd5(std::string_view text) {
  return DigestHex(Md5(), text.data(), text.size());
}

std::string Hasher::GetMd5(std::span<const std::uint8_t> bytes) {
  return DigestHex(Md5(), bytes.data(), bytes.size());
}

std::string Hasher::GetMd5(std::istream& stream) {
  Digest digest(Md5());
  std::array<char, kStreamBlockSize> block{};
  while (stream) {
    stream.read(block.data(), block.size());
    // A short last read sets the stream's fail state but its bytes still count, so gcount() must
    // be hashed before the loop tests the stream again. For 5000 bytes the updates are 4096 and
    // 904; for exactly 4096 a second read gives 0, which Update ignores.
    digest.Update(block.data(), static_cast<std::size_t>(stream.gcount()));
  }
  // Reaching the end also stops the loop, so only bad() tells a real read error from a complete
  // stream.
  if (stream.bad()) {
    throw base::IOException("Stream read failed");
  }
  return digest.FinalHex();
}

std::string Hasher::GetMd5(json::Stream& stream) {
  Digest digest(Md5());
  std::array<std::uint8_t, kStreamBlockSize> block{};
  // A count of 0 ends the loop; a short read merely makes a smaller update.
  while (const int32_t n = stream.Read(block.data(), 0, static_cast<int32_t>(block.size()))) {
    digest.Update(block.data(), static_cast<std::size_t>(n));
  }
  return digest.FinalHex();
}

std::string Hasher::GetSha512(std::string_view text) {
  return DigestHex(Sha512(), text.data(), text.size());
}

std::string Hasher::GetSha512(std::span<const std::uint8_t> bytes) {
  return DigestHex(Sha512(), bytes.data(), bytes.size());
}

std::string Hasher::GetSha1(std::string_view text) {
  return DigestHex(Sha1(), text.data(), text.size());
}

std::string Hasher::GetHmacSha256(std::string_view key, std::string_view text) {
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> value{};
  unsigned int length = 0;
  const EVP_MD* algorithm = Sha256();
  static constexpr char kNoKey = 0;  // OpenSSL reads no key at a null pointer
  // The null test must come first, since the fetched algorithm is passed straight to HMAC. With an
  // empty key the length stays 0, so the placeholder byte does not become part of the key.
  if (algorithm == nullptr ||
      HMAC(algorithm, key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(text.data()), text.size(), value.data(),
           &length) == nullptr) {
    throw base::InvalidOperationException("HMAC computation failed");
  }
  return BinaryToHex(std::span(value.data(), length));
}

bool Hasher::IsSha512(std::optional<std::string_view> hash) {
  // Only the length is tested: any 128 characters pass, while a missing hash gives false.
  return hash && hash->size() == kSha512TextLength;
}

std::string Hasher::BinaryToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    // The high half goes first, and small values keep their leading zero: 0xa7 becomes "a7" and
    // 0x05 becomes "05".
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

}  // namespace core
