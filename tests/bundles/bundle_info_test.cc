/*
 * Pins how a BundleInfo answers for one built bundle: its cache key, whether a path without
 * extension is listed, and which listed path such a URL stands for. The tests share one sample
 * builder and only read from its result, so they need no order among themselves.
 */
#include "bundles/bundle_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bundles {
namespace {

BundleInfo IconsInfo() {
  BundleClientVersionInfo build;
  build.BundleVersion = 7;
  build.Assets = {"icons/sword.png", "icons/swords/big.png", "icons/.hidden", "readme",
                  "icons/shield.v2.png"};
  build.BundlePath = "assets/bundles/ui_icons";
  return BundleInfo(build, "ui_icons", 2, AppVersion{1, 4, 0}, true, false, DownloadPriority::High,
                    4096);
}

TEST(BundleInfoTest, TheCacheKeyIsTheChosenVersionsHashAndTheBundleVersion) {
  const auto info = IconsInfo();
  // The four 32-bit words print as eight hex digits each: 156021 is 00026175 and bundle version 7
  // is 00000007.
  EXPECT_EQ(info.GetHash128().ToString(), "00000000000000000002617500000007");
  EXPECT_EQ(info.GetHash128(), platform::engine::Hash128(0, 0, 156021, 7));
  EXPECT_EQ(info.ClientVersion(), (AppVersion{1, 4, 0}));
  EXPECT_EQ(info.Size(), 4096);
}

TEST(BundleInfoTest, AssetsLoseOnlyTheirLastExtension) {
  const auto info = IconsInfo();
  struct Case {
    const char* path;
    bool listed;
  };
  // The cut is at the last dot, so "icons/.hidden" is listed as "icons/". A path that still
  // carries its extension is not found.
  for (const Case& c :
       {Case{"icons/sword", true}, Case{"icons/swords/big", true}, Case{"icons/", true},
        Case{"readme", true}, Case{"icons/shield.v2", true}, Case{"icons/shield", false},
        Case{"icons/swor", false}, Case{"icons/sword.png", false}, Case{"icons/swords", false},
        Case{"", false}}) {
    EXPECT_EQ(info.HasAssetNoExtension(c.path), c.listed) << c.path;
  }
  EXPECT_EQ(BundleInfo::WithoutExtension("icons/shield.v2.png"), "icons/shield.v2");
  // This dot belongs to the folder, so the last part has no extension to lose.
  EXPECT_EQ(BundleInfo::WithoutExtension("a.b/c"), "a.b/c");
}

TEST(BundleInfoTest, AnUrlWithoutExtensionFindsTheListedPathAtTheSameDepth) {
  const auto info = IconsInfo();
  // "icons/swords/big.png" begins with "icons/sword" too, so matching the prefix alone would not
  // be enough.
  EXPECT_EQ(BundleInfo::FindUrlWithExtension("icons/sword", info), "icons/sword.png");
  EXPECT_EQ(BundleInfo::FindUrlWithExtension("icons/swords/big", info), "icons/swords/big.png");
  EXPECT_EQ(BundleInfo::FindUrlWithExtension("icons/axe", info), std::nullopt);
  EXPECT_EQ(BundleInfo::FindUrlWithExtension("icons", info), std::nullopt);  // another depth
}

}  // namespace
}  // namespace bundles
