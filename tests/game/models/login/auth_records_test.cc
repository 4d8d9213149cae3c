/*
 * Checks the plain records behind a device login: which credentials make a guest, which user of a
 * cluster block is preferred, and how the records look as JSON. Records are built in code or
 * parsed from literal text, then compared by field or as exact text. Exact text matters because it
 * fixes the member order, the short names and which unset members are left out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/explicit_login_data.h"
#include "json/json_main.h"

namespace game {
namespace {

// Throws when the text gives no record, so the tests can use the returned value without checking
// it.
template <class T>
T Read(std::string_view text) {
  auto read = json::FromJsonStr<T>(text);
  if (!read) throw std::runtime_error("no record");
  return *std::move(read);
}

// The key is derived from the id, so user 1 has "key1". These primary credentials alone make the
// user a guest.
DeviceUser UserWith(int64_t id) {
  DeviceUser user;
  user.Credentials = PrimaryCredentials{id, "key" + std::to_string(id)};
  return user;
}

TEST(AuthRecordsTest, DeviceUserIsAGuestOnlyWithPrimaryCredentialsAlone) {
  // A user without any credentials is not a guest either.
  DeviceUser none;
  EXPECT_FALSE(none.IsGuest());

  DeviceUser guest = UserWith(1);
  EXPECT_TRUE(guest.IsGuest());

  DeviceUser apple = UserWith(1);
  apple.AppleCredentials = AppleCredentials{"p", "t"};
  EXPECT_FALSE(apple.IsGuest());

  DeviceUser store = UserWith(1);
  store.StoreCredentials = StoreCredentials{"pid"};
  EXPECT_FALSE(store.IsGuest());

  // A linked account without primary credentials: the missing primary part alone is enough to fail
  // the check.
  DeviceUser linkedOnly;
  linkedOnly.FacebookCredentials = FacebookCredentials{"i", "a"};
  EXPECT_FALSE(linkedOnly.IsGuest());

  DeviceUser global = UserWith(1);
  // Global credentials with an email but no password; setting the password below turns only the
  // second answer, since the user is no guest in either case.
  global.GlobalCredentials = GlobalAuthCredentials{"a@b.c", std::nullopt};
  EXPECT_FALSE(global.IsGuest());
  EXPECT_TRUE(global.IsGlobalWithoutPassword());
  global.GlobalCredentials->Password = "digest";
  EXPECT_FALSE(global.IsGlobalWithoutPassword());
}

TEST(AuthRecordsTest, BlockUserByPriorityPrefersTheNonGuest) {
  ClusterBlock block;
  // An empty block gives a null pointer, so callers have to check before using the result.
  EXPECT_EQ(block.GetUserByPriority(), nullptr);
  block.Guest = UserWith(1);
  ASSERT_NE(block.GetUserByPriority(), nullptr);
  EXPECT_EQ(block.GetUserByPriority()->Credentials->Id, 1);
  // The slot decides, not the credentials: this user has primary credentials only, yet wins
  // because it sits in NonGuest.
  block.NonGuest = UserWith(2);
  EXPECT_EQ(block.GetUserByPriority()->Credentials->Id, 2);
}

TEST(AuthRecordsTest, StateKeepsKeysInFieldOrderAndClustersInReceivedOrder) {
  // Cluster 7 stands before cluster 2 on purpose: a container that sorted its keys would swap them
  // and fail both the iteration check and the comparison of the text.
  const std::string text =
      R"({"u":{"7":{"g":{"c":{"i":5,"a":"k5"}},"h":"hash","c":{"i":7,"c":"en","s":["a.test:1","b.test:2"],)"
      R"("d":{"p":3,"l":"de","n":"Seven"}},"t":"bt"},"2":{"n":{"c":{"i":6,"a":"k6"},"a":{"p":"ap","it":"tok"}}}},)"
      R"("c":7,"t":"td"})";
  auto state = Read<DeviceAuthState>(text);
  ASSERT_EQ(state.ClusterIdToBlock.Count(), 2);
  auto it = state.ClusterIdToBlock.begin();
  EXPECT_EQ(it->first, 7);
  EXPECT_EQ((++it)->first, 2);
  const ClusterBlock& seven = state.ClusterIdToBlock[7];
  ASSERT_TRUE(seven.Cluster.has_value());
  EXPECT_EQ(seven.Cluster->Id, 7);
  EXPECT_EQ(seven.Cluster->SegmentAddresses.size(), 2u);
  EXPECT_EQ(seven.Cluster->Details->Name, "Seven");
  EXPECT_TRUE(seven.Guest->IsGuest());
  // Cluster 2 holds only a non-guest, whose Apple credentials stand beside the primary ones.
  EXPECT_FALSE(state.ClusterIdToBlock[2].NonGuest->IsGuest());
  EXPECT_EQ(state.CurrentClusterId, 7);
  // A state read and written back is the same text: the returning device sends what it stored.
  EXPECT_EQ(json::ToJsonStr(state), text);
}

TEST(AuthRecordsTest, EmptyRecordsLeaveAbsentMembersOut) {
  // Collections are written even when empty, as {} or [], while optional members without a value
  // disappear.
  EXPECT_EQ(json::ToJsonStr(DeviceAuthState{}), R"({"u":{}})");
  EXPECT_EQ(json::ToJsonStr(ClientData{}), R"({"l":[]})");
}

TEST(AuthRecordsTest, ExplicitLoginGoesAsNotANewGuestWithItsOneCredential) {
  auto platform = std::make_shared<SocialPlatformsCredentials>();
  platform->GooglePlayGamesCredentials = GooglePlayGamesCredentials{"pid1", "code"};
  auto login = ExplicitLoginData::FromSocialPlatformsCredential(platform);
  // The "n":0 is written although the test never sets it, and only the one platform given appears
  // under "sp".
  EXPECT_EQ(json::ToJsonStr(*login), R"({"n":0,"sp":{"gpgs":{"pid":"pid1","a":"code"}}})");
  try {
    // A null credential is refused with the parameter's name instead of producing a login without
    // credentials.
    ExplicitLoginData::FromSocialPlatformsCredential(nullptr);
    FAIL() << "no exception";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "credentials");
  }
}

TEST(AuthRecordsTest, ExplicitLoginIsGlobalWithoutPasswordOnlyWithAnEmail) {
  ExplicitLoginData login;
  EXPECT_FALSE(login.IsGlobalWithoutPassword());
  // Present global credentials are not enough: the email is still missing, so the answer stays
  // false until it is set.
  login.GlobalCredentials = GlobalAuthCredentials{};
  EXPECT_FALSE(login.IsGlobalWithoutPassword());
  login.GlobalCredentials->Email = "a@b.c";
  EXPECT_TRUE(login.IsGlobalWithoutPassword());
  login.GlobalCredentials->Password = "digest";
  EXPECT_FALSE(login.IsGlobalWithoutPassword());
}

TEST(AuthRecordsTest, DeviceDataSendsItsConstantsAndTheTypeAsANumber) {
  DeviceData data;
  data.DeviceType = DeviceOsId::Android;
  data.DeviceLocale = "en";
  data.AppClientVersion = "1.04";
  // The test sets only "ot", "l" and "cv". The other four members are written with the record's
  // own values, while further unset fields do not appear at all.
  EXPECT_EQ(json::ToJsonStr(data),
            R"({"ot":2,"l":"en","bt":"","bv":"","cv":"1.04","nm":1,"tc":""})");
}

TEST(AuthRecordsTest, OnlyPhonesWindowsAndMacHaveAServerDeviceNumber) {
  // Linux and Other have no number of their own and fall back to None, the same result as an
  // unknown device.
  const std::pair<plugins::DeviceType, DeviceOsId> cases[] = {
      {plugins::DeviceType::None, DeviceOsId::None},
      {plugins::DeviceType::IOS, DeviceOsId::IOs},
      {plugins::DeviceType::Android, DeviceOsId::Android},
      {plugins::DeviceType::Windows, DeviceOsId::WinStandalone},
      {plugins::DeviceType::Mac, DeviceOsId::OSXStandalone},
      {plugins::DeviceType::Linux, DeviceOsId::None},
      {plugins::DeviceType::Other, DeviceOsId::None},
  };
  for (const auto& [type, id] : cases) {
    EXPECT_EQ(DeviceOsIdOf(type), id) << static_cast<int>(type);
  }
}

TEST(AuthRecordsTest, DeviceDataTestDataListsTheFieldsInOrder) {
  DeviceData data;
  data.DeviceType = DeviceOsId::OSXStandalone;
  data.DeviceLocale = "de";
  data.VendorIdentifier = "v";
  // Unlike the JSON form, this text lists unset fields too, with nothing after the colon, and
  // gives the device type by name instead of number.
  EXPECT_EQ(data.TestData(),
            "DeviceType: OSXStandalone\nDeviceLocale: de\nOperatingSystem: \nOsVersion: \n"
            "Device: \nDeviceCodeName: \nApplicationClientName: \nAppClientVersion: \n"
            "ModelAndProduct: \nApiLevel: \nIncrementalVersion: \nAndroidId: \nVersionCode: \n"
            "AdvertiserIdentifier: \nVendorIdentifier: v\n");
}

TEST(AuthRecordsTest, SuccessReadsTheGameServerCredentials) {
  // The credentials are gathered from two levels: the user id from "i" inside "sd", the key, seed
  // and secure flag from "a", "s" and "sc" at the top.
  auto success = Read<AuthenticateExtResultSuccessDto>(
      R"({"sd":{"i":"um42","l":"en","p":["email"],"gi":9},"nm":{"d":{"s":"hd"},"h":"mh","u":"cdn"},)"
      R"("a":"gk","s":"gs","sc":true})");
  auto credentials = success.ReadSettings();
  ASSERT_NE(credentials, nullptr);
  EXPECT_EQ(credentials->UserSocialId, "um42");
  EXPECT_EQ(credentials->AuthKey, "gk");
  EXPECT_EQ(credentials->AuthSeed, "gs");
  EXPECT_TRUE(credentials->UseSecureConnection);
  EXPECT_EQ(success.SocialData->VelmoraGlobalId, 9);
  // The manifest entry has a hash and an address but no serialized manifest, which must read as
  // absent and not as an empty text.
  EXPECT_FALSE(success.EngineManifestDtoV2->ManifestSerialized.has_value());
  EXPECT_EQ(success.EngineManifestDtoV2->DeviceSpecificInfo->Suffix, "hd");

  // Without social data the settings can still be read; the user id is then an empty string.
  auto plain = Read<AuthenticateExtResultSuccessDto>(R"({"a":"gk","s":"gs","sc":false})");
  EXPECT_FALSE(plain.ReadSettings()->UseSecureConnection);
  EXPECT_EQ(plain.ReadSettings()->UserSocialId, "");
}

}  // namespace
}  // namespace game
