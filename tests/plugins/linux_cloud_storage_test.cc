#include "plugins/cloud_storage/linux_cloud_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/exceptions.h"
#include "platform/engine/application.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

namespace fs = std::filesystem;

TEST(LinuxCloudStorageTest, TextsAndNumbersAreKeptAsOwnerOnlyFiles) {
  test_support::TempFolder folder;
  LinuxCloudStorage cloud(folder / "cloud");
  EXPECT_FALSE(cloud.IsExist("a"));
  EXPECT_EQ(cloud.GetString("a"), "");
  EXPECT_EQ(cloud.GetInt("a"), 0);
  cloud.SetString("a", "text");
  cloud.SetInt("n", -42);
  cloud.SetFloat("f", 0.1f);
  cloud.Save();
  EXPECT_TRUE(cloud.IsExist("a"));
  EXPECT_EQ(cloud.GetString("a"), "text");
  EXPECT_EQ(cloud.GetInt("n"), -42);
  EXPECT_EQ(cloud.GetFloat("f"), 0.1f);
  EXPECT_EQ(cloud.GetInt("a"), 0);  // not a number
  EXPECT_EQ(fs::status(folder / "cloud" / "a").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  LinuxCloudStorage nextRun(folder / "cloud");
  EXPECT_EQ(nextRun.GetString("a"), "text");
  nextRun.DeleteKey("a");
  EXPECT_FALSE(cloud.IsExist("a"));
  EXPECT_THROW(cloud.SetString("../a", "x"), base::ArgumentException);
}

TEST(LinuxCloudStorageTest, DeleteAllRemovesTheKeysOnly) {
  test_support::TempFolder folder;
  LinuxCloudStorage cloud(folder / "cloud");
  cloud.SetString("a", "1");
  cloud.SetString("b.c", "2");
  fs::create_directory(folder / "cloud" / "sub");
  std::ofstream(folder / "cloud" / ".hidden") << "kept";
  cloud.DeleteAll();
  EXPECT_FALSE(cloud.IsExist("a"));
  EXPECT_FALSE(cloud.IsExist("b.c"));
  EXPECT_TRUE(fs::exists(folder / "cloud" / "sub"));
  EXPECT_TRUE(fs::exists(folder / "cloud" / ".hidden"));
}

TEST(LinuxCloudStorageTest, TheManagerMakesTheStoreOfTheDataFoldersCloudFolder) {
  test_support::TempFolder folder;
  const std::string before = platform::engine::Application::PersistentDataPath();
  platform::engine::Application::SetPersistentDataPath(folder.Path().string());
  auto cloud = CloudStorageManager::Create();
  cloud->SetString("k", "v");
  platform::engine::Application::SetPersistentDataPath(before);
  EXPECT_TRUE(fs::exists(folder / "cloud" / "k"));
}

}  // namespace
}  // namespace plugins
