/*
 * Computes a digest over bytes as they pass through a stream, by means of OpenSSL's EVP functions.
 * The digest covers an optional leading seed, then the passing bytes in call order, then an
 * optional trailing seed. The reading stream hashes what it reads and the writing one what it
 * writes; the opposite direction is forwarded unhashed. Asking for the hash, or disposing the
 * stream, ends the digest, so take the hash only after the last byte has passed.
 */
#include "json/utils/hash_stream.h"

#include <openssl/evp.h>

#include "base/exceptions.h"
#include "base/utf16.h"

namespace json {

Digest::Digest(const void* algorithm) : _ctx(EVP_MD_CTX_new()) {
  if (_ctx == nullptr || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(_ctx),
                                           static_cast<const EVP_MD*>(algorithm), nullptr) != 1) {
    // A constructor that throws gets no destructor call, so the context is freed here; freeing a
    // null one does nothing.
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(_ctx));
    throw base::InvalidOperationException("The digest could not be started.");
  }
}

Digest::~Digest() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(_ctx)); }

std::unique_ptr<Digest> Digest::Md5() { return std::unique_ptr<Digest>(new Digest(EVP_md5())); }
std::unique_ptr<Digest> Digest::Sha1() { return std::unique_ptr<Digest>(new Digest(EVP_sha1())); }
std::unique_ptr<Digest> Digest::Sha512() {
  return std::unique_ptr<Digest>(new Digest(EVP_sha512()));
}

void Digest::Update(std::span<const uint8_t> bytes) {
  // An empty span may carry a null pointer, so it never reaches OpenSSL.
  if (!bytes.empty()) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(_ctx), bytes.data(), bytes.size());
}

std::vector<uint8_t> Digest::Final(std::span<const uint8_t> lastBlock) {
  Update(lastBlock);
  // Sized for the largest digest, then cut to the length OpenSSL reports: 16 bytes for MD5, 20 for
  // SHA-1, 64 for SHA-512.
  std::vector<uint8_t> value(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(_ctx), value.data(), &size);
  value.resize(size);
  return value;
}

HashStream::HashStream(std::unique_ptr<Stream> stream, std::unique_ptr<json::Digest> hash,
                       std::span<const uint8_t> preSeed,
                       std::optional<std::vector<uint8_t>> postSeed)
    : _stream(std::move(stream)), _hash(std::move(hash)), _postSeed(std::move(postSeed)) {
  // The leading seed must go in before any stream byte. A null hash is allowed and leaves a plain
  // forwarding stream.
  if (_hash && !preSeed.empty()) _hash->Update(preSeed);
}

HashStream::~HashStream() {
  try {
    Dispose();
  } catch (...) {
    // A wrapped stream that fails to dispose has nothing left to give back.
  }
}

void HashStream::DigestBytes(const uint8_t* bytes, int32_t count) {
  if (_hash && count > 0)
    _hash->Update(std::span<const uint8_t>(bytes, static_cast<size_t>(count)));
}

void HashStream::Finish() {
  if (!_hash) return;
  // Moving the digest out makes a second call return at once, so the stored hash survives a later
  // Dispose, and bytes passing after this point are no longer hashed.
  std::unique_ptr<json::Digest> hash = std::move(_hash);  // disposed on every path
  _hashBytes =
      hash->Final(_postSeed ? std::span<const uint8_t>(*_postSeed) : std::span<const uint8_t>());
}

const std::vector<uint8_t>& HashStream::GetHash() {
  Finish();
  // Without a digest the result is an empty vector, and the hex form an empty string.
  if (!_hashBytes) _hashBytes.emplace();
  return *_hashBytes;
}

const std::string& HashStream::GetHashHex() {
  if (!_hashHex) _hashHex = GetHexString(GetHash());
  return *_hashHex;
}

std::string HashStream::GetHexString(std::span<const uint8_t> bytes) {
  static constexpr char HexChars[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High half first: 0xA7 gives 10 and 7, hence "a7".
    hex.push_back(HexChars[b >> 4]);
    hex.push_back(HexChars[b & 15]);
  }
  return hex;
}

std::vector<uint8_t> HashStream::MakeSeed(TextEncoding encoding, std::string_view seed) {
  return MakeSeed(encoding, seed, {}, {});
}

std::vector<uint8_t> HashStream::MakeSeed(TextEncoding encoding, std::string_view seed0,
                                          std::string_view seed1) {
  return MakeSeed(encoding, seed0, seed1, {});
}

std::vector<uint8_t> HashStream::MakeSeed(TextEncoding encoding, std::string_view seed0,
                                          std::string_view seed1, std::string_view seed2) {
  std::string text;
  text.append(seed0).append(seed1).append(seed2);
  return EncodeText(base::ToUtf16(text), encoding);
}

void HashStream::SetPosition(int64_t position) {
  if (_stream) _stream->SetPosition(position);
}

void HashStream::Flush() {
  if (_stream) _stream->Flush();
}

int64_t HashStream::Seek(int64_t offset, SeekOrigin origin) {
  if (!_stream) throw base::NotSupportedException();
  return _stream->Seek(offset, origin);
}

void HashStream::SetLength(int64_t length) {
  if (!_stream) throw base::NotSupportedException();
  _stream->SetLength(length);
}

void HashStream::Dispose() {
  // Taking the stream out of the member first makes a repeated Dispose harmless. A failure in
  // Finish is held back until the stream has been disposed.
  std::unique_ptr<Stream> stream = std::move(_stream);
  std::exception_ptr failure;
  try {
    Finish();
  } catch (...) {
    failure = std::current_exception();
  }
  if (stream) stream->Dispose();
  if (failure) std::rethrow_exception(failure);
}

// A null stream is refused before the base is built, so Read and Write can take a missing stream
// to mean a disposed one.
HashReadStream::HashReadStream(std::unique_ptr<Stream> wrappedStream,
                               std::unique_ptr<json::Digest> hash, std::span<const uint8_t> preSeed,
                               std::optional<std::vector<uint8_t>> postSeed)
    : HashStream(wrappedStream ? std::move(wrappedStream)
                               : throw base::ArgumentNullException("wrappedStream"),
                 std::move(hash), preSeed, std::move(postSeed)) {}

int32_t HashReadStream::Read(uint8_t* buffer, int32_t offset, int32_t count) {
  if (!Wrapped()) throw base::ObjectDisposedException("HashReadStream");
  int32_t read = Wrapped()->Read(buffer, offset, count);
  // Hashes the count really read, not the count asked for: 40 bytes if 100 were requested and 40
  // came.
  DigestBytes(buffer + offset, read);
  return read;
}

void HashReadStream::Write(const uint8_t* buffer, int32_t offset, int32_t count) {
  if (!Wrapped()) throw base::ObjectDisposedException("HashReadStream");
  Wrapped()->Write(buffer, offset, count);
}

HashWriteStream::HashWriteStream(std::unique_ptr<Stream> wrappedStream,
                                 std::unique_ptr<json::Digest> hash,
                                 std::span<const uint8_t> preSeed,
                                 std::optional<std::vector<uint8_t>> postSeed)
    : HashStream(std::move(wrappedStream), std::move(hash), preSeed, std::move(postSeed)) {}

int32_t HashWriteStream::Read(uint8_t* buffer, int32_t offset, int32_t count) {
  if (!Wrapped()) throw base::NotSupportedException();
  return Wrapped()->Read(buffer, offset, count);
}

// A null stream is accepted here, which gives a pure hash calculator. If the wrapped write throws,
// the bytes are not hashed.
void HashWriteStream::Write(const uint8_t* buffer, int32_t offset, int32_t count) {
  if (Wrapped()) Wrapped()->Write(buffer, offset, count);
  DigestBytes(buffer + offset, count);
}

}  // namespace json
