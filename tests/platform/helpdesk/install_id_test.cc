// The SDK's install id: made once per data folder, kept across runs, owner-only, and an
// unreadable file moved aside rather than overwritten.

#include "platform/helpdesk/install_id.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace platform::helpdesk {
namespace {

// Reads the bytes as they are, with no line-end conversion, so the tests can compare the file
// exactly. A file that cannot be opened gives an empty text.
std::string InstallIdFileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(InstallIdTest, TheIdIsMadeOnceAndKeptOwnerOnlyAcrossRuns) {
  test_support::TempFolder folder;
  const std::string id = LoadOrCreateInstallId(folder.Path());
  // The id is 32 lowercase hexadecimal digits, with no dashes or braces.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  const std::filesystem::path file = folder.Path() / "helpdesk-sdk.json";
  // Pins the exact file text: one key, no spaces and no final line break.
  EXPECT_EQ(InstallIdFileText(file), "{\"installId\":\"" + id + "\"}");
  const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
  EXPECT_EQ(std::filesystem::status(file).permissions() & others, std::filesystem::perms::none);

  EXPECT_EQ(LoadOrCreateInstallId(folder.Path()), id) << "the next run keeps it";
  test_support::TempFolder another;
  // Another data folder gets another id, so the id belongs to the folder and not to the machine or
  // the process.
  EXPECT_NE(LoadOrCreateInstallId(another.Path()), id);

  // Adds one permission bit and leaves the owner's as they were. The next load must take it away
  // again and still return the same id.
  std::filesystem::permissions(file, std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(LoadOrCreateInstallId(folder.Path()), id);
  EXPECT_EQ(std::filesystem::status(file).permissions() & others, std::filesystem::perms::none)
      << "a file others could read is made owner-only";
}

TEST(InstallIdTest, AFileThatHoldsNoIdIsMovedAsideAndANewIdWritten) {
  // One text for each way to hold no id: not JSON, a text of the wrong length, a number in place
  // of a text, and a list in place of a record.
  for (const char* text : {"not json", R"({"installId":"short"})", R"({"installId":12})", "[]"}) {
    test_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "helpdesk-sdk.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(file, std::ios::binary) << text;
    const std::string id = LoadOrCreateInstallId(folder.Path());
    EXPECT_EQ(id.size(), 32u) << text;
    EXPECT_EQ(InstallIdFileText(folder.Path() / "helpdesk-sdk.json.unreadable"), text)
        << "kept aside";
    // The second load returns the same id, so the replacement was written in a form that reads
    // back as valid.
    EXPECT_EQ(LoadOrCreateInstallId(folder.Path()), id) << text;
  }
}

}  // namespace
}  // namespace platform::helpdesk
