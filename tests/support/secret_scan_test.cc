#include "support/secret_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/local_server/world.h"
#include "logging/log_manager.h"
#include "support/temp_folder.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text, fs::perms perms) {
  std::ofstream(file) << text;
  fs::permissions(file, perms);
}

// The scan is only worth something if it finds what is planted: a logged key, a key in an
// exception's text, a key in a file others may read or in a folder they may enter.
TEST(SecretScanTest, NamesEveryPlantedLeakAndPassesCleanLogsAndOwnerOnlyFiles) {
  local_server::World world = local_server::NewWorld();
  local_server::Account& account = world.AddGuest();
  account.Session = "sess-9";
  SecretScan scan;
  scan.Add(world);
  scan.Add("apple-token");
  scan.Add("");
  // Three keys, the session, the store signing key, the token.
  EXPECT_EQ(scan.Secrets().size(), 6u);

  LogCapture logs;
  logging::ILog& log = logging::LogManager::GetLogger("SecretScanTest");
  log.Warn("Signed in");
  EXPECT_TRUE(scan.LeaksIn(logs).empty());
  log.Warn("key " + account.GameAuthSeed);
  log.Error("failed", std::make_exception_ptr(std::runtime_error("token apple-token")));
  log.Info("signed with " + world.StoreSigningKey);
  EXPECT_EQ(scan.LeaksIn(logs).size(), 3u);
  for (const std::string& leak : scan.LeaksIn(logs)) {
    EXPECT_EQ(leak.find(account.GameAuthSeed), std::string::npos) << "names no secret";
  }

  TempFolder folder;
  fs::create_directory(folder / "open");
  fs::permissions(folder / "open",
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  Write(folder / "plain.txt", "nothing here", fs::perms::owner_read | fs::perms::others_read);
  Write(folder / "kept.json", account.AuthKey, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(scan.ExposedFiles(folder.Path()).empty());
  Write(folder / "readable.json", account.AuthKey,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Write(folder / "open" / "kept.json", "sess-9", fs::perms::owner_read | fs::perms::owner_write);
  const std::vector<std::string> exposed = scan.ExposedFiles(folder.Path());
  ASSERT_EQ(exposed.size(), 2u);
  EXPECT_NE(std::string(exposed[0] + exposed[1]).find("readable.json is not 0600"),
            std::string::npos);
  EXPECT_NE(std::string(exposed[0] + exposed[1]).find("open is not 0700"), std::string::npos);
}

}  // namespace
}  // namespace test_support
