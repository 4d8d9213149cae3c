// The built headless client against the tests' servers in this process (127.0.0.1 only): its
// loading road's lines, dialog lines and exit code, with a temporary data folder and a bounded
// run time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/cdn.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/files.h"
#include "bundles/bundle_manifest.h"
#include "game/models/network/signature_seed_provider.h"
#include "json/json_main.h"
#include "platform/engine/asset_bundle_file.h"
#include "support/file_tree_watch.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/loopback_server.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace apps {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using LoadingClientRun = test_support::ProcessRun;

// The built client with `args`, bounded in time.
LoadingClientRun RunLoadingClient(const std::vector<std::string>& args) {
  std::vector<std::string> command{HEADLESS_CLIENT_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return test_support::RunProcess(command, 60);
}

class LoadingClientTest : public ::testing::Test {
 protected:
  std::vector<std::string> ArgsWith(std::vector<std::string> more) {
    std::vector<std::string> args{"--auth-url",   auth.Url(),   "--data-dir", data.Path().string(),
                                  "--fixed-step", "--run-time", "50"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  test_support::TempFolder data;
  test_support::LoopbackAuthServer auth;
};

// A version text the servers cannot read stops the client at its alert before any request: the
// fail policy ends the run with the dialog printed, the first button quits the game.
TEST_F(LoadingClientTest, AnInvalidApplicationVersionShowsItsAlertAndNeverAuthenticates) {
  const std::string alert =
      "client: dialog AlertPopup \"Invalid application version\" / \"Version should match "
      "pattern: d.dd(.d) where d is digit and value in brackets is optional. Example: 1.89, "
      "1.89.2.\" [OK] -> ";
  const LoadingClientRun failed = RunLoadingClient(ArgsWith({"--app-version", "1.9"}));
  EXPECT_EQ(failed.code, 4) << failed.output;
  EXPECT_THAT(failed.output, HasSubstr(alert + "unanswered (no rule answers it)"));
  EXPECT_THAT(failed.output, HasSubstr("headless-client: --dialog fail: the dialog AlertPopup "
                                       "\"Invalid application version\" is unanswered"));

  const LoadingClientRun quit =
      RunLoadingClient(ArgsWith({"--app-version", "1.9", "--dialog", "first"}));
  EXPECT_EQ(quit.code, 0) << quit.output;
  EXPECT_THAT(quit.output, HasSubstr(alert + "OK"));
  EXPECT_THAT(quit.output, Not(HasSubstr("client: loading")));
  EXPECT_TRUE(auth.Requests().empty());
}

// Without the English texts every other language falls back to (the file missing, empty, or too
// large to read) the start stops before the loading form with exit 5, naming the file, and asks
// no server anything.
TEST_F(LoadingClientTest, AMissingEmptyOrUnreadableEnglishTextFileStopsTheStartNamingIt) {
  const std::filesystem::path shipped =
      std::filesystem::path(HEADLESS_CLIENT_PATH).parent_path() / "resources";
  struct Case {
    const char* name;
    void (*spoil)(const std::filesystem::path& file);
    std::string says;
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
       "Localization file Strings/en does not exist"},
      {"empty", [](const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc); },
       "en.txt holds no texts"},
      {"comments only",
       [](const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc) << "// x\n"; },
       "en.txt holds no texts"},
      {"too large to read",
       [](const std::filesystem::path& file) {
         std::filesystem::resize_file(file, std::uintmax_t{17} << 20);
       },
       "en.txt cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::TempFolder resources;
    std::filesystem::copy(shipped, resources.Path(), std::filesystem::copy_options::recursive);
    c.spoil(resources.Path() / "Strings" / "en.txt");
    const LoadingClientRun run = RunLoadingClient(
        ArgsWith({"--resources", resources.Path().string(), "--answer", "native=Accept*1"}));
    EXPECT_EQ(run.code, 5) << run.output;
    EXPECT_THAT(run.output, HasSubstr("headless-client: the application cannot start: "));
    EXPECT_THAT(run.output, HasSubstr(c.says));
    EXPECT_THAT(run.output, Not(HasSubstr("client: loading")));
    EXPECT_THAT(run.output, Not(HasSubstr("-> Accept")));
  }
  EXPECT_TRUE(auth.Requests().empty());
}

// Under a version the servers read, the loading form opens and its bar starts; a road that
// cannot reach its target by the run's limit says why.
TEST_F(LoadingClientTest, AValidVersionOpensTheLoadingFormWhoseBarStartsAtItsFirstPart) {
  const LoadingClientRun run = RunLoadingClient(ArgsWith({"--until", "loaded", "--frames", "3"}));
  EXPECT_EQ(run.code, 4) << run.output;
  EXPECT_THAT(run.output, HasSubstr("client: loading   5.6%  Loading"));
  EXPECT_THAT(run.output,
              HasSubstr("headless-client: --until loaded: the run ended before the first scene "
                        "was requested"));
}

// One "client: loading" line: the bar's value in percent and the step's label.
struct LoadingLine {
  double percent = 0.0;
  std::string label;
};

// The loading lines of a run, in order ("client: loading  16.7%  Authenticating  1 / 2").
std::vector<LoadingLine> LoadingLinesOf(const std::string& output) {
  static constexpr std::string_view kPrefix = "client: loading ";
  std::vector<LoadingLine> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::size_t percentEnd = line.find('%');
    if (percentEnd == std::string::npos) continue;
    LoadingLine parsed;
    parsed.percent = std::strtod(line.c_str() + kPrefix.size(), nullptr);
    std::string rest = line.substr(percentEnd + 1);
    rest.erase(0, rest.find_first_not_of(' '));
    parsed.label = rest.substr(0, rest.find("  "));
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// Each label once, in the order the lines first show it.
std::vector<std::string> StepLabelsOf(const std::vector<LoadingLine>& lines) {
  std::vector<std::string> labels;
  for (const LoadingLine& line : lines) {
    if (labels.empty() || labels.back() != line.label) labels.push_back(line.label);
  }
  return labels;
}

// The shipped label of each part of the loading form, in the parts' order.
const std::vector<std::string>& PartLabels() {
  static const std::vector<std::string> labels{
      "Loading",   "Authenticating", "Signing in",     "Downloading bundles",
      "Preparing", "Connecting",     "Loading sounds", "Opening the scene"};
  return labels;
}

// Whether `labels` follow the parts' order, each label a part's.
bool InPartOrder(const std::vector<std::string>& labels) {
  const std::vector<std::string>& parts = PartLabels();
  std::size_t at = 0;
  for (const std::string& label : labels) {
    while (at < parts.size() && parts[at] != label) ++at;
    if (at == parts.size()) return false;
  }
  return true;
}

void ExpectBarNeverFalls(const std::vector<LoadingLine>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GE(lines[i].percent, lines[i - 1].percent)
        << "the bar fell at line " << i << " (" << lines[i].label << ")";
  }
}

// The position of `text` in `output`; npos when it is not there.
std::size_t PositionOf(const std::string& output, const std::string& text) {
  return output.find(text);
}

// The number of times `text` occurs in `output`.
std::size_t CountOf(const std::string& output, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos;
       at = output.find(text, at + 1)) {
    ++count;
  }
  return count;
}

// The server methods of `requests` from `from` on, in arrival order.
std::vector<std::string> MethodsOf(const std::vector<test_support::ReceivedRequest>& requests,
                                   std::size_t from = 0) {
  std::vector<std::string> methods;
  for (std::size_t i = from; i < requests.size(); ++i) methods.push_back(requests[i].serverMethod);
  return methods;
}

// The built client against the tests' servers: the authentication server, a game server segment
// of its world and a CDN serving the stand-in's bundle set and sound package from a folder of
// its own; the signing pre-seeds in the data folder's client settings.
class LoadingRoadTest : public ::testing::Test {
 protected:
  LoadingRoadTest() {
    auth.SetSegmentAddress(game.SegmentAddress());
    game.Route("AutoRefresh");
    // A slow run (a sanitizer build) reaches the player's activity confirmation before its scene.
    game.Route("ConfirmActivity");
    // The start answers the hero selection a new hero meets after the first scene.
    game.Route("Hero.ChangeAppearance");
    game.OfferSoundPackages(R"({"u":")" + cdn.BaseUrl() + R"(/sounds","p":[{"n":")" +
                            std::string(local_server::Cdn::kSoundPackageName) + R"(","v":[")" +
                            std::string(local_server::Cdn::kSoundPackageVersion) + R"("]}]})");
    cdn.ServeFiles("/cdn", bundleSet.Folder() / "cdn");
    cdn.ServeFiles("/sounds", bundleSet.Folder() / "sounds");
    OfferManifest();
    const auto seeds = test_support::LoopbackGameServer::ClientSeedSettings();
    const std::filesystem::path settings = data / "client-settings.json";
    std::ofstream(settings) << R"({"SignatureSeedSettings": {"RequestPreSeed": ")"
                            << seeds->RequestPreSeed << R"(", "ResponsePreSeed": ")"
                            << seeds->ResponsePreSeed << R"("}})";
    std::filesystem::permissions(
        settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }

  // The authentication offers the manifest of `manifestText` and `manifestHash` as they are now.
  // The offer holds copies: the servers' threads never read the fixture's strings.
  void OfferManifest() {
    auth.SetManifestOffer([cdnUrl = cdn.BaseUrl() + "/cdn", text = manifestText,
                           hash = manifestHash](const std::optional<std::string>& knownHash) {
      game::EngineManifestDtoV2 manifest;
      manifest.CdnUrl = cdnUrl;
      manifest.ManifestHash = hash;
      if (knownHash != hash) manifest.ManifestSerialized = text;
      return std::optional(std::move(manifest));
    });
  }

  // A run to the first scene with `more` options; the consent answered only when asked.
  test_support::ProcessRun Run(std::vector<std::string> more) {
    std::vector<std::string> command{
        HEADLESS_CLIENT_PATH, "--auth-url",   auth.Url(),   "--data-dir",
        data.Path().string(), "--fixed-step", "--run-time", "50"};
    command.insert(command.end(), more.begin(), more.end());
    return test_support::RunProcess(command, 60);
  }

  // A new guest's first run to the first scene, its consent accepted.
  void RunFirstStart() {
    const test_support::ProcessRun first =
        Run({"--until", "scene-loaded", "--answer", "native=Accept*1"});
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_THAT(first.output, HasSubstr("client: download package ambient done")) << first.output;
  }

  // The bundle download failure's popup line, up to its answer.
  static constexpr const char* kDownloadFailedPopup =
      "client: dialog ErrorPopup \"Download failed\" / \"The game data could not be downloaded. "
      "Check your connection and try again.\" [Sign in again|Support|Report] -> ";

  // The CDN answers `path` with 404 to both attempts of the default failover of two roads (the
  // run that stops at the popup and the healed run's first road), then serves it again.
  void MissTwoRoads(const std::string& path) {
    test_support::Behaviour missing;
    missing.status = 404;
    for (int i = 0; i < 4; ++i) cdn.ScriptFile(path, missing);
  }

  // A run that answers the error popup `popup` with Relogin, the CDN healed: one answer, before
  // any scene, then the road stops, starts again, authenticates anew and reaches the first scene,
  // its bar starting over at its first part and never falling. `restarted` is the run's output
  // from the answer on.
  void ExpectReloginReachesTheScene(const std::string& popup, std::string& restarted) {
    const std::size_t authBefore = auth.Requests().size();
    const test_support::ProcessRun healed =
        Run({"--answer", "ErrorPopup=Relogin*1", "--until", "scene-loaded"});
    EXPECT_EQ(healed.code, 0) << healed.output;
    const std::size_t answered = PositionOf(healed.output, popup + "Relogin");
    ASSERT_NE(answered, std::string::npos) << healed.output;
    EXPECT_THAT(healed.output.substr(0, answered), Not(HasSubstr("client: first scene")));
    EXPECT_EQ(healed.output.find("client: dialog", answered + 1), std::string::npos);
    restarted = healed.output.substr(answered);
    EXPECT_LT(PositionOf(restarted, "client: stopped"), PositionOf(restarted, "client: started"));
    EXPECT_THAT(restarted, HasSubstr("client: first scene "));
    EXPECT_THAT(
        MethodsOf(auth.Requests(), authBefore),
        ElementsAre("AuthenticateIncludeBundlesManifest", "AuthenticateIncludeBundlesManifest"));
    const std::vector<LoadingLine> road = LoadingLinesOf(restarted);
    ASSERT_FALSE(road.empty());
    EXPECT_EQ(road.front().label, "Loading");
    ExpectBarNeverFalls(road);
    const std::vector<std::string> labels = StepLabelsOf(road);
    EXPECT_TRUE(InPartOrder(labels)) << ::testing::PrintToString(labels);
    EXPECT_EQ(labels.back(), "Opening the scene");
  }

  // The file of the bundle `name` in the CDN's folder.
  std::filesystem::path BundleFile(const std::string& name) const {
    return bundleSet.Folder() / "cdn" / name / local_server::Cdn::kVersionKey / "1" / "Linux-ETC2" /
           (name + "_" + std::string(local_server::Cdn::kVersionKey) + ".bundle");
  }

  // Pads each bundle of `names` to exactly `size` bytes with a text asset of its own, and lists
  // the new sizes in the manifest the authentication offers.
  void PadBundles(const std::vector<std::string>& names, std::size_t size) {
    namespace engine = platform::engine;
    auto manifest = json::FromJsonStr<bundles::BundleManifest>(manifestText);
    ASSERT_TRUE(manifest);
    for (const std::string& name : names) {
      const std::filesystem::path path = BundleFile(name);
      std::string error;
      const auto contents =
          engine::AssetBundleFile::Read(base::ReadFile(path, std::size_t{64} << 20), &error);
      ASSERT_TRUE(contents) << error;
      std::vector<engine::BundleFileAsset> assets;
      for (const engine::BundleFileEntry& entry : contents->Entries) {
        const auto bytes = contents->BytesOf(entry);
        assets.push_back({entry.Url, entry.Type, {bytes.begin(), bytes.end()}});
      }
      assets.push_back({name + "/padding.txt", engine::BundleAssetType::Text, {}});
      // The file grows by exactly the padding's length.
      const std::size_t bare = engine::AssetBundleFile::Write(contents->Header, assets).size();
      ASSERT_LE(bare, size);
      assets.back().Bytes.assign(size - bare, static_cast<std::uint8_t>(' '));
      const std::vector<std::uint8_t> file =
          engine::AssetBundleFile::Write(contents->Header, assets);
      ASSERT_EQ(file.size(), size);
      base::WriteFileReplacing(path, file);
      ASSERT_TRUE(manifest->BundlesByName.ContainsKey(name)) << name;
      manifest->BundlesByName[name].Size = static_cast<std::int64_t>(size);
      // The padded build's digest.
      std::string readError;
      manifest->BundlesByName[name]
          .InfoByClientVersion[std::string(local_server::Cdn::kVersionKey)]
          .Digest = engine::AssetBundleFile::Read(file, &readError)->DigestHex();
    }
    manifestText = json::ToJsonStr(*manifest);
    static constexpr char kDigits[] = "0123456789abcdef";
    manifestHash.clear();
    for (std::uint8_t b : engine::AssetBundleFile::Sha256(base::BytesOf(manifestText))) {
      manifestHash.push_back(kDigits[b >> 4]);
      manifestHash.push_back(kDigits[b & 0xF]);
    }
    OfferManifest();
  }

  // A first start, then the cached user_sector build forged (its scene text not a scene, the file
  // written whole with its own trailer); the next start heals it on the way to the scene.
  void ExpectForgedCachedSceneHealed() {
    namespace engine = platform::engine;
    ASSERT_NO_FATAL_FAILURE(RunFirstStart());
    std::optional<std::filesystem::path> cached;
    for (const auto& item :
         std::filesystem::directory_iterator(data / "BundleCache" / "user_sector")) {
      if (item.path().extension() == ".bundle") cached = item.path();
    }
    ASSERT_TRUE(cached.has_value());
    std::string error;
    auto contents =
        engine::AssetBundleFile::Read(base::ReadFile(*cached, std::size_t{64} << 20), &error);
    ASSERT_TRUE(contents) << error;
    std::vector<engine::BundleFileAsset> assets;
    for (const engine::BundleFileEntry& entry : contents->Entries) {
      const auto bytes = contents->BytesOf(entry);
      assets.push_back({entry.Url, entry.Type, {bytes.begin(), bytes.end()}});
      if (entry.Type == engine::BundleAssetType::Scene) assets.back().Bytes = {'n', 'o', 't'};
    }
    base::WriteFileReplacing(*cached, engine::AssetBundleFile::Write(contents->Header, assets));
    const std::string path = "/cdn/user_sector/1.89.0/1/Linux-ETC2/user_sector_1.89.0.bundle";
    const std::size_t fetched = cdn.FileRequestCount(path);

    const test_support::ProcessRun next = Run({"--until", "scene-loaded"});
    EXPECT_EQ(next.code, 0) << next.output;
    EXPECT_THAT(next.output, HasSubstr("Cached bundle user_sector does not load ("));
    EXPECT_THAT(next.output, HasSubstr("moved aside to " + cached->string() + ".bad"));
    EXPECT_THAT(next.output, HasSubstr("client: first scene user_sector after "));
    EXPECT_THAT(next.output, Not(HasSubstr("client: dialog ErrorPopup")));
    EXPECT_EQ(cdn.FileRequestCount(path), fetched + 1);
    EXPECT_EQ(base::ReadFile(*cached, std::size_t{64} << 20),
              base::ReadFile(BundleFile("user_sector"), std::size_t{64} << 20));
  }

  test_support::TempFolder data;
  test_support::TempFolder cdnData;
  test_support::LoopbackAuthServer auth;
  test_support::LoopbackGameServer game{auth.World()};
  test_support::LoopbackServer cdn{{}};
  local_server::Cdn bundleSet{cdnData.Path()};
  // What the authentication offers; PadBundles changes both and offers them anew.
  std::string manifestText = bundleSet.ManifestText();
  std::string manifestHash = bundleSet.ManifestHash();
};

// A returning player whose bundles are all cached authenticates with the stored manifest hash,
// signs in and opens the first scene without a CDN request; the bar stops short of its end, the
// community part being the one the road never reports.
TEST_F(LoadingRoadTest, AReturningPlayerWithEverythingCachedOpensTheFirstSceneWithoutTheCdn) {
  ASSERT_NO_FATAL_FAILURE(RunFirstStart());
  const std::size_t authBefore = auth.Requests().size();
  const std::size_t gameBefore = game.Requests().size();
  const std::size_t cdnBefore = cdn.Requests().size();

  const test_support::ProcessRun run = Run({"--until", "scene-loaded"});
  EXPECT_EQ(run.code, 0) << run.output;

  const auto authRequests = auth.Requests();
  ASSERT_THAT(MethodsOf(authRequests, authBefore),
              ElementsAre("AuthenticateIncludeBundlesManifest"));
  EXPECT_THAT(authRequests[authBefore].body,
              HasSubstr("\"kh\":\"" + bundleSet.ManifestHash() + "\""));
  const auto methods = MethodsOf(game.Requests(), gameBefore);
  ASSERT_FALSE(methods.empty());
  EXPECT_EQ(methods.front(), "SignIn");
  EXPECT_THAT(methods, Not(testing::Contains("UserAgreement.Accept")));
  EXPECT_EQ(cdn.Requests().size(), cdnBefore) << "the returning run asked the CDN";
  EXPECT_THAT(run.output, Not(HasSubstr("client: dialog")));
  EXPECT_THAT(run.output, Not(HasSubstr("client: download")));

  const std::vector<LoadingLine> lines = LoadingLinesOf(run.output);
  ASSERT_FALSE(lines.empty()) << run.output;
  ExpectBarNeverFalls(lines);
  const std::vector<std::string> labels = StepLabelsOf(lines);
  EXPECT_TRUE(InPartOrder(labels)) << ::testing::PrintToString(labels);
  EXPECT_EQ(labels.front(), "Loading");
  EXPECT_THAT(labels, testing::Contains("Authenticating"));
  EXPECT_THAT(labels, Not(testing::Contains("Connecting")));
  EXPECT_EQ(labels.back(), "Opening the scene");
  EXPECT_NEAR(lines.back().percent, 88.9, 0.05);
  for (const LoadingLine& line : lines) EXPECT_LT(line.percent, 100.0);
  const std::size_t lastBar = run.output.rfind("client: loading  88.9%  Opening the scene");
  ASSERT_NE(lastBar, std::string::npos) << run.output;
  EXPECT_LT(lastBar, PositionOf(run.output, "client: first scene "));
}

// A new guest's sign-in is refused until the user agreement is accepted (-16): the native consent
// offers only its two buttons, no cancel; its Accept sends the agreement once and signs in again
// with the token the server gave, and the road goes on to the first scene.
TEST_F(LoadingRoadTest,
       ASignInRefusedForTheAgreementSignsInAgainWithTheTokenOnceTheConsentIsAccepted) {
  const test_support::ProcessRun run =
      Run({"--until", "scene-loaded", "--answer", "native=Accept*1"});
  EXPECT_EQ(run.code, 0) << run.output;

  EXPECT_THAT(MethodsOf(auth.Requests()), ElementsAre("AuthenticateIncludeBundlesManifest"));
  const auto requests = game.Requests();
  const std::vector<std::string> methods = MethodsOf(requests);
  ASSERT_GE(methods.size(), 3U) << ::testing::PrintToString(methods);
  EXPECT_THAT(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              ElementsAre("SignIn", "UserAgreement.Accept", "SignIn"));
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "UserAgreement.Accept"), 1);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "SignIn"), 2);
  EXPECT_EQ(requests[1].body, R"({"a":[1]})");
  EXPECT_THAT(requests[0].Header("user-agreement-token").value_or(""), IsEmpty());
  const local_server::World world = auth.World().Snapshot();
  ASSERT_EQ(world.Accounts.size(), 1U);
  ASSERT_TRUE(world.Accounts[0].AgreementToken.has_value());
  EXPECT_EQ(requests[2].Header("user-agreement-token"), world.Accounts[0].AgreementToken);

  const std::string consent =
      "client: dialog native \"User agreement\" / \"To play, please accept the user agreement "
      "and the privacy policy.\" [Accept|Privacy policy] -> Accept";
  const std::size_t shown = PositionOf(run.output, consent);
  ASSERT_NE(shown, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("client: dialog", shown + 1), std::string::npos)
      << "another dialog was shown";
  EXPECT_LT(PositionOf(run.output, "client: loading  16.7%  Authenticating"), shown);
  EXPECT_LT(shown, PositionOf(run.output, "client: first scene "));

  const std::vector<LoadingLine> lines = LoadingLinesOf(run.output);
  ExpectBarNeverFalls(lines);
  EXPECT_TRUE(InPartOrder(StepLabelsOf(lines))) << ::testing::PrintToString(StepLabelsOf(lines));
}

// A new guest whose first answer to the consent is the privacy policy: the shipped English policy
// (the device names no locale) shows in a native dialog of the same caption with Accept alone, no
// page is opened, and its Accept sends the agreement once; the sign-in is tried again with the
// token and the road goes on to the first scene.
TEST_F(LoadingRoadTest, APrivacyPolicyAskedFirstShowsThePolicyWhoseAcceptSignsInAgain) {
  const test_support::ProcessRun run =
      Run({"--until", "scene-loaded", "--answer", "native~To play=PrivacyPolicy*1", "--answer",
           "native~Accept the user agreement to go on=Accept*1"});
  EXPECT_EQ(run.code, 0) << run.output;

  const std::string consent =
      "client: dialog native \"User agreement\" / \"To play, please accept the user agreement "
      "and the privacy policy.\" [Accept|Privacy policy] -> PrivacyPolicy";
  const std::size_t asked = PositionOf(run.output, consent);
  ASSERT_NE(asked, std::string::npos) << run.output;
  const std::size_t policy = PositionOf(run.output,
                                        "client: dialog native \"User agreement\" / "
                                        "\"Privacy policy");
  ASSERT_NE(policy, std::string::npos) << run.output;
  EXPECT_LT(asked, policy);
  const std::size_t policyEnd = run.output.find(" -> ", policy);
  ASSERT_NE(policyEnd, std::string::npos);
  const std::string shown = run.output.substr(policy, run.output.find('\n', policyEnd) - policy);
  EXPECT_THAT(shown, HasSubstr("This headless client keeps"));
  EXPECT_THAT(shown, testing::EndsWith("\" [Accept] -> Accept")) << "Accept alone";
  EXPECT_EQ(CountOf(run.output, "client: dialog"), 2U) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("client: opened")));
  EXPECT_LT(policy, PositionOf(run.output, "client: first scene "));

  const auto requests = game.Requests();
  const std::vector<std::string> methods = MethodsOf(requests);
  ASSERT_GE(methods.size(), 3U) << ::testing::PrintToString(methods);
  EXPECT_THAT(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              ElementsAre("SignIn", "UserAgreement.Accept", "SignIn"));
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "UserAgreement.Accept"), 1);
  EXPECT_EQ(requests[1].body, R"({"a":[1]})");
  const local_server::World world = auth.World().Snapshot();
  ASSERT_EQ(world.Accounts.size(), 1U);
  ASSERT_TRUE(world.Accounts[0].AgreementToken.has_value());
  EXPECT_EQ(requests[2].Header("user-agreement-token"), world.Accounts[0].AgreementToken);
}

// A required bundle the CDN answers with 404 ends the bundle part at the bundle handler's popup
// (its download-failed texts, kind Bundle): no warm-up, no sound package, and the loading form
// stays open. Unanswered under the fail policy, the run ends with the dialog printed; answered
// with Relogin once the CDN has healed, the restarted road reaches the first scene.
TEST_F(LoadingRoadTest,
       ARequiredBundleAnsweredNotFoundStopsAtTheBundlePopupWhoseReloginRestartsTheRoad) {
  const std::string path = "/cdn/ui_common/1.89.0/1/Linux-ETC2/ui_common_1.89.0.bundle";
  MissTwoRoads(path);
  const std::string popup = kDownloadFailedPopup;

  const test_support::ProcessRun failed = Run({"--answer", "native=Accept*1"});
  EXPECT_EQ(failed.code, 4) << failed.output;
  EXPECT_THAT(failed.output, HasSubstr(popup + "unanswered (no rule answers it)"));
  EXPECT_THAT(failed.output, HasSubstr("headless-client: --dialog fail: the dialog ErrorPopup "
                                       "\"Download failed\" is unanswered: no rule answers it"));
  EXPECT_THAT(failed.output, HasSubstr("client: download ui_common failed: HTTP/1.1 404"));
  EXPECT_THAT(failed.output, HasSubstr("Event logged: ErrorPopupOpen, ([Bundle|0])"));
  EXPECT_THAT(failed.output, Not(HasSubstr("Event logged: WarmupStart")));
  EXPECT_THAT(failed.output, Not(HasSubstr("client: download package")));
  EXPECT_THAT(failed.output, Not(HasSubstr("client: loaded after")));
  EXPECT_THAT(failed.output, Not(HasSubstr("client: timing")));  // the form never closed
  EXPECT_EQ(cdn.FileRequestCount(path), 2U);  // both attempts of the default failover
  for (const auto& request : cdn.Requests()) {
    EXPECT_EQ(request.path.rfind("/sounds/", 0), std::string::npos) << request.path;
  }
  const std::vector<LoadingLine> stopped = LoadingLinesOf(failed.output);
  ASSERT_FALSE(stopped.empty());
  ExpectBarNeverFalls(stopped);
  const std::vector<std::string> stoppedLabels = StepLabelsOf(stopped);
  EXPECT_TRUE(InPartOrder(stoppedLabels)) << ::testing::PrintToString(stoppedLabels);
  EXPECT_EQ(stoppedLabels.back(), "Downloading bundles");

  std::string restarted;
  ASSERT_NO_FATAL_FAILURE(ExpectReloginReachesTheScene(popup, restarted));
  EXPECT_THAT(restarted, HasSubstr("client: download ui_common done"));
  EXPECT_THAT(restarted, HasSubstr("client: download package ambient done"));
  EXPECT_EQ(cdn.FileRequestCount(path), 5U);
}

// A sign-in naming a later client version than the build's ("lv") shows the version alert once
// signed in: Cancel goes on with the road; Download opens the build's update address through the
// engine, then goes on as well.
TEST_F(LoadingRoadTest, ALaterClientVersionShowsTheVersionAlertWhoseAnswersBothGoOnWithTheRoad) {
  game.SetLatestClientVersion(1900);
  const std::string updateUrl = "https://store.example/velmora";
  const std::string alert =
      "client: dialog AlertPopup \"Update required\" / \"A new version of the game is "
      "available.\" [Cancel|Download] -> ";
  struct Case {
    std::string answer;
    bool opens;
  };
  for (const Case& c : {Case{"Cancel", false}, Case{"Download", true}}) {
    SCOPED_TRACE(c.answer);
    const test_support::ProcessRun run =
        Run({"--until", "scene-loaded", "--update-url", updateUrl, "--answer", "native=Accept*1",
             "--answer", "AlertPopup=" + c.answer + "*1"});
    EXPECT_EQ(run.code, 0) << run.output;
    const std::size_t answered = PositionOf(run.output, alert + c.answer);
    ASSERT_NE(answered, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(alert, answered + 1), std::string::npos) << "shown again";
    EXPECT_LT(PositionOf(run.output, "client: loading  33.3%  Signing in"), answered);
    const std::size_t opened = PositionOf(run.output, "client: opened " + updateUrl);
    if (c.opens) {
      ASSERT_NE(opened, std::string::npos) << run.output;
      EXPECT_LT(answered, opened);
      EXPECT_EQ(run.output.find("client: opened", opened + 1), std::string::npos);
    } else {
      EXPECT_THAT(run.output, Not(HasSubstr("client: opened")));
    }
    const std::size_t scene = PositionOf(run.output, "client: first scene ");
    ASSERT_NE(scene, std::string::npos) << run.output;
    EXPECT_LT(answered, scene);
    const std::vector<LoadingLine> lines = LoadingLinesOf(run.output);
    ExpectBarNeverFalls(lines);
    EXPECT_TRUE(InPartOrder(StepLabelsOf(lines)));
    EXPECT_EQ(StepLabelsOf(lines).back(), "Opening the scene");
  }
}

// The first scene's bundle answered 404 once the road's bundles and sounds are in: the scene's
// navigation hands the failure to the command error service, whose popup (the bundle download
// texts, relogin required) stops the run after the form asked for the scene and before any scene
// opened. Its Relogin restarts the road, which opens the scene once the CDN has healed.
TEST_F(LoadingRoadTest, AFirstSceneBundleAnsweredNotFoundStopsAtItsPopupWhoseReloginOpensTheScene) {
  const std::string path = "/cdn/user_sector/1.89.0/1/Linux-ETC2/user_sector_1.89.0.bundle";
  MissTwoRoads(path);
  const std::string popup = kDownloadFailedPopup;

  const test_support::ProcessRun failed = Run({"--answer", "native=Accept*1"});
  EXPECT_EQ(failed.code, 4) << failed.output;
  const std::size_t shown = PositionOf(failed.output, popup + "unanswered (no rule answers it)");
  ASSERT_NE(shown, std::string::npos) << failed.output;
  EXPECT_LT(PositionOf(failed.output, "client: download package ambient done"), shown);
  EXPECT_LT(PositionOf(failed.output, "client: loaded after "), shown);
  EXPECT_LT(PositionOf(failed.output, "client: download user_sector failed: HTTP/1.1 404"), shown);
  EXPECT_THAT(failed.output, HasSubstr("Event logged: BudnlesDownloadError"));
  EXPECT_THAT(failed.output, Not(HasSubstr("Event logged: FirstSceneOpenComplete")));
  EXPECT_THAT(failed.output, Not(HasSubstr("client: first scene")));
  EXPECT_THAT(failed.output, Not(HasSubstr("client: scene ")));
  EXPECT_EQ(failed.output.find("client: dialog", shown + 1), std::string::npos);
  EXPECT_EQ(cdn.FileRequestCount(path), 2U);  // both attempts of the default failover
  const std::vector<std::string> methods = MethodsOf(game.Requests());
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "SignIn"), 2);

  std::string restarted;
  ASSERT_NO_FATAL_FAILURE(ExpectReloginReachesTheScene(popup, restarted));
  EXPECT_THAT(restarted, HasSubstr("client: download user_sector done"));
  EXPECT_THAT(restarted, HasSubstr("client: first scene user_sector after "));
  EXPECT_EQ(cdn.FileRequestCount(path), 5U);
}

// A manifest that lacks the first scene's bundle ends the road at the scene's download popup once
// the form has asked for the scene, where the loading form waited without a word before.
TEST_F(LoadingRoadTest, AManifestWithoutTheFirstScenesBundleEndsTheRoadAtItsPopup) {
  auto manifest = json::FromJsonStr<bundles::BundleManifest>(manifestText);
  ASSERT_TRUE(manifest);
  ASSERT_TRUE(manifest->BundlesByName.Remove("user_sector"));
  manifestText = json::ToJsonStr(*manifest);
  manifestHash = "without-the-first-scene";
  OfferManifest();

  const test_support::ProcessRun failed = Run({"--answer", "native=Accept*1"});
  EXPECT_EQ(failed.code, 4) << failed.output;
  const std::size_t shown = PositionOf(
      failed.output, kDownloadFailedPopup + std::string("unanswered (no rule answers it)"));
  ASSERT_NE(shown, std::string::npos) << failed.output;
  EXPECT_LT(PositionOf(failed.output, "client: loaded after "), shown);
  EXPECT_THAT(failed.output, HasSubstr("Bundle not found for name user_sector"));
  EXPECT_THAT(failed.output, Not(HasSubstr("client: first scene")));
}

// The cached build of the first scene's bundle replaced by a forged one: a well-formed file with
// its own trailer whose scene does not read. With the manifest's digest of the build and without
// it, the next start moves the cached file aside (its Warn line names it), downloads the bundle
// again and opens the scene, where every later start failed before.
TEST_F(LoadingRoadTest, AForgedCachedSceneBundleIsMovedAsideAndDownloadedAgainOnTheSameStart) {
  ASSERT_NO_FATAL_FAILURE(ExpectForgedCachedSceneHealed());
}

TEST_F(LoadingRoadTest, AForgedCachedSceneBundleIsDownloadedAgainAlsoWithoutADigest) {
  auto manifest = json::FromJsonStr<bundles::BundleManifest>(manifestText);
  ASSERT_TRUE(manifest);
  for (auto& [name, entry] : manifest->BundlesByName) {
    for (auto& [version, build] : entry.InfoByClientVersion) build.Digest.clear();
  }
  manifestText = json::ToJsonStr(*manifest);
  manifestHash = "without-digests";
  OfferManifest();
  ASSERT_NO_FATAL_FAILURE(ExpectForgedCachedSceneHealed());
}

// The two fetches of `path`: the first whole, the second from byte 5000 on, bound to the quoted
// SHA-256 ETag the first reply gave.
void ExpectResumedFrom5000(const std::vector<test_support::ReceivedRequest>& requests,
                           const std::string& path) {
  std::vector<test_support::ReceivedRequest> fetches;
  for (const auto& request : requests) {
    if (request.path == path) fetches.push_back(request);
  }
  ASSERT_EQ(fetches.size(), 2U);
  EXPECT_EQ(fetches[0].Header("Range"), std::nullopt);
  EXPECT_EQ(fetches[1].Header("Range"), "bytes=5000-");
  const std::optional<std::string> ifRange = fetches[1].Header("If-Range");
  ASSERT_TRUE(ifRange.has_value());
  EXPECT_EQ(ifRange->size(), 66U) << *ifRange;
}

// A required bundle whose first body the CDN cuts is fetched again under the server's bundle
// failover (two attempts): the second attempt asks for the rest from the bytes kept, bound to the
// file's ETag, and says where it resumed; the road goes on to the first scene without a dialog.
TEST_F(LoadingRoadTest, ABundleBodyCutDuringTheRoadIsResumedByTheSecondAttempt) {
  const std::string path = "/cdn/ui_icons/1.89.0/1/Linux-ETC2/ui_icons_1.89.0.bundle";
  test_support::Behaviour cut;
  cut.cutAfter = 5000;
  cdn.ScriptFile(path, cut);
  game.OfferNetworkFailover(R"({"b":[30,30],"i":[0,0]})");

  const test_support::ProcessRun run =
      Run({"--answer", "native=Accept*1", "--until", "scene-loaded"});
  EXPECT_EQ(run.code, 0) << run.output;
  const std::size_t failed = PositionOf(run.output, "client: download ui_icons failed: ");
  ASSERT_NE(failed, std::string::npos) << run.output;
  EXPECT_THAT(run.output.substr(failed, run.output.find('\n', failed) - failed),
              testing::EndsWith("(attempt 1 of 2)"));
  const std::size_t resumed =
      PositionOf(run.output, "client: download ui_icons resumed at 5.0 KB (attempt 2 of 2)");
  ASSERT_NE(resumed, std::string::npos) << run.output;
  EXPECT_LT(failed, resumed);
  const std::size_t done = PositionOf(run.output, "client: download ui_icons done 12.6 KB");
  EXPECT_LT(resumed, done);
  EXPECT_NE(done, std::string::npos) << run.output;
  EXPECT_LT(done, PositionOf(run.output, "client: first scene user_sector after "));
  EXPECT_THAT(run.output, Not(HasSubstr("client: dialog ErrorPopup")));

  ExpectResumedFrom5000(cdn.Requests(), path);

  const std::vector<LoadingLine> lines = LoadingLinesOf(run.output);
  ExpectBarNeverFalls(lines);
  EXPECT_TRUE(InPartOrder(StepLabelsOf(lines))) << ::testing::PrintToString(StepLabelsOf(lines));
}

// The size of the part the client keeps of the bundle `name` under `folder` (its cache keeps a
// folder per bundle name); none while there is no part.
std::optional<std::uintmax_t> PartSizeOf(const std::filesystem::path& folder,
                                         const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().parent_path().filename() == name && file.ends_with(".part")) {
      return entry.file_size(error);
    }
  }
  return std::nullopt;
}

// A run stopped by SIGTERM while a required bundle's body is held half-way exits 0 with the part
// kept; the next run over the same folder asks for the rest from the part's end (bound to the
// file's ETag), says where it resumed and goes on to the first scene.
TEST_F(LoadingRoadTest, ARunStoppedMidDownloadExitsCleanlyAndTheNextRunResumesTheBundle) {
  const std::string path = "/cdn/ui_icons/1.89.0/1/Linux-ETC2/ui_icons_1.89.0.bundle";
  constexpr std::size_t kHeldAt = 5000;
  test_support::Behaviour held;
  held.holdAfter = kHeldAt;
  cdn.ScriptFile(path, held);

  test_support::FileTreeWatch watch(data.Path());
  test_support::StartedProcess stopped(
      {HEADLESS_CLIENT_PATH, "--auth-url", auth.Url(), "--data-dir", data.Path().string(),
       "--fixed-step", "--run-time", "50", "--answer", "native=Accept*1"},
      60);
  ASSERT_TRUE(stopped.Started());
  ASSERT_TRUE(cdn.WaitForHeld(1)) << stopped.Wait().output;
  // The client writes what it receives to the part at once; the other process's file, bounded.
  ASSERT_TRUE(watch.WaitFor([&] { return PartSizeOf(data.Path(), "ui_icons") == kHeldAt; },
                            std::chrono::seconds(10)))
      << stopped.Wait().output;
  stopped.Signal(SIGTERM);
  const test_support::ProcessRun first = stopped.Wait();
  cdn.Release();
  EXPECT_EQ(first.code, 0) << first.output;
  EXPECT_THAT(first.output, Not(HasSubstr("client: download ui_icons done")));
  EXPECT_THAT(first.output, Not(HasSubstr("client: first scene")));
  EXPECT_THAT(first.output, Not(HasSubstr("client: dialog ErrorPopup")));
  EXPECT_EQ(PartSizeOf(data.Path(), "ui_icons"), kHeldAt) << "the part is kept";

  const test_support::ProcessRun next =
      Run({"--until", "scene-loaded", "--answer", "native=Accept*1"});
  EXPECT_EQ(next.code, 0) << next.output;
  const std::size_t resumed =
      PositionOf(next.output, "client: download ui_icons resumed at 5.0 KB");
  ASSERT_NE(resumed, std::string::npos) << next.output;
  const std::size_t done = PositionOf(next.output, "client: download ui_icons done 12.6 KB");
  ASSERT_NE(done, std::string::npos) << next.output;
  EXPECT_LT(resumed, done);
  EXPECT_LT(done, PositionOf(next.output, "client: first scene user_sector after "));
  EXPECT_THAT(next.output, Not(HasSubstr("client: dialog ErrorPopup")));

  ExpectResumedFrom5000(cdn.Requests(), path);
}

// A new player under a server that asks before the download sees the size alert (the required
// bundles' size in MB: two bundles of 2 MiB), whose Ok starts the download with the intro video;
// both required bundles and the sound package are fetched once, and the first scene opens once,
// right after whichever of the video and the sounds ends last.
class LoadingRoadAskedTest : public LoadingRoadTest,
                             public ::testing::WithParamInterface<const char*> {};

// The parameter is the video's length in frames: one frame ends before the road's downloads
// (which take several frames whatever the machine), 300 frames outlast them (the road reaches
// its sounds in about 40 frames).
TEST_P(LoadingRoadAskedTest, ANewPlayerAskedBeforeTheDownloadOpensTheFirstSceneOnce) {
  game.OfferSignInSettings(R"({"a":true})");
  const std::vector<std::string> required{"ui_common", "ui_icons"};
  ASSERT_NO_FATAL_FAILURE(PadBundles(required, std::size_t{2} << 20));
  const std::string alert =
      "client: dialog AlertPopup \"Download\" / \"The game will download 4.00 MB\" [OK] -> Ok";

  const std::string videoFrames = GetParam();
  const bool videoEndsLast = videoFrames == "300";
  const test_support::ProcessRun run =
      Run({"--until", "scene-loaded", "--answer", "native=Accept*1", "--answer", "AlertPopup=Ok*1",
           "--video-frames", videoFrames});
  EXPECT_EQ(run.code, 0) << run.output;
  const std::size_t answered = PositionOf(run.output, alert);
  ASSERT_NE(answered, std::string::npos) << run.output;
  EXPECT_EQ(CountOf(run.output, "client: dialog AlertPopup"), 1U) << run.output;
  const std::size_t opened = PositionOf(run.output, "client: window VideoPopup opened");
  const std::size_t finished =
      PositionOf(run.output, "client: window VideoPopup finished after " + videoFrames + " ");
  const std::size_t sounds = PositionOf(run.output, "client: download package ambient done");
  const std::size_t scene = PositionOf(run.output, "client: first scene user_sector after ");
  ASSERT_NE(opened, std::string::npos) << run.output;
  ASSERT_NE(finished, std::string::npos) << run.output;
  ASSERT_NE(sounds, std::string::npos) << run.output;
  ASSERT_NE(scene, std::string::npos) << run.output;
  EXPECT_LT(answered, PositionOf(run.output, "client: download ui_common "));
  EXPECT_LT(answered, opened);
  EXPECT_LT(opened, finished);
  EXPECT_EQ(finished > sounds, videoEndsLast) << run.output;
  // The later of the two opens the scene: the loading screen asks for its bundle right then.
  const std::size_t last = std::max(finished, sounds);
  EXPECT_LT(last, scene);
  EXPECT_LT(last, PositionOf(run.output, "Event logged: FirstSceneStart"));
  EXPECT_LT(std::min(finished, sounds), PositionOf(run.output, "Event logged: FirstSceneStart"));
  EXPECT_EQ(CountOf(run.output, "Event logged: FirstSceneStart"), 1U);
  EXPECT_EQ(CountOf(run.output, "client: first scene "), 1U);
  for (const std::string& name : required) {
    EXPECT_THAT(run.output, HasSubstr("client: download " + name + " done 2097.2 KB")) << name;
  }

  std::vector<std::string> paths;
  for (const auto& request : cdn.Requests()) paths.push_back(request.path);
  for (const std::string& name : required) {
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(),
                            [&](const std::string& path) {
                              return path.rfind("/cdn/" + name + "/", 0) == 0;
                            }),
              1)
        << name;
  }
  EXPECT_EQ(
      std::count_if(paths.begin(), paths.end(),
                    [](const std::string& path) { return path.rfind("/sounds/ambient/", 0) == 0; }),
      1);
}

INSTANTIATE_TEST_SUITE_P(VideoEndsFirstOrLast, LoadingRoadAskedTest, ::testing::Values("1", "300"));

}  // namespace
}  // namespace apps
