// The start-up loading screen's authentication and sign-in steps (their failures in
// loading_scene_failures_test.cc).

#include <gtest/gtest.h>

#include <optional>

#include "plugins/advertisement/app_tracking.h"
#include "support/log_capture.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/loading_scene_fixture.h"

namespace game::test {
namespace {

// Checks the steps from the screen's appearance to the sign-in request by reading what the view
// model hands to recording services. Show sends the authentication and leaves it pending, so its
// content can be checked at once. Authenticated then delivers the reply, after which the manifest
// reaches the bundle service and a sign-in is sent. Stored states, addresses and credentials are
// inputs and must be in place before Show. The looping tests release the view model and clear the
// recorded requests after each case, because the next one counts requests from zero.
TEST_F(LoadingSceneTest, EnableShowsTheFirstStepAndAuthenticatesWithOneOperationPerLayer) {
  bundles->manifestHash = "hash-1";
  Show();
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 1.0 / 18);
  EXPECT_EQ(viewModel->LoadingStatus.Value(), "Loading");
  // Only the first call is compared: keeping the screen awake has to come before anything else
  // asked of it.
  EXPECT_EQ(screen->calls.front(), "NeverSleep");
  ASSERT_EQ(authentications.size(), 1u);
  ASSERT_TRUE(SentAuthentication());
  EXPECT_EQ(SentAuthentication()->KnownManifestHash, "hash-1");
  // The whole list is compared in order, so an extra call, or reading the hash before the three
  // limits are set, fails the test.
  EXPECT_EQ(bundles->Calls(),
            (LoadingStrings{"SetMaxInProcessingFor Cached 1", "SetMaxInProcessingFor Memory 1",
                            "SetMaxInProcessingFor Network 1", "GetManifestHash"}));
}

TEST_F(LoadingSceneTest, TheForcedLoginIsTheRestartsElseTheSocialPlatformsOnADeviceWithoutState) {
  struct LoginCase {
    const char* name;
    bool restartLogin;
    bool socialCredentials;
    bool localState;
    bool cloudState;
    const char* sent;  // the kind of credentials sent, or "" for none
  };
  // Social credentials are sent only when neither store holds a state. The third and fourth cases
  // each add a single state, local or cloud, to the second case, and either one is enough to send
  // nothing.
  const LoginCase cases[] = {
      {"the restart's login wins", true, true, true, false, "f"},
      {"a fresh device with social credentials", false, true, false, false, "sp"},
      {"a local state wins over social credentials", false, true, true, false, ""},
      {"a cloud state wins over social credentials", false, true, false, true, ""},
      {"no state and no credentials", false, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The null is saved too, to take away the state of the case before. The first case stores a
    // local state; if it stayed, the second would send no social credentials.
    localStore->Save(c.localState ? std::make_shared<DeviceAuthState>() : nullptr);
    cloudSettings->Save(c.cloudState ? std::make_shared<DeviceAuthState>() : nullptr);
    socialPlatforms->credentials = nullptr;
    if (c.socialCredentials) {
      auto credentials = std::make_shared<SocialPlatformsCredentials>();
      credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{"player", "code"};
      socialPlatforms->credentials = credentials;
    }
    // Stays null in the cases without a restart login, and Show is then called with that null.
    std::shared_ptr<ExplicitLoginData> restartLogin;
    if (c.restartLogin) {
      restartLogin = std::make_shared<ExplicitLoginData>();
      restartLogin->FacebookCredentials = FacebookCredentials{"fb-user", "fb-token"};
    }
    Show(restartLogin);
    ASSERT_TRUE(SentAuthentication());
    const auto& sent = SentAuthentication()->ExplicitLoginData;
    // An unexpected kind becomes "other", so it cannot pass for a request without credentials.
    const std::string kind = !sent                              ? ""
                             : sent->FacebookCredentials        ? "f"
                             : sent->SocialPlatformsCredentials ? "sp"
                                                                : "other";
    EXPECT_EQ(kind, c.sent);
    // The login is used up by this one authentication, so the same navigation cannot send it
    // again.
    EXPECT_FALSE(navigation->ExplicitLogin()) << "the navigation no longer holds credentials";
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
  }
}

TEST_F(LoadingSceneTest, TheRepliesManifestOrTheStoredAddressGoesToTheBundleService) {
  struct ManifestCase {
    const char* name;
    bool inReply;
    bool withText;
    const char* storedLocal;  // the stored CDN address before, or null
    const char* storedCloud;
    const char* call;
  };
  // The third case stores both addresses and expects the local one, which sets the order of
  // preference. With nothing stored the cached manifest is still asked for, just without an
  // address.
  const ManifestCase cases[] = {
      {"text in the reply", true, true, nullptr, nullptr, "SetManifest https://cdn.test h1"},
      {"no text in the reply", true, false, nullptr, nullptr,
       "LoadCachedManifest https://cdn.test"},
      {"no manifest, the local address", false, false, "https://local.test", "https://cloud.test",
       "LoadCachedManifest https://local.test"},
      {"no manifest, the cloud address", false, false, nullptr, "https://cloud.test",
       "LoadCachedManifest https://cloud.test"},
      {"no manifest, nothing stored", false, false, nullptr, nullptr, "LoadCachedManifest "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stored = [](const char* address) -> std::shared_ptr<ManifestSettings> {
      if (!address) return nullptr;
      auto settings = std::make_shared<ManifestSettings>();
      settings->CdnUrl = address;
      return settings;
    };
    localStore->Save(stored(c.storedLocal));
    cloudSettings->Save(stored(c.storedCloud));
    Show();
    // Left empty, it stands for a reply without any manifest, which is not the same as a manifest
    // whose text is missing.
    std::optional<EngineManifestDtoV2> manifest;
    if (c.inReply) {
      manifest.emplace();
      manifest->CdnUrl = "https://cdn.test";
      manifest->ManifestHash = "h1";
      // Without the text the reply gives only an address and a hash, so the bundle service has to
      // load its cached copy for that address instead of being handed the manifest.
      if (c.withText) manifest->ManifestSerialized = "{}";
    }
    Authenticated(manifest);
    auto calls = bundles->Calls();
    // Show has already recorded other calls, so the expected one is looked for anywhere in the
    // list. The five expected texts all differ, so no case can be satisfied by the call of
    // another.
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end());
    EXPECT_DOUBLE_EQ(viewModel->GetReported(Part::Authenticate), 2.0);
    if (c.inReply) {
      // The address from the reply is kept locally, which is where a later reply without a
      // manifest takes it from.
      auto kept = localStore->Get<ManifestSettings>();
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->CdnUrl, "https://cdn.test");
    }
    ASSERT_EQ(signIns.size(), 1u) << "sign-in follows";
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
  }
}

// Before the sign-in an undetermined app-tracking permission is asked for, and the sign-in goes
// on without waiting for the answer; without an advertisement service the request is skipped.
TEST_F(LoadingSceneTest, AnUndeterminedTrackingPermissionIsAskedForWithoutHoldingTheSignIn) {
  using Status = plugins::TrackingAuthorizationStatus;
  struct TrackingCase {
    const char* name;
    std::optional<Status> status;  // none: no advertisement service
    int fetches;
  };
  const TrackingCase cases[] = {
      {"no service", std::nullopt, 0},
      {"not determined", Status::NotDetermined, 1},
      {"authorized", Status::Authorized, 0},
      {"denied", Status::Denied, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the warning of the undetermined case out of the checks
    // that follow it.
    test_support::LogCapture logs;
    // Created even for the case without a service, so that its counter can be read below. It is
    // never put in the slot there and stays at 0.
    auto advertisement = std::make_shared<test_support::RecordingAdvertisementService>();
    // The slot belongs to this pass of the loop and is destroyed at its end, so the last service
    // does not stay behind for the next case.
    std::optional<Slot<plugins::IAdvertisementService>> slot;
    if (c.status) {
      advertisement->appTracking.status = *c.status;
      slot.emplace(advertisement);
    }
    Show();
    Authenticated(std::nullopt);
    // The test has given no answer to the permission request at this point, so a sign-in that
    // waited for one would be missing here.
    ASSERT_EQ(signIns.size(), 1u) << "the sign-in does not wait for the permission";
    EXPECT_EQ(advertisement->appTracking.fetches, c.fetches);
    // Compares presence with expectation, so the cases that do not ask must also leave the warning
    // out.
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Warn,
                            "ATT is not Determined. Request permission for tracking..."),
              c.fetches == 1);
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Debug,
                            "IAdvertisementService not registered: skipped"),
              !c.status);
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
  }
}

}  // namespace
}  // namespace game::test
