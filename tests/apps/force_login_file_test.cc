/*
 * Writes small login files with chosen permissions into a temporary folder and checks that
 * ReadForceLoginFile either returns the record or returns nothing and gives a reason that leaves
 * out the key.
 */
#include "apps/headless_client/force_login_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace apps {
namespace {

namespace fs = std::filesystem;

class ForceLoginFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& content, fs::perms perms) {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the permissions change and the read.
    std::ofstream(path) << content;
    // Replacing sets exactly these bits whatever the umask, and clears those left by the previous
    // case.
    fs::permissions(path, perms, fs::perm_options::replace);
  }

  // Must stay declared before path, whose initializer uses it.
  test_support::TempFolder folder;
  fs::path path = folder / "force-login.json";
  std::string problem;
};

TEST_F(ForceLoginFileTest, AnOwnerOnlyFileGivesTheRecord) {
  Write("ClusterId=3\nUserId=900000000001\nAuthKey=marker-key\n",
        fs::perms::owner_read | fs::perms::owner_write);
  auto login = ReadForceLoginFile(path, problem);
  ASSERT_TRUE(login) << problem;
  EXPECT_EQ(login->ClusterId, 3);
  // Needs more than 32 bits.
  EXPECT_EQ(login->UserId, 900000000001);
  EXPECT_EQ(login->AuthKey, "marker-key");
}

TEST_F(ForceLoginFileTest, AFileOthersCanReadOrAMalformedOneIsRefusedWithoutItsContent) {
  struct Case {
    std::string content;
    fs::perms perms;
    std::string problem;
  };
  const auto owner = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {"AuthKey=marker-key\n", owner | fs::perms::group_read, "owner only"},
      {"AuthKey=marker-key\n", owner | fs::perms::others_read, "owner only"},
      {"ClusterId=x\nAuthKey=marker-key\n", owner, "malformed at line 1"},
      {"AuthKey=marker-key\nPassword=y\n", owner, "malformed at line 2"},
  };
  for (const auto& c : cases) {
    Write(c.content, c.perms);
    EXPECT_FALSE(ReadForceLoginFile(path, problem));
    EXPECT_THAT(problem, ::testing::HasSubstr(c.problem));
    // Every case's content holds the marker key, even where another line is the malformed one.
    EXPECT_THAT(problem, ::testing::Not(::testing::HasSubstr("marker")));
  }
  fs::remove(path);
  EXPECT_FALSE(ReadForceLoginFile(path, problem));
}

}  // namespace
}  // namespace apps
