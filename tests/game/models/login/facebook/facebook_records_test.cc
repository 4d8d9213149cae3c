// The Graph records and the permission checks.
#include "game/models/login/facebook/facebook_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_main.h"

namespace game {
namespace {

// A text that does not read makes value() throw, so a mistyped sample fails the test instead of
// giving an empty record.
FacebookPermissions ReadPermissions(const std::string& text) {
  return json::JsonCore::DeserializeStr<FacebookPermissions>(text).value();
}

TEST(FacebookPermissionsTest, FirstPermissionOfTheNameDecides) {
  auto permissions = ReadPermissions(
      R"({"data":[{"permission":"email","status":"declined"},{"permission":"Email","status":"granted"},)"
      R"({"permission":"email","status":"granted"},{"permission":"public_profile","status":"granted"}]})");
  // Names are compared with their case. The first "email" entry is declined and hides the granted
  // one further on, while "Email" is found as an entry of its own.
  EXPECT_FALSE(permissions.HasPermission("email"));
  EXPECT_TRUE(permissions.HasPermission("Email"));
  EXPECT_TRUE(permissions.HasPermission("public_profile"));
  EXPECT_FALSE(permissions.HasPermission(""));
  EXPECT_FALSE(permissions.HasPermission("user_friends"));
  // Four entries give three names, with email listed twice and no "Email". A name in this list
  // therefore does not imply that HasPermission returns true for it.
  EXPECT_EQ(permissions.GetPermissions(),
            (std::vector<std::string>{"email", "email", "public_profile"}));
  EXPECT_FALSE(FacebookPermissions{}.HasPermission("email"));
  EXPECT_TRUE(FacebookPermissions{}.GetPermissions().empty());
}

TEST(FacebookPermissionsTest, AppendAddsTheDeniedNamesAsGranted) {
  auto permissions = ReadPermissions(R"({"data":[{"permission":"email","status":"declined"}]})");
  // The declined entry is neither replaced nor removed. As the first entry of a name decides,
  // HasPermission("email") would still be false after this call.
  permissions.Append(std::vector<std::string>{"email", "user_friends"});
  EXPECT_EQ(json::ToJsonStr(permissions), R"({"data":[{"permission":"email","status":"declined"},)"
                                          R"({"permission":"email","status":"granted"},)"
                                          R"({"permission":"user_friends","status":"granted"}]})");

  // Append does not create a missing list, and it leaves an empty one empty; names are added only
  // where entries were read before.
  FacebookPermissions none;
  none.Append(std::vector<std::string>{"email"});
  EXPECT_FALSE(none.Data);
  auto empty = ReadPermissions(R"({"data":[]})");
  empty.Append(std::vector<std::string>{"email"});
  EXPECT_TRUE(empty.Data->empty());
}

TEST(FacebookAccountInfoTest, ProfileReadsTheGraphFieldsWithTheIdAsText) {
  auto info = json::JsonCore::DeserializeStr<FacebookAccountInfo>(
                  R"({"id":"10153","name":"Ann","first_name":"A","last_name":"L","timezone":-3,)"
                  R"("picture":{"data":{"url":"https://p.example/a","is_silhouette":true}},)"
                  R"("permissions":{"data":[{"permission":"email","status":"granted"}]}})")
                  .value();
  // The id arrives as the text "10153" and is read into a number.
  EXPECT_EQ(info.Id, 10153);
  EXPECT_EQ(info.SecondName, "L");
  EXPECT_EQ(info.TimeZone, -3);
  // A fatal check on both levels, because the lines below dereference the picture and its data.
  ASSERT_TRUE(info.Picture && info.Picture->Data);
  EXPECT_EQ(info.Picture->Data->Url, "https://p.example/a");
  EXPECT_TRUE(info.Picture->Data->IsSilhouette);
  EXPECT_TRUE(info.Permissions->HasPermission("email"));
}

}  // namespace
}  // namespace game
