/*
 * Sends bytes through hashing streams and compares the digests, as hex text, with known values or
 * with each other. The write streams here have no stream behind them, so the digest is their only
 * product. The read stream takes ownership of a MemoryStream and digests the bytes it delivers; a
 * flag held by the test shows when that inner stream is disposed.
 */
#include "json/utils/hash_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/exceptions.h"

namespace json {
namespace {

// A stream over bytes in memory that records whether it was disposed.
class MemoryStream : public Stream {
 public:
  // The flag belongs to the caller and must outlive the stream; with a null pointer, disposal goes
  // unrecorded.
  explicit MemoryStream(std::string bytes = {}, bool* disposed = nullptr)
      : _bytes(std::move(bytes)), _disposed(disposed) {}
  bool CanRead() const override { return true; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return true; }
  int64_t Length() const override { return static_cast<int64_t>(_bytes.size()); }
  int64_t Position() const override { return _pos; }
  void SetPosition(int64_t position) override { _pos = position; }
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override {
    // A read gives at most what is left: with 3 bytes stored and 8 asked for, it returns 3, and
    // the next one returns 0, which marks the end.
    int32_t n = std::min<int32_t>(count, static_cast<int32_t>(_bytes.size() - _pos));
    std::copy_n(_bytes.data() + _pos, n, buffer + offset);
    _pos += n;
    return n;
  }
  void Write(const uint8_t* buffer, int32_t offset, int32_t count) override {
    _bytes.append(reinterpret_cast<const char*>(buffer + offset), static_cast<size_t>(count));
  }
  void Flush() override {}
  int64_t Seek(int64_t offset, SeekOrigin) override { return _pos = offset; }
  void SetLength(int64_t length) override { _bytes.resize(static_cast<size_t>(length)); }
  void Dispose() override {
    if (_disposed) *_disposed = true;
  }

 private:
  std::string _bytes;
  int64_t _pos = 0;
  bool* _disposed;
};

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(HashStreamTest, Md5OfAbcIsTheReferenceValue) {
  Md5WriteStream stream(nullptr);
  stream.Write(Bytes("abc"), 0, 3);
  EXPECT_EQ(stream.GetHashHex(), "900150983cd24fb0d6963f7d28e17f72");
  // Asking for the hash closes the digest, so bytes written afterwards leave the result as it was.
  stream.Write(Bytes("more"), 0, 4);
  EXPECT_EQ(stream.GetHashHex(), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(stream.GetHash().size(), 16u);
}

TEST(HashStreamTest, SeedsFrameTheBytes) {
  // One seed is hashed before the written bytes and the other after them. Offset 1 and count 1
  // pick the "b" out of "xbx", so the digest sees "a", "b", "c", the same as the plain stream.
  auto pre = HashStream::MakeSeed(TextEncoding::Utf8, "a");
  Md5WriteStream framed(nullptr, pre, HashStream::MakeSeed(TextEncoding::Utf8, "c"));
  framed.Write(Bytes("xbx"), 1, 1);
  Md5WriteStream plain(nullptr);
  plain.Write(Bytes("abc"), 0, 3);
  EXPECT_EQ(framed.GetHashHex(), plain.GetHashHex());
  // The texts are joined and encoded together: the two UTF-8 bytes of the accented letter become
  // the single unit 0x00E9, stored low byte first.
  EXPECT_EQ(HashStream::MakeSeed(TextEncoding::Utf16LE, "a", "\xC3\xA9"),
            (std::vector<uint8_t>{'a', 0, 0xE9, 0}));
  EXPECT_EQ(HashStream::GetHexString(std::vector<uint8_t>{0x0f, 0xa0}), "0fa0");
}

TEST(HashStreamTest, ReadStreamDigestsWhatIsReadAndOwnsItsStream) {
  // Declared outside the block because the stream's destruction at the closing brace writes to it.
  bool disposed = false;
  {
    Md5ReadStream stream(std::make_unique<MemoryStream>("abc", &disposed));
    uint8_t buffer[8];
    // The three bytes land in buffer[2] to buffer[4]; the digest has to start at that offset too,
    // or the hash below would differ.
    EXPECT_EQ(stream.Read(buffer, 2, 8), 3);
    EXPECT_EQ(stream.Read(buffer, 0, 8), 0);
    EXPECT_EQ(stream.GetHashHex(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(stream.CanRead());
    EXPECT_EQ(stream.Position(), 3);
  }
  EXPECT_TRUE(disposed);
  try {
    // Reading needs a stream behind it, so null is refused at construction, while a write stream
    // accepts null and just hashes.
    Md5ReadStream stream(nullptr);
    FAIL();
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "wrappedStream");
  }
  Md5WriteStream alone(nullptr);
  EXPECT_TRUE(alone.CanWrite());
  EXPECT_FALSE(alone.CanRead());
  uint8_t b;
  EXPECT_THROW(alone.Read(&b, 0, 1), base::NotSupportedException);
  EXPECT_THROW(alone.Seek(0, SeekOrigin::Begin), base::NotSupportedException);
}

TEST(HashStreamTest, Sha512ComesFromTheSameDigest) {
  HashWriteStream stream(nullptr, Digest::Sha512());
  stream.Write(Bytes("abc"), 0, 3);
  // Compares the first 8 of the digest's 64 bytes, two hex digits to a byte.
  EXPECT_EQ(stream.GetHashHex().substr(0, 16), "ddaf35a193617aba");
}

}  // namespace
}  // namespace json
