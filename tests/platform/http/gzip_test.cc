/*
 * Checks the gzip helpers against data packed by zlib directly and against their own output. The
 * size field at the end of gzip data only guides how much memory is reserved, while the caller's
 * cap limits the inflated size. Broken data and data over the cap must end in a WebException with
 * a fitting status. Compressed output must be one complete gzip member that inflates back to its
 * input.
 */
#include "platform/http/gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/http/web_exception.h"

namespace platform::http {
namespace {

// Packs with zlib itself, so the inflating side is tested without relying on GzipCompress. Adding
// 16 to the window bits selects the gzip wrapper in place of zlib's own.
std::vector<std::uint8_t> Gzip(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case plus some slack, so the single deflate call with Z_FINISH can
  // complete.
  std::vector<std::uint8_t> out(deflateBound(&stream, text.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // The final size has to be taken from the stream before deflateEnd releases it.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(GzipTest, ReservationIsBoundedAndTheSizeFieldIsLittleEndian) {
  // The reservation is kept between 4096 bytes and 2 MiB: unknown or zero sizes get the minimum,
  // and 3 MiB is cut to 2097152.
  EXPECT_EQ(ReservedCapacity(-1), 4096u);
  EXPECT_EQ(ReservedCapacity(0), 4096u);
  EXPECT_EQ(ReservedCapacity(10000), 10000u);
  EXPECT_EQ(ReservedCapacity(int64_t{3} << 20), 2097152u);
  // The last four bytes are the field: 10 27 00 00 read from the low end is 0x2710, or 10000. The
  // leading 9 is not part of it.
  EXPECT_EQ(GzipSizeField(std::vector<std::uint8_t>{9, 0x10, 0x27, 0, 0}), 10000);
  // Four bytes of FF read as a signed -1, the same value that data too short for the field gives.
  EXPECT_EQ(GzipSizeField(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}), -1);
  EXPECT_EQ(GzipSizeField(std::vector<std::uint8_t>{1, 2}), -1);
}

TEST(GzipTest, InflatesEverythingWhateverTheSizeFieldSays) {
  const std::string text(3 << 20, 'x');  // beyond the largest reservation
  const auto packed = Gzip(text);
  std::atomic<int64_t> bytesRead{0};
  const auto inflated = GzipDecompress(packed, std::size_t{64} << 20, &bytesRead);
  EXPECT_EQ(inflated.size(), text.size());
  // The counter follows the inflated bytes, not the packed ones.
  EXPECT_EQ(bytesRead.load(), static_cast<int64_t>(text.size()));
}

TEST(GzipTest, CorruptTruncatedAndOversizeDataFail) {
  const auto packed = Gzip("{\"a\":\"" + std::string(5000, 'a') + "\"}");
  struct Case {
    std::vector<std::uint8_t> data;
    std::size_t cap;
    WebExceptionStatus status;
  };
  auto trailing = packed;
  // One extra byte after the member is enough for a failure; it is not skipped as padding.
  trailing.push_back(0);
  const std::vector<Case> cases{
      {{packed.begin(), packed.end() - 6}, 1 << 20, WebExceptionStatus::ReceiveFailure},
      {{'n', 'o', 't', ' ', 'g', 'z'}, 1 << 20, WebExceptionStatus::ReceiveFailure},
      {trailing, 1 << 20, WebExceptionStatus::ReceiveFailure},
      {packed, 4096, WebExceptionStatus::MessageLengthLimitExceeded},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    try {
      GzipDecompress(cases[i].data, cases[i].cap);
      ADD_FAILURE() << "no failure " << i;
    } catch (const WebException& e) {
      EXPECT_EQ(e.Status(), cases[i].status) << i;
    }
  }
  // The text is 6 + 5000 + 2 = 5008 bytes. A cap of exactly that size passes, so the cap is
  // inclusive.
  EXPECT_EQ(GzipDecompress(packed, 5008).size(), 5008u);
}

TEST(GzipTest, CompressedDataIsOneGzipMemberThatInflatesBack) {
  std::string mixed;
  // Steps through the letters in a fixed order. The largest product, 199999 times 7919, still fits
  // in a 32-bit int.
  for (int i = 0; i < 200000; ++i) mixed += static_cast<char>('a' + (i * 7919) % 26);
  const std::vector<std::string> texts{"", "x", mixed, std::string(3 << 20, 'y')};
  for (const auto& text : texts) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const auto packed = GzipCompress(bytes);
    // A gzip member has a header of at least 10 bytes and a trailer of 8, so even empty input
    // packs to 18 or more.
    ASSERT_GE(packed.size(), 18u) << text.size();
    EXPECT_EQ(packed[0], 0x1F);  // RFC 1952 magic, deflate
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(packed[2], 8);
    // The trailer's size field is the input length modulo 2^32.
    EXPECT_EQ(static_cast<uint32_t>(GzipSizeField(packed)), static_cast<uint32_t>(text.size()));
    // The cap equals the input size, down to 0 for the empty text, so a correct result must never
    // count as too large.
    const auto inflated = GzipDecompress(packed, text.size());
    EXPECT_EQ(std::string(inflated.begin(), inflated.end()), text) << text.size();
  }
}

}  // namespace
}  // namespace platform::http
