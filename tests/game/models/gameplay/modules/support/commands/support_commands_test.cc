// The support commands and the support service over the real login model, the real help-desk
// wrapper and a scripted help-desk SDK whose answers reach the wrapper's receiver object through
// the engine host: the preparation's order and arguments, the ticket lists' split, the new
// ticket's read mark and key, a comment, the direct reads, and every failure ending once.

#include "game/models/gameplay/modules/support/commands/support_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/support/service/support_service.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/helpdesk/raw_json.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_wrapper.h"
#include "support/auth_cmd_fixture.h"
#include "support/scoped_service.h"
#include "support/scripted_help_desk_sdk.h"

namespace game {
namespace {

using platform::helpdesk::ParseRawJson;
using platform::helpdesk::RawValue;
using platform::helpdesk::test::ScriptedHelpDeskSdk;
using plugins::TicketStatus;

// The ids are pasted into the JSON text unescaped, so they must contain no quote or backslash.
plugins::ZendeskConfigData SupportConfiguration(const std::string& formIds) {
  return json::FromJsonStr<plugins::ZendeskConfigData>(
             R"({"_zendeskSupportUrl":"http://127.0.0.1:1/helpdesk","_zendeskSupportAppId":"app",)"
             R"("_zendeskSupportClientId":"client","_categoryId":"3","_formIds":")" +
             formIds + "\"}")
      .value();
}

// A list answer of tickets "id:status:comments".
RawValue TicketListAnswer(const std::vector<std::string>& tickets) {
  std::string text = "[";
  for (const auto& ticket : tickets) {
    // The first and last colons cut the text: "1:open:2" gives id 1, status open and 2 comments.
    // The id and the count are written without quotes, so both must be numbers. The opening
    // bracket alone has size 1, which is why a comma is added only from the second ticket on.
    const auto first = ticket.find(':');
    const auto second = ticket.rfind(':');
    text += (text.size() > 1 ? "," : "") + std::string(R"({"id":)") + ticket.substr(0, first) +
            R"(,"status":")" + ticket.substr(first + 1, second - first - 1) +
            R"(","subject":"s","createdAt":"1000","commentCount":)" + ticket.substr(second + 1) +
            "}";
  }
  return ParseRawJson(text + "]");
}

// An absent list gives "none" and an empty one gives an empty text, so the two can be told apart.
// Order and duplicates are kept.
std::string ListedIds(const std::optional<SupportWrapperReadonly::TicketList>& list) {
  if (!list) return "none";
  std::string ids;
  for (const auto& ticket : *list) ids += (ids.empty() ? "" : ",") + ticket->Id;
  return ids;
}

// Drives each command by hand. A test starts it, drains the main thread so that its step reaches
// the scripted SDK, then answers the request by its recorded text. Answer and Fail drain again,
// which lets the command go on to its next request or end.
class SupportCommandsTest : public test::AuthCmdFixture {
 protected:
  SupportCommandsTest() {
    // Done before the first service is made and again after the last one stops, so that tests do
    // not see each other's records.
    ForgetSavedRecords();
    deviceService->facts.locale = "de_DE";
    auto object = host.CreateObject("ZendeskPlugin");
    host.AddObject(object);
    // Must be set before MakeService, whose lambda copies this pointer and hands it to Init.
    behaviour = object->AddComponent<plugins::ZendeskBehaviour>();
    // The spaces are deliberate: the request expected later is "GetTicketForms 12,34", so the ids
    // must be trimmed.
    MakeService(" 12, 34");
  }
  ~SupportCommandsTest() override {
    service->Uninitialize();
    ForgetSavedRecords();
  }

  // Replaces the current service, stopping the old one first. Tests call it again to get other
  // form ids or a fresh service.
  void MakeService(const std::string& formIds) {
    if (service) service->Uninitialize();
    std::shared_ptr<plugins::IZendeskWrapper> made;
    try {
      // Ids that Create rejects with a FormatException leave the wrapper empty, and the service is
      // still built, so a test can examine support that is unavailable.
      made = plugins::Zendesk::Create(sdk, SupportConfiguration(formIds));
    } catch (const base::FormatException&) {
    }
    wrapper = made;
    service = std::make_shared<SupportService>(
        [made, b = behaviour](std::shared_ptr<plugins::IStateStorage> storage) {
          made->Init(b, std::move(storage), platform::helpdesk::SdkLogLevel::Debug);
          return made;
        },
        SupportConfiguration(formIds));
    // emplace destroys the old registration before it makes the new one. Commands made from here
    // on find this service.
    slot.emplace(service);
    service->Initialize();
  }

  core::IGuardService<ILoginModel>& LoginGuard() {
    return static_cast<core::IGuardService<ILoginModel>&>(*models);
  }
  const SupportWrapperReadonly& Support() { return LoginGuard().Read().Model()->Support(); }
  // Answers the request and delivers what the main thread queued.
  void Answer(std::string_view request, RawValue value) {
    // The request must match the SDK's text exactly, trailing space included. A failed ASSERT
    // leaves only this helper, so the calling test runs on.
    ASSERT_TRUE(sdk->Answer(request, std::move(value))) << request;
    DrainMainThread();
  }
  void Fail(std::string_view request, int64_t code, const std::string& text) {
    ASSERT_TRUE(sdk->Fail(request, code, text)) << request;
    DrainMainThread();
  }
  // The key under which the signed-in account's tickets are listed, built from the credentials id
  // of the device user and the current cluster. It needs a successful Authenticate first, since
  // the cluster is dereferenced unchecked.
  std::string Key() {
    auto guard = LoginGuard().Read();
    const auto& auth = guard.Model()->Login().Auth();
    const auto cluster = auth.GetCurrentClusterId();
    return SupportWrapperReadonly::GetUniqueKeyForUser(
        auth.GetDeviceUser(*cluster)->Credentials->Id, cluster);
  }

  // Members are destroyed in reverse order: the registration goes first, then the service, and the
  // host last, after everything that holds its component.
  platform::engine::Host host{platform::engine::HostOptions{}};
  std::shared_ptr<ScriptedHelpDeskSdk> sdk = std::make_shared<ScriptedHelpDeskSdk>();
  std::shared_ptr<plugins::ZendeskBehaviour> behaviour;
  std::shared_ptr<plugins::IZendeskWrapper> wrapper;
  std::shared_ptr<SupportService> service;
  std::optional<core::test::ScopedService<ISupportService>> slot;
};

TEST_F(SupportCommandsTest, ThePreparationSignsInFetchesFormsMigratesAndSplitsTheTickets) {
  // A ticket written before the account existed is listed under "Anonym".
  auto create = Start(std::make_shared<CreateTicketCmd>(plugins::TicketData{}));
  DrainMainThread();
  // The subject is empty, so the request text ends in a space.
  Answer("CreateRequest ", ParseRawJson(R"({"id":9,"subject":""})"));
  EXPECT_EQ(create->ok, 1);
  EXPECT_EQ(service->Name(), deviceService->DeviceUniqueIdentifier());
  ASSERT_TRUE(Authenticate());

  const auto name = service->Name();
  const auto email = service->Email();
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  // Before signing in, the name was the device identifier.
  EXPECT_EQ(name.rfind("um", 0), 0u);
  EXPECT_EQ(email, deviceService->DeviceUniqueIdentifier() + "@players.helpdesk.invalid");

  auto outcome = Start(std::make_shared<PrepareSupportCmd>());
  DrainMainThread();
  EXPECT_EQ(outcome->starting, 1);
  const auto calls = sdk->CallTexts();
  ASSERT_GE(calls.size(), 3u);
  // The support name goes in as the e-mail and the support e-mail as the name.
  EXPECT_EQ(calls[calls.size() - 3], "SetAnonymousIdentity " + email + " " + name);
  EXPECT_EQ(calls[calls.size() - 2], "SetUserLocale de_DE");
  EXPECT_EQ(calls.back(), "GetTicketForms 12,34");
  Answer("GetTicketForms 12,34",
         ParseRawJson(R"([{"id":12,"displayName":"Help","ticketFields":[]}])"));
  ASSERT_TRUE(service->TicketForms());
  EXPECT_EQ(service->TicketForms()->at(0).Name, "Help");
  // Ticket 1 comes twice and ticket 2 is solved, to show that the open list is taken as it comes,
  // without merging or filtering.
  Answer("GetRequests", TicketListAnswer({"1:open:1", "2:solved:1", "1:open:2"}));
  Answer("GetRequestsWithStatus closed", TicketListAnswer({"3:closed:1"}));
  // Ticket 9 was created by this player but is in neither list. It is asked for on its own, the
  // command stays unfinished until that answer, and the ticket then goes to the end of the open
  // list.
  EXPECT_EQ(outcome->finished, 0);
  Answer("GetRequest 9", TicketListAnswer({"9:new:1"}).Items()->at(0));
  EXPECT_EQ(outcome->ok, 1);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_EQ(ListedIds(Support().Tickets()),
            "1,2,1,9");  // solved stays open; duplicates kept in order
  EXPECT_EQ(ListedIds(Support().ClosedTickets()), "3");
  // Signing in and the other steps may record events too, so only the presence of this one is
  // checked.
  const auto raised = events->Recorded();
  EXPECT_NE(std::find(raised.begin(), raised.end(),
                      "SupportWrapperReadonly.OnReplyCountChange(ILoginModelReadonly)"),
            raised.end());
  // The migration moved the ticket to the account's key.
  const auto& created = *Support().State().TicketsCreatedByUser;
  EXPECT_FALSE(created.ContainsKey("Anonym"));
  EXPECT_EQ(created[Key()], std::vector<std::string>{"9"});
}

TEST_F(SupportCommandsTest, ANewTicketIsReadAndListedUnderAnonymWithoutAnAccount) {
  plugins::TicketData data;
  data.Subject = "Lost sword";
  auto cmd = std::make_shared<CreateTicketCmd>(data);
  auto outcome = Start(cmd);
  DrainMainThread();
  Answer("CreateRequest Lost sword", ParseRawJson(R"({"id":42,"subject":"Lost sword"})"));
  EXPECT_EQ(outcome->ok, 1);
  EXPECT_EQ(cmd->Output(), "42");
  const auto& state = Support().State();
  ASSERT_TRUE(state.TicketsReadInformation);
  // A new ticket starts with one comment counted as read, so the player's own text is not shown as
  // a new reply.
  EXPECT_EQ((*state.TicketsReadInformation)["42"], 1);
  ASSERT_TRUE(state.TicketsCreatedByUser);
  EXPECT_EQ((*state.TicketsCreatedByUser)["Anonym"], std::vector<std::string>{"42"});
  EXPECT_FALSE(Support().Tickets());  // listed only by the next refresh

  // With an account the same command files the ticket under the account's key instead of "Anonym".
  ASSERT_TRUE(Authenticate());
  auto second = std::make_shared<CreateTicketCmd>(data);
  Start(second);
  DrainMainThread();
  Answer("CreateRequest Lost sword", ParseRawJson(R"({"id":43,"subject":"Lost sword"})"));
  EXPECT_EQ((*Support().State().TicketsCreatedByUser)[Key()], std::vector<std::string>{"43"});
}

TEST_F(SupportCommandsTest, AFailedFormsRequestStopsBeforeTheMigrationAndTheTickets) {
  auto cmd = std::make_shared<PrepareSupportCmd>();
  auto outcome = Start(cmd);
  DrainMainThread();
  Fail("GetTicketForms 12,34", 500, "down");
  EXPECT_EQ(outcome->error, 1);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_EQ(outcome->ok, 0);
  ASSERT_TRUE(cmd->Error());
  EXPECT_EQ(cmd->Error()->Code, 500);
  EXPECT_EQ(cmd->Error()->Description, "down");
  // The forms request is still the last one, so neither ticket list was asked for after the
  // failure.
  EXPECT_EQ(sdk->Requests().back(), "GetTicketForms 12,34");
  EXPECT_FALSE(service->TicketForms());
  EXPECT_TRUE(errors->Reports().empty());  // never the command error service
}

TEST_F(SupportCommandsTest, ARefreshSplitsTheListsAndAFailedOneKeepsThem) {
  auto outcome = Start(std::make_shared<UpdateTicketsCmd>());
  DrainMainThread();
  Answer("GetRequests", TicketListAnswer({"1:pending:1"}));
  Answer("GetRequestsWithStatus closed", TicketListAnswer({"2:closed:1"}));
  EXPECT_EQ(outcome->ok, 1);
  EXPECT_EQ(ListedIds(Support().Tickets()), "1");
  EXPECT_EQ(ListedIds(Support().ClosedTickets()), "2");

  auto failing = Start(std::make_shared<UpdateTicketsCmd>());
  DrainMainThread();
  // The open list has arrived by the time the closed one fails, yet ticket 5 must not appear: the
  // lists are stored only once both are in.
  Answer("GetRequests", TicketListAnswer({"5:open:1"}));
  Fail("GetRequestsWithStatus closed", 503, "busy");
  EXPECT_EQ(failing->error, 1);
  EXPECT_EQ(failing->finished, 1);
  EXPECT_EQ(ListedIds(Support().Tickets()), "1");
}

TEST_F(SupportCommandsTest, ACommentWithoutAttachmentCarriesNoneAndLeavesTheTicketRead) {
  auto refresh = Start(std::make_shared<UpdateTicketsCmd>());
  DrainMainThread();
  Answer("GetRequests", TicketListAnswer({"5:open:2"}));
  Answer("GetRequestsWithStatus closed", TicketListAnswer({}));
  {
    // The inner block releases the edit guard before the command starts, because the command has
    // to update the model itself.
    auto guard = LoginGuard().Edit();
    guard.Model()->Support().UpdateReadCommentCount("5", 2);
  }
  auto outcome = Start(std::make_shared<AddCommentCmd>("5", "Thanks", std::string()));
  DrainMainThread();
  // An empty attachment name adds nothing to the request, and an empty answer is enough for
  // success.
  Answer("AddComment 5 Thanks", RawValue());
  EXPECT_EQ(outcome->ok, 1);
  // The player's own comment raises the read count from 2 to 3; otherwise it would make the ticket
  // look unread.
  EXPECT_EQ((*Support().State().TicketsReadInformation)["5"], 3);
  EXPECT_TRUE(Support().TicketIsRead(*Support().Tickets()->at(0)));  // 3 comments, 3 seen
}

TEST_F(SupportCommandsTest, TheDirectReadsTakeTheSdksAnswerAndAMalformedOneFailsOnce) {
  auto list = Start(std::make_shared<GetTicketsCmd>());
  DrainMainThread();
  // Unlike the refresh, this command sends a single request and stores the answer unsplit, so the
  // closed list stays unset.
  Answer("GetRequests", TicketListAnswer({"1:open:1", "2:closed:1"}));
  EXPECT_EQ(list->ok, 1);
  EXPECT_EQ(ListedIds(Support().Tickets()), "1,2");  // closed ones included
  EXPECT_FALSE(Support().ClosedTickets());

  auto single = std::make_shared<GetTicketWithoutHistory>("7");
  auto outcome = Start(single);
  DrainMainThread();
  Answer("GetRequest 7",
         ParseRawJson(R"({"id":7,"status":"hold","subject":"Gems","createdAt":"86400000",)"
                      R"("commentCount":4})"));
  ASSERT_EQ(outcome->ok, 1);
  EXPECT_EQ(single->Output()->Id, "7");
  EXPECT_EQ(single->Output()->Status, TicketStatus::Hold);
  EXPECT_EQ(single->Output()->Subject, "Gems");
  EXPECT_EQ(single->Output()->CommentCount, 4);

  for (const char* request : {"GetRequest 8", "GetRequests"}) {
    SCOPED_TRACE(request);
    std::shared_ptr<Outcome> malformed =
        std::string_view(request) == "GetRequests"
            ? Start(std::make_shared<GetTicketsCmd>())
            : Start(std::make_shared<GetTicketWithoutHistory>("8"));
    DrainMainThread();
    // A ticket without "createdAt" (and, for the single read, a list where the record belongs).
    Answer(request, ParseRawJson(R"([{"id":8,"status":"open"}])"));
    // The SDK itself reported success here, so the error arises from reading the answer. It must
    // still end the command exactly once.
    EXPECT_EQ(malformed->error, 1);
    EXPECT_EQ(malformed->finished, 1);
    EXPECT_EQ(malformed->ok, 0);
  }
}

TEST_F(SupportCommandsTest, WithoutUsableFormIdsSupportIsUnavailableAndCommandsEndAtOnce) {
  // "x" is not a number, so the whole list is refused although 12 is valid.
  MakeService("12,x");
  EXPECT_FALSE(service->IsSupportAvailable());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "The help desk cannot be used"));
  const auto before = sdk->CallTexts().size();
  auto cmd = std::make_shared<PrepareSupportCmd>();
  // The main thread is not drained: the command has to end inside Start, without an error record
  // and without calling the SDK.
  auto outcome = Start(cmd);
  EXPECT_EQ(outcome->starting, 1);
  EXPECT_EQ(outcome->error, 1);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_FALSE(cmd->Error());
  EXPECT_EQ(sdk->CallTexts().size(), before);
  service->SetToken("push", "de-DE");  // nothing to send it to
  EXPECT_EQ(sdk->CallTexts().size(), before);
}

TEST_F(SupportCommandsTest, AStepQueuedBeforeTheHelpDeskStoppedEndsItsCommandWithAnError) {
  // Each command made over a fresh service, which it pulls when made.
  const auto check = [this](const char* name, const auto& make) {
    SCOPED_TRACE(name);
    MakeService(" 12, 34");
    // Taken after MakeService, so calls made while the service starts are not counted.
    const auto before = sdk->CallTexts().size();
    const auto cmd = make();
    // Started off the main thread, the step waits for the main thread's next pass.
    std::shared_ptr<Outcome> outcome;
    // Joining at once fixes the order: the step is queued, then the service stops, then the queue
    // runs.
    std::thread([&] { outcome = Start(cmd); }).join();
    // The next MakeService or the fixture's destructor calls this on the same service again, so
    // Uninitialize must accept a second call.
    service->Uninitialize();  // the application stops before the main thread runs the step
    DrainMainThread();
    EXPECT_EQ(outcome->error, 1);
    EXPECT_EQ(outcome->finished, 1);
    EXPECT_EQ(outcome->ok, 0);
    EXPECT_EQ(sdk->CallTexts().size(), before) << "nothing reaches the help desk";
    ASSERT_TRUE(cmd->Error());
    EXPECT_EQ(cmd->Error()->Description, "The help desk has stopped");
  };
  check("preparation", [] { return std::make_shared<PrepareSupportCmd>(); });
  check("refresh", [] { return std::make_shared<UpdateTicketsCmd>(); });
  check("new ticket", [] { return std::make_shared<CreateTicketCmd>(plugins::TicketData{}); });
}

// A login model whose edit guard cannot be had.
class RefusingGuardService final : public core::IGuardService<ILoginModel> {
 public:
  explicit RefusingGuardService(std::shared_ptr<core::IGuardService<ILoginModel>> inner)
      : _inner(std::move(inner)) {}
  core::Guard<ILoginModel> Read() override { return _inner->Read(); }
  core::Guard<ILoginModel> TryRead() override { return _inner->TryRead(); }
  core::Guard<ILoginModel> ReadOrUseCurrent() override { return _inner->ReadOrUseCurrent(); }
  // Only this way of editing refuses; the others are passed on. Work that reads the model
  // therefore gets through and fails where it asks for the edit guard.
  core::Guard<ILoginModel> Edit() override { throw base::InvalidOperationException("model busy"); }
  core::Guard<ILoginModel> TryEdit() override { return _inner->TryEdit(); }
  core::Guard<ILoginModel> EditOrUseCurrent() override { return _inner->EditOrUseCurrent(); }

 private:
  std::shared_ptr<core::IGuardService<ILoginModel>> _inner;
};

TEST_F(SupportCommandsTest, AFailureOfTheWorkEndsTheCommandOnceWithItsMessage) {
  std::shared_ptr<CreateTicketCmd> cmd;
  {
    // The replacement covers only the command's construction. The command keeps the guard service
    // it found then, so it still meets the refusal after the real one is back in place.
    core::test::ScopedService<core::IGuardService<ILoginModel>> refusing{
        std::make_shared<RefusingGuardService>(models)};
    cmd = std::make_shared<CreateTicketCmd>(plugins::TicketData{});
  }
  auto outcome = Start(cmd);
  DrainMainThread();
  // The help desk accepts the ticket, so the failure comes afterwards, when the result is to be
  // stored in the model.
  Answer("CreateRequest ", ParseRawJson(R"({"id":5,"subject":""})"));
  EXPECT_EQ(outcome->error, 1);
  EXPECT_EQ(outcome->finished, 1);
  EXPECT_EQ(outcome->ok, 0);
  ASSERT_TRUE(cmd->Error());
  // An exception brings no help-desk code, so the code is 0 and its message becomes the
  // description.
  EXPECT_EQ(cmd->Error()->Code, 0);
  EXPECT_EQ(cmd->Error()->Description, "model busy");
}

TEST_F(SupportCommandsTest, ThePushTokenGoesToTheHelpDeskWithItsLocale) {
  service->SetToken("push-1", std::string("de-DE"));
  service->SetToken("push-2", std::nullopt);
  const auto requests = sdk->Requests();
  EXPECT_EQ(requests[requests.size() - 2], "EnablePush push-1 de-DE");
  // Without a locale the request keeps the separating space and ends there.
  EXPECT_EQ(requests.back(), "EnablePush push-2 ");
}

}  // namespace
}  // namespace game
