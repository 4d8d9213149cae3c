/*
 * Pins the password digest to known values, for an empty, a plain ASCII and a non-ASCII password.
 */
#include "game/models/login/velmora_id_password.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// The SHA-512 runs over the 32 hex characters of the MD5, not over its 16 raw bytes, and its 64
// bytes give 128 characters.
TEST(VelmoraIdPasswordTest, DigestIsTheSha512OfTheMd5TextInLowercaseHex) {
  struct Case {
    std::string password;
    std::string digest;
  };
  const Case cases[] = {
      // The MD5 of no bytes is d41d8cd98f00b204e9800998ecf8427e.
      {"",
       "8d5891b55ccb5f5809559d62af779ae306d2f39b23e0d2508a11e8140b049f003e4004e6f5189b5513d56c1"
       "ba75074f9efba4a02b7ab92db43496f426e46075e"},
      {"secret",
       "66d7a8cab8407236426d89088164901276fdc17d6fd0a81d999378fe99cf0923828aec4a7f56ed527e771b48a"
       "80efa112f679a64bb4bccc6fe3c1662eaf713c1"},
      // UTF-8 bytes, not the characters: the MD5 of "p\xc3\xa4ssword" is 8e1843033a0f....
      {"p\xc3\xa4ssword",
       "22e619cea3e9d8e161d919d08464d54a3cedeefedb910c0014a38f519ef3e8c7068f14524b382b543817d5c8a"
       "1c1c40c8d99d6823d2ac7331bd8b6caba063334"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelmoraIdPasswordDigest(c.password), c.digest) << c.password;
    // A second call gives the same text, so no state carries over between calls.
    EXPECT_EQ(VelmoraIdPasswordDigest(c.password), VelmoraIdPasswordDigest(c.password));
  }
}

}  // namespace
}  // namespace game
