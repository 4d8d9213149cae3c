/*
 * Checks how a text asset is found by path: first among assets held in memory, then as a .txt
 * file, then as a .json file under a set folder. The fixture points that folder into a temporary
 * one and writes the files each test needs.
 */
#include "platform/engine/text_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/resources.h"
#include "support/temp_folder.h"

namespace platform::engine {
namespace {

class TextAssetTest : public ::testing::Test {
 protected:
  TextAssetTest() { TextAsset::SetFolder(folder.Path() / "resources"); }
  // The folder setting and the in-memory assets are shared state, so both are reset or they would
  // carry over into the next test.
  ~TextAssetTest() override {
    TextAsset::SetFolder({});
    Resources::Clear();
  }

  void Write(const std::string& name, const std::string& bytes) {
    const auto path = folder.Path() / "resources" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string TextAt(std::string_view path) {
    auto asset = TextAsset::Load(path);
    // The marker keeps a missing asset apart from one whose text is empty.
    return asset ? asset->Text() : "<none>";
  }

  test_support::TempFolder folder;
};

TEST_F(TextAssetTest, APathFindsItsTxtFileThenItsJsonFile) {
  Write("Strings/en.txt", "a=b");
  Write("Config/TextResourcesConfig.json", "{}");
  Write("Both/x.txt", "text");
  Write("Both/x.json", "json");
  EXPECT_EQ(TextAt("Strings/en"), "a=b");
  EXPECT_EQ(TextAt("Config/TextResourcesConfig"), "{}");
  EXPECT_EQ(TextAt("Both/x"), "text");
  EXPECT_EQ(TextAt("Strings/de"), "<none>");
  EXPECT_EQ(TextAt("Strings"), "<none>");  // a folder is no asset
}

TEST_F(TextAssetTest, AnAssetInMemoryWinsAndWorksWithoutAFolder) {
  Write("Strings/en.txt", "from disk");
  Resources::Add("Strings/en", std::make_shared<TextAsset>("in memory"));
  EXPECT_EQ(TextAt("Strings/en"), "in memory");
  TextAsset::SetFolder({});
  // With both sources gone the result is none, although the file is still on disk.
  Resources::Clear();
  EXPECT_EQ(TextAt("Strings/en"), "<none>");
}

TEST_F(TextAssetTest, FilesAreReadAsUtf8WithoutTheByteOrderMark) {
  Write("bom.txt", "\xEF\xBB\xBFkey=value");
  // The literal is split because a hex escape takes every hex digit that follows, and b is one.
  // The byte FF cannot occur in UTF-8 and is read as U+FFFD, the bytes EF BF BD.
  Write("bad.txt",
        "a\xFF"
        "b");
  EXPECT_EQ(TextAt("bom"), "key=value");
  EXPECT_EQ(TextAt("bad"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST_F(TextAssetTest, PathsLeavingTheFolderAreRefused) {
  Write("inside.txt", "in");
  std::ofstream(folder.Path() / "outside.txt") << "out";
  std::filesystem::create_symlink(folder.Path() / "outside.txt",
                                  folder.Path() / "resources" / "link.txt");
  // The explicit length of 8 keeps the zero byte and the x after it; without it the string would
  // end at "inside", a path that loads.
  const std::vector<std::string> refused = {
      "../outside", "/etc/passwd", "a\\b", "a//inside",
      "./inside",   "x/../inside", "",     std::string("inside\0x", 8),
      "inside/"};
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(TextAsset::IsValidPath(path));
    EXPECT_EQ(TextAsset::Load(path), nullptr);
  }
  EXPECT_EQ(TextAt("inside"), "in");
  // The path itself is well formed, so the refusal depends on where the link leads.
  EXPECT_EQ(TextAt("link"), "<none>");  // a link out of the folder
}

}  // namespace
}  // namespace platform::engine
