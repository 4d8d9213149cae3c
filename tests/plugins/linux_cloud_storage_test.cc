#include "plugins/cloud_storage/linux_cloud_storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/file_writer.h"
#include "platform/engine/application.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;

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

// Files of this process may not grow past `bytes` while it lives (root included); writes past the
// limit fail with EFBIG instead of raising SIGXFSZ.
class CloudFileSizeLimit {
 public:
  explicit CloudFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &_old);
    _oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = _old;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~CloudFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &_old);
    std::signal(SIGXFSZ, _oldSignal);
  }
  CloudFileSizeLimit(const CloudFileSizeLimit&) = delete;
  CloudFileSizeLimit& operator=(const CloudFileSizeLimit&) = delete;

 private:
  rlimit _old{};
  void (*_oldSignal)(int) = SIG_DFL;
};

TEST(LinuxCloudStorageTest, AWriteThatFailsLeavesTheOldTextAndNoTemporary) {
  test_support::TempFolder folder;
  LinuxCloudStorage cloud(folder / "cloud");
  cloud.SetString("k", "old");
  {
    const CloudFileSizeLimit limit(64);
    EXPECT_ANY_THROW(cloud.SetString("k", std::string(4096, 'n')));
  }
  EXPECT_EQ(cloud.GetString("k"), "old");
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder / "cloud")) {
    names.push_back(item.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"k"});
}

TEST(LinuxCloudStorageTest, AFolderInAKeysPlaceIsMovedAsideAndLeftoversGoAtOpening) {
  test_support::TempFolder folder;
  fs::create_directories(folder / "cloud" / "k" / "inner");
  std::ofstream(folder / "cloud" / "k.tmp-Zz09aB") << "secret";
  const LogCapture logs;

  LinuxCloudStorage cloud(folder / "cloud");
  EXPECT_FALSE(fs::exists(folder / "cloud" / "k.tmp-Zz09aB"));
  cloud.SetString("k", "text");

  EXPECT_EQ(cloud.GetString("k"), "text");
  EXPECT_TRUE(fs::is_directory(folder / "cloud" / "k.unreadable" / "inner"));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, (folder / "cloud" / "k.unreadable").string()));
}

TEST(LinuxCloudStorageTest, DeleteAllOnAWriterAlsoDeletesTheKeysStillQueued) {
  test_support::TempFolder folder;
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  LinuxCloudStorage cloud(folder / "cloud", base::FileWriter::Create(executor));
  cloud.SetString("kept", "1");
  executor->RunUntilIdle();
  cloud.SetString("queued", "2");
  cloud.DeleteAll();
  EXPECT_FALSE(cloud.IsExist("kept"));
  EXPECT_FALSE(cloud.IsExist("queued"));
  executor->RunUntilIdle();
  EXPECT_FALSE(fs::exists(folder / "cloud" / "kept"));
  EXPECT_FALSE(fs::exists(folder / "cloud" / "queued"));
}

TEST(LinuxCloudStorageTest, TheManagerMakesTheStoreOfTheDataFoldersCloudFolder) {
  test_support::TempFolder folder;
  const std::string before = platform::engine::Application::PersistentDataPath();
  platform::engine::Application::SetPersistentDataPath(folder.Path().string());
  auto cloud = CloudStorageManager::Create();
  cloud->SetString("k", "v");
  platform::engine::Application::SetPersistentDataPath(before);
  // Written on the process's file writer: read at once, on the disk once it is flushed.
  EXPECT_EQ(cloud->GetString("k"), "v");
  base::FileWriter::Shared()->Flush();
  EXPECT_TRUE(fs::exists(folder / "cloud" / "k"));
  EXPECT_EQ(LinuxCloudStorage(folder / "cloud").GetString("k"), "v");
}

}  // namespace
}  // namespace plugins
