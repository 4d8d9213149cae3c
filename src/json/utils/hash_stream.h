#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/buffers/text_encoding.h"
#include "json/utils/stream.h"

namespace json {

// An incremental digest (MD5, SHA-1, SHA-512) from OpenSSL's libcrypto.
class Digest {
 public:
  static std::unique_ptr<Digest> Md5();
  static std::unique_ptr<Digest> Sha1();
  static std::unique_ptr<Digest> Sha512();

  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Update(std::span<const uint8_t> bytes);
  // Feeds the last block and gives the digest; the digest cannot be used afterwards.
  std::vector<uint8_t> Final(std::span<const uint8_t> lastBlock);

 private:
  explicit Digest(const void* algorithm);
  void* _ctx;  // EVP_MD_CTX
};

// A byte stream that digests the bytes passing through it, framed by a pre-seed fed in at once
// and a post-seed fed in when the digest is finished. It owns its digest and its wrapped stream.
class HashStream : public Stream {
 public:
  ~HashStream() override;

  // Finishes the digest when needed and gives it.
  const std::vector<uint8_t>& GetHash();
  // The digest in lower-case hexadecimal, made once.
  const std::string& GetHashHex();

  static std::vector<uint8_t> MakeSeed(TextEncoding encoding, std::string_view seed);
  static std::vector<uint8_t> MakeSeed(TextEncoding encoding, std::string_view seed0,
                                       std::string_view seed1);
  static std::vector<uint8_t> MakeSeed(TextEncoding encoding, std::string_view seed0,
                                       std::string_view seed1, std::string_view seed2);
  static std::string GetHexString(std::span<const uint8_t> bytes);

  bool CanRead() const override { return _stream && _stream->CanRead(); }
  bool CanSeek() const override { return _stream && _stream->CanSeek(); }
  bool CanWrite() const override { return !_stream || _stream->CanWrite(); }
  bool CanTimeout() const override { return _stream && _stream->CanTimeout(); }
  int64_t Length() const override { return _stream ? _stream->Length() : 0; }
  int64_t Position() const override { return _stream ? _stream->Position() : 0; }
  void SetPosition(int64_t position) override;
  void Flush() override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetLength(int64_t length) override;
  // Finishes a running digest and disposes the wrapped stream.
  void Dispose() override;

 protected:
  HashStream(std::unique_ptr<Stream> stream, std::unique_ptr<Digest> hash,
             std::span<const uint8_t> preSeed, std::optional<std::vector<uint8_t>> postSeed);
  Stream* Wrapped() const noexcept { return _stream.get(); }
  // Feeds the bytes while the digest runs.
  void DigestBytes(const uint8_t* bytes, int32_t count);

 private:
  void Finish();

  std::unique_ptr<Stream> _stream;
  std::unique_ptr<json::Digest> _hash;
  std::optional<std::vector<uint8_t>> _postSeed;
  std::optional<std::vector<uint8_t>> _hashBytes;
  std::optional<std::string> _hashHex;
};

// Digests what is read from the wrapped stream (required).
class HashReadStream : public HashStream {
 public:
  HashReadStream(std::unique_ptr<Stream> wrappedStream, std::unique_ptr<json::Digest> hash,
                 std::span<const uint8_t> preSeed = {},
                 std::optional<std::vector<uint8_t>> postSeed = std::nullopt);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
  void Write(const uint8_t* buffer, int32_t offset, int32_t count) override;
};

// Digests what is written, passing it to the wrapped stream when there is one.
class HashWriteStream : public HashStream {
 public:
  HashWriteStream(std::unique_ptr<Stream> wrappedStream, std::unique_ptr<json::Digest> hash,
                  std::span<const uint8_t> preSeed = {},
                  std::optional<std::vector<uint8_t>> postSeed = std::nullopt);
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
  void Write(const uint8_t* buffer, int32_t offset, int32_t count) override;
};

class Md5ReadStream : public HashReadStream {
 public:
  explicit Md5ReadStream(std::unique_ptr<Stream> wrappedStream,
                         std::span<const uint8_t> preSeed = {},
                         std::optional<std::vector<uint8_t>> postSeed = std::nullopt)
      : HashReadStream(std::move(wrappedStream), json::Digest::Md5(), preSeed,
                       std::move(postSeed)) {}
};

class Md5WriteStream : public HashWriteStream {
 public:
  explicit Md5WriteStream(std::unique_ptr<Stream> wrappedStream,
                          std::span<const uint8_t> preSeed = {},
                          std::optional<std::vector<uint8_t>> postSeed = std::nullopt)
      : HashWriteStream(std::move(wrappedStream), json::Digest::Md5(), preSeed,
                        std::move(postSeed)) {}
};

}  // namespace json
