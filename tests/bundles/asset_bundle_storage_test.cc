/*
 * Tests the storage that turns bundle manifests into a table of bundle infos and tells which
 * bundles are required, local, loaded, cached or still to download. Initialize with the client
 * version comes first, since the build of each manifest entry is chosen against it; then a local
 * or remote manifest is processed and infos are looked up by name. Given the previous manifest as
 * well, the remote processing also removes obsolete bundles from the cache on disk. Tests of such
 * a change process the new manifest in a second storage and then look at the cache folders filled
 * from the first.
 */
#include "bundles/asset_bundle_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/executor.h"
#include "json/json_main.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/scoped_service.h"

namespace bundles {
namespace {

using test::BundleBuild;
using test::MakeBundleEntry;
using test::MakeManifest;

class AssetBundleStorageTest : public test::BundleFixture {
 protected:
  // Tests that need another client version call Initialize again with their own.
  AssetBundleStorageTest() { storage.Initialize(AppVersion::Parse("1.89.0")); }

  std::shared_ptr<const BundleUrlBuilderWrapper> Cdn() const {
    // Nothing is fetched from this address here; the storage only builds URLs from it and takes
    // its presence as the sign that a remote source exists.
    return std::make_shared<BundleUrlBuilderWrapper>("http://127.0.0.1:1/cdn",
                                                     TextureCompressionType::ETC2);
  }

  static std::vector<std::string> NamesOf(const std::vector<BundleInfoPtr>& infos) {
    std::vector<std::string> names;
    for (const auto& info : infos) names.push_back(info->Name());
    return names;
  }

  AssetBundleStorage storage;
};

TEST_F(AssetBundleStorageTest, TheBuildChosenIsTheGreatestVersionNotAboveTheClient) {
  // Version parts compare as numbers, not as text. For client 1.9.3, ui_icons has 1.2.0 and 1.4.0
  // below it and 2.0.0 above, so 1.4.0 with bundle version 7 is chosen, although 2.0.0 has the
  // higher bundle version.
  storage.Initialize(AppVersion::Parse("1.9.3"));
  auto manifest = MakeManifest({
      MakeBundleEntry("ui_icons", {{"1.2.0", 3}, {"1.4.0", 7}, {"2.0.0", 9}}),
      MakeBundleEntry("future", {{"2.0.0", 1}}),
  });
  storage.ProcessRemoteManifest(manifest, Cdn());

  const auto info = storage.FindBundleInfo("ui_icons");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ClientVersion().ToString(), "1.4.0");
  EXPECT_EQ(info->ClientVersionInfo().BundleVersion, 7);
  // The chosen client version appears twice in the path, as a folder and in the file name, and the
  // bundle version is a folder of its own. A rebuilt bundle therefore gets a new URL even when its
  // client version stays the same.
  EXPECT_EQ(storage.RemoteUrlBuilder()->Build(*info),
            "http://127.0.0.1:1/cdn/ui_icons/1.4.0/7/Linux-ETC2/ui_icons_1.4.0.bundle");
  EXPECT_EQ(info->GetHash128().ToString(), "00000000000000000002617500000007");
  // Every key above the client: no info, never downloaded.
  EXPECT_FALSE(storage.FindBundleInfo("future"));
  EXPECT_EQ(NamesOf(storage.GetBundleInfosForDownload()), std::vector<std::string>{"ui_icons"});
}

TEST_F(AssetBundleStorageTest, AKeyThatIsNoVersionFailsTheProcessingAndKeepsWhatCameBefore) {
  auto manifest = MakeManifest({
      MakeBundleEntry("first", {{"1.0.0", 1}}),
      MakeBundleEntry("broken", {{"one.two", 1}}),
      MakeBundleEntry("after", {{"1.0.0", 1}}),
  });
  // Entries are taken in manifest order and nothing is rolled back: "first" was stored before the
  // bad key threw, and "after" was never reached.
  EXPECT_THROW(storage.ProcessRemoteManifest(manifest, Cdn()), base::ArgumentException);
  EXPECT_TRUE(storage.FindBundleInfo("first"));
  EXPECT_FALSE(storage.FindBundleInfo("after"));
}

TEST_F(AssetBundleStorageTest, ARemoteBuildReplacesABuiltInOneOnlyWhenItIsNewer) {
  // The last two arguments of an entry are the required flag and the local flag. All three bundles
  // start as built in and not required.
  auto local = MakeManifest({
      MakeBundleEntry("rebuilt", {{"1.89.0", 2}}, false, true),
      MakeBundleEntry("older_key", {{"1.89.0", 2}}, false, true),
      MakeBundleEntry("same", {{"1.89.0", 2}}, false, true),
  });
  storage.ProcessLocalManifest(local);
  auto remote = MakeManifest({
      MakeBundleEntry("rebuilt", {{"1.89.0", 3}}, false, true),
      MakeBundleEntry("older_key", {{"1.80.0", 9}}, false, true),
      MakeBundleEntry("same", {{"1.89.0", 2}}, false, true),
  });
  storage.ProcessRemoteManifest(remote, Cdn());

  const auto rebuilt = storage.FindBundleInfo("rebuilt");
  // Bundle version 3 beats the built-in 2 under the same client version, so the remote build wins.
  // The remote entry itself said not required and local; replacing a built-in bundle turns both
  // flags round.
  EXPECT_EQ(rebuilt->ClientVersionInfo().BundleVersion, 3);
  EXPECT_TRUE(rebuilt->IsRequired());
  EXPECT_FALSE(rebuilt->IsLocal());
  // The manifest record itself carries the change, so the stored text has it.
  const auto stored = json::ToJsonStr(remote);
  // In this text "r":1 and "l":0 are the changed flags. ProcessRemoteManifest wrote them into the
  // caller's manifest, so serializing before the call would give the old values.
  EXPECT_NE(stored.find(R"("n":"rebuilt","t":0,"i":{"1.89.0":{"v":3,"a":[],"d":[],)"
                        R"("b":"assets/bundles/rebuilt","h":""}},"r":1,"l":0)"),
            std::string::npos)
      << stored;
  // A lower chosen version keeps the known info even with a higher bundle version; so does an
  // equal bundle version.
  EXPECT_EQ(storage.FindBundleInfo("older_key")->ClientVersion().ToString(), "1.89.0");
  EXPECT_TRUE(storage.FindBundleInfo("same")->IsLocal());
  // An entry that replaces nothing is left as it came, so its required flag stays false in the
  // manifest too.
  EXPECT_FALSE(remote.BundlesByName[std::string("same")].IsRequired);
}

TEST_F(AssetBundleStorageTest, ARebuiltBundleInMemoryLeavesMemoryKeepingItsObjects) {
  auto local =
      MakeManifest({MakeBundleEntry("ui_common", {{"1.89.0", 1, {"atlas.txt"}}}, true, true)});
  storage.ProcessLocalManifest(local);
  const auto info = storage.FindBundleInfo("ui_common");
  std::string error;
  auto bundle = platform::engine::AssetBundle::LoadFromContents(
      *platform::engine::AssetBundleFile::Read(test::BundleFileFor(*info), &error));
  // Registering ties the loaded bundle to its info; this is what makes HasInMemory true and lets
  // the storage unload it later.
  storage.RegisterLoadedBundle(*info, bundle);
  ASSERT_TRUE(storage.HasInMemory(*info));

  auto remote = MakeManifest({MakeBundleEntry("ui_common", {{"1.89.0", 2}})});
  storage.ProcessRemoteManifest(remote, Cdn());
  // The lookup now gives the info of bundle version 2, and the loaded version 1 must not pass for
  // it. The storage both forgets the old bundle and unloads it, so the engine's own list of loaded
  // bundles is empty as well.
  EXPECT_FALSE(storage.HasInMemory(*storage.FindBundleInfo("ui_common")));
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_TRUE(platform::engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleStorageTest, SequencesOrderByPriorityThenTableOrder) {
  auto manifest = MakeManifest({
      MakeBundleEntry("a", {{"1.89.0", 1}}, true, false, DownloadPriority::Regular),
      MakeBundleEntry("b", {{"1.89.0", 1}}, true, true, DownloadPriority::High),
      MakeBundleEntry("c", {{"1.89.0", 1}}, true, false, DownloadPriority::Regular),
      MakeBundleEntry("d", {{"1.89.0", 1}}, false, true, DownloadPriority::Low),
      MakeBundleEntry("e", {{"1.89.0", 1}}, false, true, DownloadPriority::High),
  });
  // Local or remote is decided by the flag of each entry, not by the method that processed the
  // manifest: "a" and "c" come in through ProcessLocalManifest and still count as remote.
  storage.ProcessLocalManifest(manifest);
  EXPECT_EQ(NamesOf(storage.GetRequiredBundleInfos()), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(NamesOf(storage.GetRemoteBundleInfos()), (std::vector<std::string>{"a", "c"}));
  // "b" and "e" are both High and keep their table order; "d" stands before "e" in the manifest
  // but is Low, so it comes last.
  EXPECT_EQ(NamesOf(storage.GetLocalBundleInfos()), (std::vector<std::string>{"b", "e", "d"}));
}

TEST_F(AssetBundleStorageTest, DownloadedMeansInMemoryLocalOrCachedOnceARemoteBuilderExists) {
  auto manifest = MakeManifest({
      MakeBundleEntry("cached", {{"1.89.0", 4}}),
      MakeBundleEntry("other", {{"1.89.0", 4}}),
      MakeBundleEntry("../x", {{"1.89.0", 4}}),
  });
  storage.ProcessLocalManifest(manifest);
  const auto cached = storage.FindBundleInfo("cached");
  // The file is put in the cache before the first check, so the only thing that changes between
  // the two HasDownloaded calls on this info is the remote builder.
  test::PutInBundleCache(*cached, test::BundleFileFor(*cached));
  // Before any remote manifest there is no remote builder: not downloaded.
  EXPECT_FALSE(storage.HasDownloaded(*cached));

  // The same manifest again has equal bundle versions, so the known infos stay and the call mainly
  // supplies the remote builder.
  storage.ProcessRemoteManifest(manifest, Cdn());
  EXPECT_TRUE(storage.HasDownloaded(*cached));
  EXPECT_FALSE(storage.HasDownloaded(*storage.FindBundleInfo("other")));
  // A hostile name stays in the table but is never found in the cache.
  ASSERT_TRUE(storage.FindBundleInfo("../x"));
  EXPECT_FALSE(storage.HasDownloaded(*storage.FindBundleInfo("../x")));
  // The list for download is what HasDownloaded denies, in table order: "cached" drops out and the
  // other two remain, the odd name included.
  EXPECT_EQ(NamesOf(storage.GetBundleInfosForDownload()),
            (std::vector<std::string>{"other", "../x"}));
}

TEST_F(AssetBundleStorageTest, ANewManifestClearsTheCacheOfObsoleteBundlesOnly) {
  auto old = MakeManifest({
      MakeBundleEntry("Old_Bundle", {{"1.89.0", 1}}),
      MakeBundleEntry("raised", {{"1.89.0", 1}}),
      MakeBundleEntry("key_raised", {{"1.80.0", 5}}),
      MakeBundleEntry("kept", {{"1.89.0", 1}}),
      MakeBundleEntry("future_only", {{"1.89.0", 1}}),
  });
  // This overload takes no previous manifest, so it fills the table without judging anything in
  // the cache.
  storage.ProcessRemoteManifest(old, Cdn());
  for (const auto& name : {"Old_Bundle", "raised", "key_raised", "kept", "future_only"}) {
    const auto info = storage.FindBundleInfo(name);
    // Each old build gets a cache folder, so that every verdict below can be read from whether its
    // folder is still there.
    test::PutInBundleCache(*info, test::BundleFileFor(*info));
  }
  auto fresh = MakeManifest({
      MakeBundleEntry("raised", {{"1.89.0", 2}}),
      MakeBundleEntry("key_raised", {{"1.80.0", 5}, {"1.89.0", 1}}),
      MakeBundleEntry("kept", {{"1.89.0", 1}}),
      MakeBundleEntry("future_only", {{"2.0.0", 1}}),
  });
  AssetBundleStorage next;
  next.Initialize(AppVersion::Parse("1.89.0"));
  // Old_Bundle has no new entry and "raised" goes from bundle version 1 to 2. For key_raised the
  // choice moves from 1.80.0 to 1.89.0, which makes it obsolete even though its bundle version
  // falls from 5 to 1.
  next.ProcessRemoteManifest(&old, fresh, Cdn());

  const auto cache = platform::engine::BundleCache::Folder();
  // Cache folders carry the bundle's name in lower case, while the message below keeps the
  // spelling of the manifest.
  EXPECT_FALSE(std::filesystem::exists(cache / "old_bundle"));
  EXPECT_FALSE(std::filesystem::exists(cache / "raised"));
  EXPECT_FALSE(std::filesystem::exists(cache / "key_raised"));
  EXPECT_TRUE(std::filesystem::exists(cache / "kept"));
  // Without a version for the client in the new entry, nothing is obsolete.
  EXPECT_TRUE(std::filesystem::exists(cache / "future_only"));
  // Only a bundle missing from the new manifest is announced; "raised" and "key_raised" lose their
  // folders without a message.
  EXPECT_EQ(ConsoleWith("is obsolete"),
            std::vector<std::string>{
                "[Asset Bundles] Old_Bundle is obsolete, it will be removed from device."});
}

// One old entry against the new manifest's entries of its name.
struct ObsoleteCase {
  const char* what;
  std::vector<BundleBuild> old;
  // Each inner list is one manifest entry, so two lists mean two entries that carry the same name.
  std::vector<std::vector<BundleBuild>> fresh;  // entries named "b", in map order
  bool obsolete;
  // Value given to AppVersion::AllowTwoParts; only the case with the two-part key "1.89" sets it.
  bool twoParts = false;
};

TEST_F(AssetBundleStorageTest, ObsoleteVerdictsAreTheSameWithAndWithoutTheRemoteRulesChoices) {
  // A verdict of obsolete needs a chosen build on both sides and a newer one on the new side.
  // Going from 3 to 4 is obsolete; from 3 to 2 is not, and neither is a change under 2.0.0, which
  // lies above client 1.89.0. The order of the keys has no influence. In the last case the builds
  // compared are 2 and 3, hence obsolete; those under "1.89" are 1 and 1 and would keep the
  // folder.
  const std::vector<ObsoleteCase> cases = {
      {"same keys, same build",
       {{"1.80.0", 1}, {"1.89.0", 3}},
       {{{"1.80.0", 1}, {"1.89.0", 3}}},
       false},
      {"same keys, raised", {{"1.80.0", 1}, {"1.89.0", 3}}, {{{"1.80.0", 1}, {"1.89.0", 4}}}, true},
      {"same keys, lowered", {{"1.89.0", 3}}, {{{"1.89.0", 2}}}, false},
      {"same keys, none for the client", {{"2.0.0", 1}}, {{{"2.0.0", 2}}}, false},
      {"keys reordered, same build",
       {{"1.80.0", 1}, {"1.89.0", 3}},
       {{{"1.89.0", 3}, {"1.80.0", 1}}},
       false},
      {"a greater version chosen", {{"1.80.0", 5}}, {{{"1.80.0", 5}, {"1.89.0", 1}}}, true},
      {"none for the client in the new entry", {{"1.89.0", 1}}, {{{"2.0.0", 9}}}, false},
      {"the first entry of the name counts",
       {{"1.89.0", 1}},
       {{{"1.89.0", 1}}, {{"1.89.0", 2}}},
       false},
      // "1.89" and "1.89.0" are one version, chosen at "1.89"; its build is the one under the
      // text "1.89.0", not the chosen key's.
      {"two keys of one version",
       {{"1.89", 1}, {"1.89.0", 2}},
       {{{"1.89", 1}, {"1.89.0", 3}}},
       true,
       true},
  };
  for (const ObsoleteCase& c : cases) {
    // The verdict may reuse the builds that the remote rule has just chosen or has to choose them
    // itself; both ways must agree for each case.
    for (const bool withRule : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (withRule ? ", after the remote rule" : ", alone"));
      // A static setting, so each pass assigns it instead of inheriting the value of the case
      // before.
      AppVersion::AllowTwoParts = c.twoParts;
      BundleManifest old;
      old.BundlesByName.Set("b", MakeBundleEntry("b", c.old));
      BundleManifest fresh;
      for (std::size_t i = 0; i < c.fresh.size(); ++i) {
        // The map keys b0, b1 and so on differ while the entries inside are all named "b". This
        // makes a duplicate name possible and fixes which one comes first.
        fresh.BundlesByName.Set("b" + std::to_string(i), MakeBundleEntry("b", c.fresh[i]));
      }
      const auto folder = platform::engine::BundleCache::Folder() / "b";
      std::filesystem::create_directories(folder);
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before the cleanup runs. Its content does not matter, because the verdict rests on the
      // manifests and the folder's name.
      std::ofstream(folder / "0.bundle") << "x";

      AssetBundleStorage next;
      next.Initialize(AppVersion::Parse("1.89.0"));
      if (withRule) {
        next.ProcessRemoteManifest(&old, fresh, Cdn());
      } else {
        next.CleanupObsoleteBundles(&old, fresh);
      }
      EXPECT_EQ(!std::filesystem::exists(folder), c.obsolete);
      // A kept folder would otherwise still be there in the next pass; for a removed one this does
      // nothing.
      std::filesystem::remove_all(folder);
    }
  }
}

TEST_F(AssetBundleStorageTest, BundlesSharingTheirManifestsBuildsAreThoseOfCopiesAndKeepItAlive) {
  // Two equal but separate manifests are needed: one is passed as a plain object and its builds
  // are copied, the other is passed as a shared pointer and its builds are used in place.
  const auto manifestOf = [] {
    return MakeManifest({
        MakeBundleEntry("ui_common", {{"1.80.0", 1, {"ui/old.png"}},
                                      {"1.89.0", 4, {"ui/atlas.png"}, {"shared"}}}),
        MakeBundleEntry("shared", {{"1.89.0", 2, {"fx/glow.mat", "fx/noise"}}}),
        MakeBundleEntry("future", {{"2.0.0", 1}}),
    });
  };
  auto copiedManifest = manifestOf();
  storage.ProcessRemoteManifest(nullptr, copiedManifest, Cdn());
  AssetBundleStorage sharing;
  sharing.Initialize(AppVersion::Parse("1.89.0"));
  auto manifest = std::make_shared<BundleManifest>(manifestOf());
  // The weak pointer watches the manifest without owning it, so it expires exactly when the last
  // owner lets go.
  const std::weak_ptr<BundleManifest> held = manifest;
  sharing.ProcessRemoteManifest(nullptr, manifest, Cdn());
  // The address is taken while the test still owns the manifest; after the reset there is no way
  // to reach the entry except through the infos.
  const BundleClientVersionInfo* chosen =
      &manifest->BundlesByName["ui_common"].InfoByClientVersion["1.89.0"];
  manifest.reset();
  ASSERT_FALSE(held.expired()) << "held by the bundles";

  EXPECT_EQ(NamesOf(sharing.GetRemoteBundleInfos()), NamesOf(storage.GetRemoteBundleInfos()));
  for (const char* name : {"ui_common", "shared"}) {
    SCOPED_TRACE(name);
    const auto copy = storage.FindBundleInfo(name);
    const auto info = sharing.FindBundleInfo(name);
    ASSERT_TRUE(copy && info);
    EXPECT_EQ(info->ClientVersionInfo(), copy->ClientVersionInfo());
    EXPECT_EQ(info->GetHash128(), copy->GetHash128());
  }
  // Equal values would also hold for a copy, so the addresses are compared.
  EXPECT_EQ(&sharing.FindBundleInfo("ui_common")->ClientVersionInfo(), chosen) << "not a copy";
  // Unloading drops the infos and with them the last owners of the manifest. The infos looked up
  // in the loop above have gone out of scope; one still held here would keep the manifest alive.
  sharing.Unload(true);
  EXPECT_TRUE(held.expired());
}

TEST_F(AssetBundleStorageTest, DependenciesAreCollectedDepthFirstAndCyclesEnd) {
  auto manifest = MakeManifest({
      MakeBundleEntry("A", {{"1.89.0", 1, {}, {"B", "missing", "C"}}}),
      MakeBundleEntry("B", {{"1.89.0", 1, {}, {"A", "D"}}}),
      MakeBundleEntry("C", {{"1.89.0", 1, {}, {"D"}}}),
      MakeBundleEntry("D", {{"1.89.0", 1}}),
  });
  storage.ProcessLocalManifest(manifest);
  std::vector<BundleInfoPtr> set;
  // The starting bundle is not put in the set beforehand, so a cycle can add it: A is in the
  // result because B depends on it. A bundle already in the set is not walked again, which ends
  // the cycle.
  storage.CollectDependencies(*storage.FindBundleInfo("A"), set);
  // B's walk reaches A, whose own walk takes C before B's next dependency D.
  EXPECT_EQ(NamesOf(set), (std::vector<std::string>{"B", "A", "C", "D"}));
  // The warning comes twice because A's dependencies are walked twice, once from the start and
  // once when B leads back to A.
  EXPECT_EQ(ConsoleWith("Dependency"),
            std::vector<std::string>(2, "[Asset Bundles] Dependency missing for A not found"));
}

TEST_F(AssetBundleStorageTest, ALongDependencyChainDoesNotRecurse) {
  std::vector<BundleEntry> entries;
  // Long enough that a walk using one stack frame per link would risk overflowing the stack.
  constexpr int kChain = 50000;
  for (int i = 0; i < kChain; ++i) {
    BundleBuild build{"1.89.0", 1, {}, {}};
    // The last bundle gets no dependency, so the chain ends without a missing name.
    if (i + 1 < kChain) build.dependencies.push_back("b" + std::to_string(i + 1));
    entries.push_back(MakeBundleEntry("b" + std::to_string(i), {build}));
  }
  auto manifest = MakeManifest(std::move(entries));
  storage.ProcessLocalManifest(manifest);
  std::vector<BundleInfoPtr> set;
  storage.CollectDependencies(*storage.FindBundleInfo("b0"), set);
  // Without a cycle the start b0 is not part of its own set, which leaves 49999 of the 50000
  // bundles.
  ASSERT_EQ(set.size(), static_cast<size_t>(kChain - 1));
  EXPECT_EQ(set.back()->Name(), "b49999");
}

TEST_F(AssetBundleStorageTest, AssetUrlsAreFoundWithOrWithoutTheirExtension) {
  auto manifest = MakeManifest({
      MakeBundleEntry("one", {{"1.89.0", 1, {"ui/atlas.png", "ui/icon.v2.png"}}}),
      MakeBundleEntry("two", {{"1.89.0", 1, {"ui/atlas.txt"}}}),
  });
  storage.ProcessLocalManifest(manifest);
  struct Case {
    const char* url;
    // Null when no bundle may be found.
    const char* bundle;
  };
  // "ui/atlas" fits an asset in both bundles, and the one earlier in the manifest wins; with its
  // extension, "ui/atlas.txt" leads to "two". A last part that already contains a dot is not
  // completed: "ui/icon.v2" finds nothing although "ui/icon.v2.png" exists.
  for (const Case& c :
       {Case{"ui/atlas.txt", "two"}, Case{"ui/atlas", "one"}, Case{"ui/icon.v2", nullptr},
        Case{"ui/icon.v2.png", "one"}, Case{"ui/missing", nullptr}, Case{"ui.d/atlas", nullptr}}) {
    const auto info = storage.FindBundleInfoByAssetUrl(c.url);
    if (c.bundle) {
      ASSERT_TRUE(info) << c.url;
      EXPECT_EQ(info->Name(), c.bundle) << c.url;
    } else {
      EXPECT_FALSE(info) << c.url;
    }
  }
}

TEST_F(AssetBundleStorageTest, UnloadingReportsWhatIsNotLoadedAndEmptiesTheTables) {
  auto manifest = MakeManifest({MakeBundleEntry("ui_common", {{"1.89.0", 1}})});
  storage.ProcessLocalManifest(manifest);
  const auto info = storage.FindBundleInfo("ui_common");
  // EXPECT_THROW would check the type only; the catch also compares the message.
  try {
    storage.GetAssetBundle(*info);
    ADD_FAILURE() << "no failure";
  } catch (const base::Exception& e) {
    EXPECT_STREQ(e.what(), "Asset Bundle ui_common was not yet loaded");
  }
  test_support::LogCapture logs;
  // Unlike GetAssetBundle, unloading a bundle that is not loaded only warns, and its info stays in
  // the table.
  storage.Unload("ui_common");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "You are trying to unload ui_common bunlde which is not loaded."));

  std::string error;
  auto bundle = platform::engine::AssetBundle::LoadFromContents(
      *platform::engine::AssetBundleFile::Read(test::BundleFileFor(*info), &error));
  storage.RegisterLoadedBundle(*info, bundle);
  EXPECT_EQ(storage.GetAssetBundle(*info), bundle);
  // This form empties everything: the engine bundle is unloaded, and the infos and the list of
  // loaded bundles are cleared, so the name is unknown afterwards.
  storage.Unload(true);
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_FALSE(storage.FindBundleInfo("ui_common"));
  EXPECT_TRUE(storage.LoadedBundles().empty());
}

// The trash of the cache: its entries, sorted.
std::vector<std::string> StorageTrashEntries() {
  std::vector<std::string> names;
  // With an error code the iterator does not throw: a trash folder that does not exist gives an
  // empty list.
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(platform::engine::BundleCache::TrashFolder(), error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(AssetBundleStorageTest, AnObsoleteBundleIsFoundNoMoreAtOnceAndRemovedOnTheExecutor) {
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  // From here on posted work waits in the queue until RunUntilIdle, which lets the test look at
  // the state between the manifest change and the removal.
  core::test::ScopedService<base::IExecutor> executorSlot{executor};
  auto old = MakeManifest({
      MakeBundleEntry("Raised", {{"1.89.0", 1}}),
      MakeBundleEntry("kept", {{"1.89.0", 1}}),
      MakeBundleEntry("dropped", {{"1.89.0", 1}}),
  });
  storage.ProcessRemoteManifest(old, Cdn());
  const auto raised = storage.FindBundleInfo("Raised");
  const auto kept = storage.FindBundleInfo("kept");
  const auto dropped = storage.FindBundleInfo("dropped");
  test::PutInBundleCache(*raised, test::BundleFileFor(*raised));
  test::PutInBundleCache(*kept, test::BundleFileFor(*kept));
  test::PutInBundleCache(*dropped, test::BundleFileFor(*dropped));
  const auto droppedFolder = platform::engine::BundleCache::Folder() / "dropped";
  // LoadVerified compares a cached file with an expected header, so this one describes the old
  // build exactly; a null result then cannot come from a mismatch in the header.
  platform::engine::BundleFileHeader header;
  header.Name = "Raised";
  header.VersionKey = "1.89.0";
  header.BundleVersion = 1;

  auto fresh = MakeManifest({
      MakeBundleEntry("Raised", {{"1.89.0", 2}}),
      MakeBundleEntry("kept", {{"1.89.0", 1}}),
  });
  AssetBundleStorage next;
  next.Initialize(AppVersion::Parse("1.89.0"));
  next.ProcessRemoteManifest(&old, fresh, Cdn());

  // Before the removal has run, nothing of the old build is found under its name.
  EXPECT_FALSE(
      platform::engine::BundleCache::IsVersionCached(raised->Name(), raised->GetHash128()));
  EXPECT_EQ(
      platform::engine::BundleCache::LoadVerified(raised->Name(), raised->GetHash128(), header),
      nullptr);
  EXPECT_TRUE(ConsoleWith("is damaged").empty()) << "a folder moved aside is no damage";
  // Asking for "Raised" moved its obsolete folder into the trash. Nobody asked for "dropped", so
  // its folder is still in place, and a single queued task covers both.
  EXPECT_EQ(StorageTrashEntries().size(), 1u) << "only the folder an operation asked for";
  EXPECT_TRUE(platform::engine::BundleCache::HasTrash());
  EXPECT_TRUE(std::filesystem::exists(droppedFolder)) << "left for the executor";
  EXPECT_EQ(executor->Pending(), 1u);
  // A new build downloaded meanwhile goes into a new folder of the name.
  test::PutInBundleCache(*next.FindBundleInfo("Raised"), {1, 2, 3});

  executor->RunUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(droppedFolder));
  EXPECT_TRUE(StorageTrashEntries().empty());
  EXPECT_FALSE(platform::engine::BundleCache::HasTrash());
  // The queued removal must take the old folder from the trash and not whatever now lies under the
  // name, or it would delete the new download.
  EXPECT_TRUE(platform::engine::BundleCache::IsVersionCached(
      "Raised", next.FindBundleInfo("Raised")->GetHash128()));
  EXPECT_TRUE(platform::engine::BundleCache::IsVersionCached(kept->Name(), kept->GetHash128()));
}

TEST_F(AssetBundleStorageTest, WhatACrashLeftInTheTrashIsRemovedFromTheStart) {
  for (const bool withExecutor : {true, false}) {
    SCOPED_TRACE(withExecutor ? "on the executor" : "without an executor, at once");
    const auto left = platform::engine::BundleCache::TrashFolder() / "old_bundle.17-3";
    // A nested folder with a file of its own shows that the removal goes through the whole tree.
    std::filesystem::create_directories(left / "inner");
    std::ofstream(left / "0123.bundle") << "x";
    std::ofstream(left / "inner" / "4567.bundle") << "y";
    const auto executor = std::make_shared<core::test::QueuedExecutor>();
    std::optional<core::test::ScopedService<base::IExecutor>> executorSlot;
    // The slot lives until the end of the pass, so the second pass runs without this executor.
    if (withExecutor) executorSlot.emplace(executor);

    AssetBundleStorage started;
    // Initialize alone starts the removal; no manifest is needed.
    started.Initialize(AppVersion::Parse("1.89.0"));
    if (withExecutor) {
      EXPECT_EQ(StorageTrashEntries().size(), 1u) << "removed on the executor, not at the call";
      EXPECT_EQ(executor->RunUntilIdle(), 1u);
    }
    EXPECT_TRUE(StorageTrashEntries().empty());
    // The entries are removed but the trash folder itself stays, ready for the next folder moved
    // aside.
    EXPECT_TRUE(std::filesystem::is_directory(platform::engine::BundleCache::TrashFolder()));
  }
  // An empty trash posts nothing.
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  core::test::ScopedService<base::IExecutor> executorSlot{executor};
  AssetBundleStorage again;
  again.Initialize(AppVersion::Parse("1.89.0"));
  EXPECT_EQ(executor->Pending(), 0u);
}

}  // namespace
}  // namespace bundles
