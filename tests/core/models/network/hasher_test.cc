/*
 * Compares the digest functions with published test vectors, which any correct implementation must
 * reproduce. The same input goes in as text, as bytes and, for MD5, as a stream, and the forms
 * must agree. The rest covers where stream reading begins, how digests are spelled in hex and what
 * counts as a SHA-512 string.
 */
#include "core/models/network/hasher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace core {
namespace {

// The md5 field holds whatever digest is expected; the SHA-512 test below reuses this type with
// its own values.
struct DigestCase {
  std::string input;
  std::string md5;
};

// RFC 1321, appendix A.5.
const DigestCase kMd5Cases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(HasherTest, Md5OfTextBytesAndStreamMatchesTheReferenceVectors) {
  for (const auto& c : kMd5Cases) {
    // Adds the input to the message of any failure inside this round of the loop.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Hasher::GetMd5(c.input), c.md5);
    const std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
    EXPECT_EQ(Hasher::GetMd5(bytes), c.md5);
    // A new stream for each case, because hashing reads it to the end.
    std::istringstream stream(c.input);
    EXPECT_EQ(Hasher::GetMd5(stream), c.md5);
  }
}

TEST(HasherTest, Md5OfAStreamStartsAtItsPositionAndSpansManyBlocks) {
  std::istringstream stream("xyzabc");
  // Skips "xyz", so what is left is "abc" and the digest equals that of "abc" in the table.
  // Hashing must not rewind the stream.
  stream.seekg(3);
  EXPECT_EQ(Hasher::GetMd5(stream), "900150983cd24fb0d6963f7d28e17f72");

  // A million "a" crosses the read block size many times (the block-wise and one-shot forms agree).
  const std::string million(1000000, 'a');
  std::istringstream large(million);
  EXPECT_EQ(Hasher::GetMd5(large), "7707d6ae4e027c70eea2a935c2296f21");
  EXPECT_EQ(Hasher::GetMd5(million), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(HasherTest, Md5OfAUtf8TextIsTheDigestOfItsBytes) {
  // "\xd0\x96" is U+0416 in UTF-8; the digest is that of the two bytes.
  const std::vector<std::uint8_t> bytes{0xd0, 0x96};
  EXPECT_EQ(Hasher::GetMd5("\xd0\x96"), Hasher::GetMd5(bytes));
  // The bytes 16 04 are the same character in little-endian UTF-16. A different digest shows that
  // the text is not converted before hashing.
  EXPECT_NE(Hasher::GetMd5("\xd0\x96"), Hasher::GetMd5("\x16\x04"));
}

// A SHA-512 digest is 64 bytes, hence 128 hex digits; each is written as two literals of 64 that
// the compiler joins.
TEST(HasherTest, Sha512MatchesTheReferenceVectors) {
  // FIPS 180-2, appendix C, and the digest of the empty message.
  const DigestCase cases[] = {
      {"",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
       "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {"abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnop"
       "jklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
       "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Hasher::GetSha512(c.input), c.md5);
    const std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
    EXPECT_EQ(Hasher::GetSha512(bytes), c.md5);
  }
}

TEST(HasherTest, Sha1AndHmacSha256MatchTheReferenceVectors) {
  EXPECT_EQ(Hasher::GetSha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Hasher::GetSha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // RFC 4231, test case 2.
  EXPECT_EQ(Hasher::GetHmacSha256("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(Hasher::GetHmacSha256("", ""),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(HasherTest, IsSha512AcceptsExactly128Characters) {
  EXPECT_TRUE(Hasher::IsSha512(Hasher::GetSha512("abc")));
  // Only the length is checked: 'x' is not a hex digit, yet 128 of them pass. Callers can't take a
  // true result as proof of valid hex.
  EXPECT_TRUE(Hasher::IsSha512(std::string(128, 'x')));
  EXPECT_FALSE(Hasher::IsSha512(std::string(127, 'x')));
  EXPECT_FALSE(Hasher::IsSha512(std::string(129, 'x')));
  EXPECT_FALSE(Hasher::IsSha512(std::nullopt));
}

TEST(HasherTest, BinaryToHexWritesTwoLowerCaseDigitsPerByteInOrder) {
  // 0x00 and 0x0f show that leading zeros are kept, 0xa0 that the high digit comes first, and 0xff
  // that bytes above 0x7f are not sign-extended.
  const std::vector<std::uint8_t> bytes{0x00, 0x0f, 0xa0, 0xff, 0x5c};
  EXPECT_EQ(Hasher::BinaryToHex(bytes), "000fa0ff5c");
  EXPECT_EQ(Hasher::BinaryToHex({}), "");
}

}  // namespace
}  // namespace core
