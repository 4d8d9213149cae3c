/*
 * Checks how a data folder is prepared and how one holder at a time locks it, using real folders
 * under a temporary one. The first test compares permission bits after each preparation. The
 * second passes a single hold from one optional to another and tries to acquire the folder again
 * after each step.
 */
#include "apps/headless_client/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "support/temp_folder.h"

namespace apps {
namespace {

namespace fs = std::filesystem;

// The mask keeps the sticky and set-id bits along with the rwx ones, so a lost sticky bit fails
// the comparison; a missing path reads as no permissions.
fs::perms ModeOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

TEST(DataFolderTest, AMissingFolderIsMadeOwnerOnlyAndAnExistingOneKeepsItsMode) {
  test_support::TempFolder folder;
  PrepareDataFolder(folder / "a" / "b");
  EXPECT_EQ(ModeOf(folder / "a" / "b"), fs::perms::owner_all);
  PrepareDataFolder((folder / "c/").string());  // a trailing separator names the same folder
  EXPECT_EQ(ModeOf(folder / "c"), fs::perms::owner_all);

  // A shared folder keeps its sticky bit and its openness.
  const fs::path shared = folder / "shared";
  fs::create_directory(shared);
  const fs::perms sharedMode = fs::perms::all | fs::perms::sticky_bit;
  // Set explicitly, because the umask can narrow the mode a folder is created with.
  fs::permissions(shared, sharedMode);
  PrepareDataFolder(shared);
  EXPECT_EQ(ModeOf(shared), sharedMode);
  PrepareDataFolder(folder / "a" / "b");
  EXPECT_EQ(ModeOf(folder / "a" / "b"), fs::perms::owner_all);

  std::ofstream(folder / "file") << "x";
  EXPECT_THROW(PrepareDataFolder(folder / "file"), base::IOException);
}

TEST(DataFolderTest, OneHoldAtATimeUntilItGoes) {
  test_support::TempFolder folder;
  std::optional<DataFolderLock> first = DataFolderLock::TryAcquire(folder.Path());
  ASSERT_TRUE(first);
  EXPECT_EQ(ModeOf(folder / std::string(DataFolderLock::kFileName)),
            fs::perms::owner_read | fs::perms::owner_write);
  // A folder already held gives an empty optional, unlike the missing folder below, which throws.
  EXPECT_FALSE(DataFolderLock::TryAcquire(folder.Path()));

  std::optional<DataFolderLock> moved(std::move(*first));
  first.reset();  // the moved-from hold releases nothing
  EXPECT_FALSE(DataFolderLock::TryAcquire(folder.Path()));
  moved.reset();
  EXPECT_TRUE(DataFolderLock::TryAcquire(folder.Path()));

  EXPECT_THROW(DataFolderLock::TryAcquire(folder / "missing"), base::IOException);
}

}  // namespace
}  // namespace apps
