/*
 * Writes bundle files in memory, reads them back and follows the contents into loaded bundles and
 * the cache on disk. Read returns contents only if the digest at the end and the asset table hold
 * up, and LoadFromContents then registers a bundle under its lower-case name. Loaded names are
 * shared by the whole process, so a name stays taken until its bundle is unloaded. Asynchronous
 * loads finish during a frame, which the tests run themselves.
 */
#include "platform/engine/asset_bundle_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/graphic.h"
#include "support/bundle_fixture.h"

namespace platform::engine {
namespace {

// The capitals in the name matter: the header keeps them as written, while the loaded bundle is
// called "ui_icons".
BundleFileHeader IconsHeader() {
  BundleFileHeader header;
  header.Name = "UI_Icons";
  header.VersionKey = "1.89.0";
  header.BundleVersion = 7;
  return header;
}

// One asset for each case the reader treats differently: a sprite, a text, a scene and a type
// number it does not know.
std::vector<BundleFileAsset> IconsAssets() {
  // Two by three pixels at four bytes each, 24 bytes in all.
  const std::vector<uint8_t> rgba(2 * 3 * 4, 0x7F);
  // The first three bytes are a UTF-8 byte order mark, which LoadText leaves out of its result.
  const std::string text = "\xEF\xBB\xBFhello";
  return {
      {"assets/ui/icon.png", BundleAssetType::Sprite,
       AssetBundleFile::SpritePayload(2, 3, rgba, 0.25f, 1.0f)},
      {"assets/ui/readme.txt", BundleAssetType::Text,
       std::vector<uint8_t>(text.begin(), text.end())},
      {"assets/scenes/home.scene", BundleAssetType::Scene, {'{', '}'}},
      {"assets/ui/odd.bin", static_cast<BundleAssetType>(42), {1, 2, 3}},
  };
}

class AssetBundleFileTest : public bundles::test::BundleFixture {};

TEST_F(AssetBundleFileTest, AWrittenFileReadsBackWithItsAssets) {
  const auto bytes = AssetBundleFile::Write(IconsHeader(), IconsAssets());
  std::string error;
  auto contents = AssetBundleFile::Read(bytes, &error);
  ASSERT_TRUE(contents) << error;
  EXPECT_EQ(contents->Header, IconsHeader());
  // The unknown type is left out with a warning.
  ASSERT_EQ(contents->Entries.size(), 3u);
  EXPECT_EQ(ConsoleWith("unknown type").size(), 1u);

  // The contents are moved into the bundle and must not be used after this.
  auto bundle = AssetBundle::LoadFromContents(std::move(*contents));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "ui_icons");
  // Scenes are kept out of the asset names and have a list of their own below.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"assets/ui/icon.png", "assets/ui/readme.txt"}));
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"assets/scenes/home.scene"});
  // Asset names are looked up without regard to case.
  EXPECT_EQ(bundle->LoadText("ASSETS/UI/README.TXT"), "hello");
  EXPECT_FALSE(bundle->LoadTexture("assets/ui/icon.png"));
  auto sprite = bundle->LoadSprite("assets/ui/icon.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetRect().height, 3.0f);

  // A second bundle of the name is refused; unloading with objects destroys them.
  EXPECT_FALSE(AssetBundle::LoadFromContents(*AssetBundleFile::Read(bytes, &error)));
  EXPECT_EQ(ConsoleWith("Bundle ui_icons is already loaded").size(), 1u);
  // With true the loaded objects are destroyed along with the bundle; the sprite pointer stays
  // valid, so its state can still be asked for.
  bundle->Unload(true);
  EXPECT_TRUE(sprite->IsDestroyed());
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleFileTest, LoadedBundlesKeepTheirLoadOrderAndANameIsFreedByItsUnload) {
  // Builds a bundle without assets under the given name and returns null if a loaded bundle
  // already has that name. The file has just been written, so the result of Read is used without a
  // check.
  const auto load = [](const std::string& name) {
    auto header = IconsHeader();
    header.Name = name;
    std::string error;
    return AssetBundle::LoadFromContents(
        *AssetBundleFile::Read(AssetBundleFile::Write(header, {}), &error));
  };
  const auto loadedNames = [] {
    std::vector<std::string> names;
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
      names.push_back(bundle->Name());
    return names;
  };
  auto first = load("First");
  auto middle = load("Middle");
  auto last = load("Last");
  ASSERT_TRUE(first && middle && last);
  // Differs from the loaded "Middle" only in case, which makes it the same name.
  EXPECT_FALSE(load("MIDDLE"));
  middle->Unload(false);
  // A repeated unload changes nothing; it must not free the name a second time or touch the other
  // bundles.
  middle->Unload(false);
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"first", "last"}));
  // The name is free again, but the new bundle joins at the end of the order and the old object
  // stays unloaded.
  auto again = load("middle");
  ASSERT_TRUE(again);
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"first", "last", "middle"}));
  EXPECT_FALSE(middle->IsLoaded());
  EXPECT_TRUE(again->IsLoaded());
  AssetBundle::UnloadAllAssetBundles(false);
  EXPECT_TRUE(loadedNames().empty());
  EXPECT_TRUE(load("first"));
}

TEST_F(AssetBundleFileTest, EveryDamageIsRefusedBeforeAByteIsHandedOut) {
  const auto good = AssetBundleFile::Write(IconsHeader(), IconsAssets());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Damage at the very start, near the start, in the middle and in the last byte, which belongs to
  // the digest itself.
  for (std::size_t at : {std::size_t{0}, std::size_t{12}, good.size() / 2, good.size() - 1}) {
    auto flipped = good;
    // Flipping a bit changes the byte whatever its value was, which writing a fixed value would
    // not guarantee.
    flipped[at] ^= 0x01;
    cases.push_back({"one byte flipped", flipped});
  }
  // A SHA-256 digest has 32 bytes, so cutting 40 removes the trailer and eight bytes of what
  // stands before it.
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 40)});
  auto longer = good;
  longer.push_back(0);
  cases.push_back({"a byte after the trailer", longer});
  cases.push_back({"empty", {}});
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AssetBundleFile::Read(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST_F(AssetBundleFileTest, ATableThatPointsOutsideThePayloadIsRefusedEvenWithAGoodDigest) {
  // An asset whose length runs past the payload: build it by hand, then seal it.
  auto bytes = AssetBundleFile::Write(IconsHeader(), {{"a.txt", BundleAssetType::Text, {'x'}}});
  // Takes the digest off so that a fresh one can be put on after the change.
  bytes.resize(bytes.size() - AssetBundleFile::kDigestBytes);
  // The table's last field is the asset's length, 8 bytes before the payload's size and body.
  const std::size_t lengthAt = bytes.size() - 1 - 8 - 8;
  // The payload holds the single byte 'x', so a larger length reaches past it.
  bytes[lengthAt] = 2;
  // Computed over the changed bytes, so the digest matches and only the check of the table is left
  // to refuse the file.
  const auto digest = AssetBundleFile::Sha256(bytes);
  bytes.insert(bytes.end(), digest.begin(), digest.end());
  std::string error;
  EXPECT_FALSE(AssetBundleFile::Read(bytes, &error));
  EXPECT_EQ(error, "asset outside the payload");
}

TEST_F(AssetBundleFileTest, TheCacheKeepsValidNamesOnlyAndRemovesADamagedFile) {
  for (const char* name : {"ui_icons", "A.b-c_9", "x"}) {
    EXPECT_TRUE(BundleCache::IsValidName(name)) << name;
  }
  // The name with a zero byte needs its length of 3 given, or the string would end after "a".
  // Names become folder names, so separators and leading dots have to be refused.
  for (const std::string& name :
       std::vector<std::string>{"", ".", "..", "../x", "a/b", "-a", ".a", "/abs",
                                std::string("a\0b", 3), std::string(129, 'a')}) {
    EXPECT_FALSE(BundleCache::IsValidName(name)) << name;
    // A refused name yields no path and clears nothing, so it can never lead outside the cache
    // folder through these calls.
    EXPECT_FALSE(BundleCache::PathOf(name, Hash128()));
    EXPECT_FALSE(BundleCache::ClearAllCachedVersions(name));
  }

  // The four numbers are written as eight hex digits each: 156021 is 0x26175, giving "00026175",
  // and 7 gives "00000007".
  const Hash128 hash(0, 0, 156021, 7);
  const auto path = *BundleCache::PathOf("UI_Icons", hash);
  EXPECT_EQ(path, dataFolder.Path() / "BundleCache" / "ui_icons" /
                      "00000000000000000002617500000007.bundle");
  // Opening a file for writing does not create its folder, so the folder has to exist first.
  std::filesystem::create_directories(path.parent_path());
  auto bytes = AssetBundleFile::Write(IconsHeader(), IconsAssets());
  bytes[bytes.size() / 2] ^= 0x10;
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the cache looks at it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // True even for the damaged file: this asks whether a file is there and does not read its
  // contents.
  ASSERT_TRUE(BundleCache::IsVersionCached("UI_Icons", hash));
  // Fails on the digest and also deletes the file, so a later download is not blocked by a bad
  // copy.
  EXPECT_FALSE(BundleCache::LoadVerified("UI_Icons", hash, IconsHeader()));
  EXPECT_EQ(ConsoleWith("Bundle UI_Icons is damaged").size(), 1u);
  EXPECT_FALSE(BundleCache::IsVersionCached("UI_Icons", hash));

  // A good file of another version than asked is damaged too.
  auto other = IconsHeader();
  // This file is intact and its digest matches; only the version 8 differs from the 7 that is
  // asked for.
  other.BundleVersion = 8;
  const auto good = AssetBundleFile::Write(other, {});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  EXPECT_FALSE(BundleCache::LoadVerified("UI_Icons", hash, IconsHeader()));
  EXPECT_FALSE(BundleCache::IsVersionCached("UI_Icons", hash));
}

TEST_F(AssetBundleFileTest, AnAsynchronousLoadIsDoneAtTheNextFrame) {
  const auto path = dataFolder / "icons.bundle";
  const auto bytes = AssetBundleFile::Write(IconsHeader(), IconsAssets());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  auto request = AssetBundle::LoadFromFileAsync(path);
  // The result is held back until a frame has run, so callers can rely on the request not being
  // done when they get it.
  EXPECT_FALSE(request->IsDone());
  RunFrame();
  ASSERT_TRUE(request->IsDone());
  ASSERT_TRUE(request->assetBundle());
  EXPECT_EQ(request->assetBundle()->Name(), "ui_icons");
  EXPECT_FALSE(AssetBundle::LoadFromFile(dataFolder / "missing.bundle"));
}

TEST_F(AssetBundleFileTest, AssetsLoadByNameAndTypeAtOnceOrAtTheNextDrain) {
  const std::vector<uint8_t> rgba(2 * 2 * 4, 0x10);
  auto assets = IconsAssets();
  assets.push_back(
      {"assets/ui/back.png", BundleAssetType::Texture, AssetBundleFile::ImagePayload(2, 2, rgba)});
  std::string error;
  auto bundle = AssetBundle::LoadFromContents(
      *AssetBundleFile::Read(AssetBundleFile::Write(IconsHeader(), assets), &error));
  ASSERT_TRUE(bundle) << error;

  struct TypedLoad {
    const char* name;
    std::type_index type;
    bool loads;
  };
  // An asset loads as its own type or as the base type Object, never as the other kind of image.
  // The text asset gives nothing even as Object, the same as a name that does not exist.
  for (const TypedLoad& c : std::vector<TypedLoad>{
           {"assets/ui/icon.png", typeid(Sprite), true},
           {"assets/ui/icon.png", typeid(Object), true},
           {"assets/ui/icon.png", typeid(Texture), false},
           {"assets/ui/back.png", typeid(Texture), true},
           {"assets/ui/back.png", typeid(Object), true},
           {"assets/ui/back.png", typeid(Sprite), false},
           {"assets/ui/readme.txt", typeid(Object), false},
           {"assets/ui/none.png", typeid(Object), false},
       }) {
    const auto asset = bundle->LoadAsset(c.name, c.type);
    EXPECT_EQ(asset != nullptr, c.loads) << c.name << " as " << c.type.name();
    // For a request as Object the result is really a Sprite or Texture, so comparing its type with
    // Object would fail.
    if (asset && c.type != typeid(Object)) {
      // Applied to a reference to a polymorphic class, typeid gives the type of the actual object,
      // not the declared one.
      const Object& loaded = *asset;
      EXPECT_EQ(std::type_index(typeid(loaded)), c.type);
    }
  }

  // Asked for in capitals, but the loaded asset carries the name as stored in the bundle.
  auto request = bundle->LoadAssetAsync("ASSETS/UI/ICON.PNG", typeid(Sprite));
  EXPECT_FALSE(request->IsDone());
  RunFrame();
  ASSERT_TRUE(request->IsDone());
  ASSERT_TRUE(request->asset());
  EXPECT_EQ(request->asset()->Name(), "assets/ui/icon.png");
  bundle->Unload(true);
  // The request still holds its asset after the unload, so the pointer is not null and only the
  // destroyed state tells that it is gone.
  EXPECT_TRUE(request->asset()->IsDestroyed());
}

}  // namespace
}  // namespace platform::engine
