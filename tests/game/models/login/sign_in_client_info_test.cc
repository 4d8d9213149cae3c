// The client's info that the sign-in request carries: its keys in wire order and its hash.
#include "game/models/login/client_info.h"

#include <gtest/gtest.h>

#include "core/models/settings/build_settings.h"
#include "json/json_main.h"
#include "plugins/device/device_service.h"
#include "support/fake_device_service.h"

namespace game {
namespace {

TEST(ClientInfoTest, KeepsTheWireOrderOfItsKeysAndHashesInItsOwnOrder) {
  test_support::FakeDeviceService device("30");
  device.facts.osVersion = "6.1";
  device.facts.device = "Linux x86_64";
  device.facts.locale = "de-DE";
  device.facts.coresCount = 8;
  device.facts.screenPixelsX = 1920;
  device.facts.dpiX = 96;
  ClientInfo info(&device, {{1, "um7"}, {2, "um9"}}, "1023");
  // What this client sends: the values without a source at their defaults, the texts without
  // one and the tracking state (none on Linux) left out.
  EXPECT_EQ(json::ToJsonStr(info),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","cc":8,"pn":"","gn":"","gm":0,"dm":0,"ab":0,"hde":0,"fps":0,)"
            R"("ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"","c":"1023","r":0,)"
            R"("wsg":0,"nt":0,"o":0,"x":1920,"y":0,"dx":96,"dy":0,"ua":"","pa":"","fv":""})");
  // Every member, in wire order.
  ClientInfo full = info;
  full.IpAddress = "10.0.0.1";
  full.InputUrl = "u";
  full.ApplicationClientName = "b";
  full.AttStatus = AttStatus::Denied;
  EXPECT_EQ(json::ToJsonStr(full),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","p":"10.0.0.1","cc":8,"pn":"","gn":"","gm":0,"dm":0,"ab":0,)"
            R"("hde":0,"fps":0,"ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"",)"
            R"("c":"1023","r":0,"wsg":0,"url":"u","nt":0,"b":"b","o":0,"x":1920,"y":0,)"
            R"("dx":96,"dy":0,"ua":"","pa":"","fv":"","att":2})");
  // The hash order differs from the wire order: swapping the values of two members that change
  // places between the orders changes the hash.
  ClientInfo swapped = info;
  swapped.ClientType = core::ClientType::Web;
  EXPECT_NE(swapped.CalcHash(), info.CalcHash());
  const ClientInfo same(&device, {{1, "um7"}, {2, "um9"}}, "1023");
  EXPECT_EQ(same.CalcHash(), info.CalcHash());
  ClientInfo otherAccounts = info;
  otherAccounts.UserInfos[1].UserSocialId = "um8";
  EXPECT_NE(otherAccounts.CalcHash(), info.CalcHash());
}

}  // namespace
}  // namespace game
