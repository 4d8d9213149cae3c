#include "core/models/network/stream_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/network/channel_factory.h"
#include "core/models/network/hasher.h"

namespace core {
namespace {

std::vector<uint8_t> ChainBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A memory stream that records its disposal.
class DisposeRecordingStream final : public json::Stream {
 public:
  DisposeRecordingStream(std::string_view text, int& disposed)
      : _inner(ChainBytes(text)), _disposed(disposed) {}
  bool CanRead() const override { return true; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return false; }
  int64_t Length() const override { return _inner.Length(); }
  int64_t Position() const override { return _inner.Position(); }
  void SetPosition(int64_t value) override { _inner.SetPosition(value); }
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override {
    return _inner.Read(buffer, offset, count);
  }
  void Write(const uint8_t*, int32_t, int32_t) override {}
  void Flush() override {}
  int64_t Seek(int64_t offset, json::SeekOrigin origin) override {
    return _inner.Seek(offset, origin);
  }
  void SetLength(int64_t) override {}
  void Dispose() override { ++_disposed; }

 private:
  MemoryStream _inner;
  int& _disposed;
};

// "pre" + "JSON" (from "xxJSONyy") + "" + "post".
class StreamChainTest : public ::testing::Test {
 protected:
  StreamChainTest() {
    chain.Add(std::make_unique<MemoryStream>(ChainBytes("pre")), 0, 3);
    chain.Add(std::make_unique<ByteSpanStream>(body), 2, 4);
    chain.Add(std::make_unique<MemoryStream>(ChainBytes("unused")), 1, 0);
    chain.Add(std::make_unique<MemoryStream>(ChainBytes("post")), 0, 4);
  }

  // Reads to the end in calls of at most `count` bytes; answers each call's text.
  std::vector<std::string> ReadAll(int32_t count) {
    std::vector<std::string> parts;
    std::vector<uint8_t> buffer(static_cast<size_t>(count) + 2);
    while (const int32_t n = chain.Read(buffer.data(), 2, count)) {
      parts.emplace_back(buffer.begin() + 2, buffer.begin() + 2 + n);
    }
    return parts;
  }

  std::vector<uint8_t> body = ChainBytes("xxJSONyy");
  StreamChain chain;
};

TEST_F(StreamChainTest, ReadsTheRangesInOrderOneRangePerCall) {
  EXPECT_EQ(chain.Length(), 11);
  EXPECT_EQ(ReadAll(100), (std::vector<std::string>{"pre", "JSON", "post"}));
  EXPECT_EQ(chain.Position(), 11);
  chain.SetPosition(0);
  EXPECT_EQ(ReadAll(3), (std::vector<std::string>{"pre", "JSO", "N", "pos", "t"}));
}

TEST_F(StreamChainTest, PositionAndSeekPickTheRangeAndThePlaceInIt) {
  std::vector<uint8_t> buffer(16);
  chain.SetPosition(4);  // "S" of "JSON"
  EXPECT_EQ(chain.Read(buffer.data(), 0, 16), 3);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), "SON");
  EXPECT_EQ(chain.Seek(-2, json::SeekOrigin::End), 9);
  EXPECT_EQ(chain.Read(buffer.data(), 0, 16), 2);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "st");
  EXPECT_EQ(chain.Seek(-8, json::SeekOrigin::Current), 3);
  EXPECT_EQ(chain.Read(buffer.data(), 0, 1), 1);
  EXPECT_EQ(buffer[0], 'J');
  chain.SetPosition(50);
  EXPECT_EQ(chain.Read(buffer.data(), 0, 16), 0);
  EXPECT_THROW(chain.SetPosition(-1), base::ArgumentOutOfRangeException);
}

TEST_F(StreamChainTest, DigestsAsTheJoinedBytesFromItsPosition) {
  EXPECT_EQ(Hasher::GetMd5(chain), Hasher::GetMd5("preJSONpost"));
  chain.SetPosition(5);
  EXPECT_EQ(Hasher::GetMd5(chain), Hasher::GetMd5("ONpost"));
  EXPECT_EQ(Hasher::GetMd5(chain), Hasher::GetMd5(""));
}

TEST_F(StreamChainTest, IsReadOnlyAndRefusesBadRanges) {
  EXPECT_TRUE(chain.CanRead());
  EXPECT_FALSE(chain.CanWrite());
  const uint8_t byte = 0;
  EXPECT_THROW(chain.Write(&byte, 0, 1), base::NotSupportedException);
  EXPECT_THROW(chain.Flush(), base::NotSupportedException);
  EXPECT_THROW(chain.SetLength(3), base::NotSupportedException);
  EXPECT_THROW(chain.Add(nullptr, 0, 1), base::ArgumentNullException);
  EXPECT_THROW(chain.Add(std::make_unique<MemoryStream>(ChainBytes("a")), -1, 1),
               base::ArgumentOutOfRangeException);
  EXPECT_THROW(chain.Add(std::make_unique<MemoryStream>(ChainBytes("a")), 0, -1),
               base::ArgumentOutOfRangeException);
  uint8_t buffer[4];
  EXPECT_THROW(chain.Read(buffer, -1, 1), base::ArgumentOutOfRangeException);
  EXPECT_THROW(chain.Read(buffer, 0, -1), base::ArgumentOutOfRangeException);
  EXPECT_EQ(chain.Length(), 11);
}

TEST(StreamChainDisposeTest, DisposesEveryStreamOnce) {
  int disposed = 0;
  StreamChain chain;
  chain.Add(std::make_unique<DisposeRecordingStream>("ab", disposed), 0, 2);
  chain.Add(std::make_unique<DisposeRecordingStream>("cd", disposed), 0, 2);
  chain.Dispose();
  EXPECT_EQ(disposed, 2);
  chain.Dispose();
  EXPECT_EQ(disposed, 2);
  EXPECT_EQ(chain.Length(), 0);
}

}  // namespace
}  // namespace core
