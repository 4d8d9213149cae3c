// The help-desk commands over a scripted SDK whose answers travel the engine-message road to the
// behaviour: the ticket-list queue's order and failures, the repeat on a database collision, the
// handlers' order and single completion, the locally made comment, malformed answers, and the
// behaviour's four native messages.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/helpdesk/raw_json.h"
#include "platform/helpdesk/raw_value.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_commands.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_help_desk_sdk.h"

namespace plugins {
namespace {

using platform::helpdesk::HelpDeskError;
using platform::helpdesk::ParseRawJson;
using platform::helpdesk::RawValue;
using platform::helpdesk::test::ScriptedHelpDeskSdk;
using test_support::LogCapture;

// Runs the help-desk commands over a scripted SDK and compares what they report with what each
// test expects. A test builds a command on the fixture's SDK, attaches handlers and calls Execute,
// then answers or fails the request by its recorded text, such as "GetRequest 5". The answer
// reaches the ZendeskReceiver object as an engine message, its behaviour passes the text to the
// SDK's OnResponse, and from there it gets to the command's handlers. Handlers are attached before
// Execute because an SDK may answer inside that call. The fixture's event log is shared by the
// commands of a test, so tests that run several clear it in between.
RawValue Tickets(const std::vector<int>& ids) {
  std::string text = "[";
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto id = std::to_string(ids[i]);
    // The comma goes in front of each record but the first, so {1, 2} gives two records with one
    // comma between them and an empty list gives "[]". The std::string around the raw literal is
    // needed because two character pointers cannot be added.
    text += (i ? "," : "") + std::string(R"({"id":)") + id + R"(,"status":"open","subject":"s)" +
            id + R"(","createdAt":"1000","commentCount":1})";
  }
  return ParseRawJson(text + "]");
}

// Status, time, comment count and subject differ from the records of Tickets, so a test can tell a
// singly fetched ticket from a listed one: OneTicket(5) has the subject "one5", where the list
// would give "s5".
RawValue OneTicket(int id) {
  const auto text = std::to_string(id);
  return ParseRawJson(R"({"id":)" + text + R"(,"status":"pending","subject":"one)" + text +
                      R"(","createdAt":"2000","commentCount":2})");
}

// Keeps order and duplicates, which the gathering test relies on. Each pointer is dereferenced, so
// the list must hold no null ticket.
std::vector<std::string> Ids(const TicketList& tickets) {
  std::vector<std::string> ids;
  for (const auto& ticket : tickets) ids.push_back(ticket->Id);
  return ids;
}

class ZendeskCommandsTest : public platform::engine::test::EngineFixture {
 public:
  // The object's name and the first argument of the SDK's Initialize must be the same text, since
  // answers are addressed to the object by that name.
  ZendeskCommandsTest() {
    auto object = host->CreateObject("ZendeskReceiver");
    host->AddObject(object);
    behaviour = object->AddComponent<ZendeskBehaviour>();
    // The lambda captures the fixture and looks up its sdk member at each message. A test may
    // therefore replace sdk, and answers then go to the new one without initializing the behaviour
    // again.
    behaviour->Initialize([this](const std::string& text) { sdk->OnResponse(text); });
    sdk->Initialize("ZendeskReceiver", "http://127.0.0.1/helpdesk", "app", "client");
  }

  // Records what the command reports: "ok <n>", "error <code> <text>", "finished".
  template <class T>
  void Watch(ZendeskCmd<T>& cmd) {
    // The handlers write to the fixture's log, so a watched command must not report after the
    // fixture is gone. The result value is not recorded; a test that needs it attaches an IfOk of
    // its own as well.
    cmd.IfOk([this](const T&) { events.push_back("ok"); })
        .IfError([this](const HelpDeskError& e) {
          events.push_back("error " + std::to_string(e.Code) + " " + e.Description);
        })
        .IfFinished([this](ZendeskCmd<T>&) { events.push_back("finished"); });
  }

  // The owning reference to the SDK. Commands do not keep it alive themselves, so it has to last
  // until their answers are in.
  std::shared_ptr<ScriptedHelpDeskSdk> sdk = std::make_shared<ScriptedHelpDeskSdk>();
  std::shared_ptr<ZendeskBehaviour> behaviour;
  std::vector<std::string> events;
};

TEST_F(ZendeskCommandsTest, AllTicketsRunsItsStepsInOrderAndGathersEveryAnswer) {
  // Each case pairs the command's switches with the exact requests expected. User tickets given
  // with their switch off are ignored, as "7" is in the first and third cases, and the switch with
  // an empty list adds no request, as in the second.
  struct Case {
    bool withClosed;
    bool withUserTickets;
    std::vector<std::string> userTickets;
    std::vector<std::string> requests;
  };
  const std::vector<Case> cases = {
      {false, false, {"7"}, {"GetRequests"}},
      {false, true, {}, {"GetRequests"}},
      {true, false, {"7"}, {"GetRequests", "GetRequestsWithStatus closed"}},
      {true,
       true,
       {"7", "1"},
       {"GetRequests", "GetRequestsWithStatus closed", "GetRequest 7", "GetRequest 1"}},
  };
  for (const auto& c : cases) {
    // A new SDK for each case lets Requests() start empty, so the whole history can be compared at
    // the end. It is initialized with the receiver's name again, or its answers would not find the
    // behaviour.
    sdk = std::make_shared<ScriptedHelpDeskSdk>();
    sdk->Initialize("ZendeskReceiver", "", "", "");
    auto cmd =
        std::make_shared<GetAllTicketsCmd>(sdk, c.userTickets, c.withClosed, c.withUserTickets);
    // Optional, so that a command that never reported differs from one that delivered an empty
    // list.
    std::optional<TicketList> delivered;
    cmd->IfOk([&](const TicketList& tickets) { delivered = tickets; });
    cmd->Execute();
    // Each step is sent only once the one before it has answered.
    for (const auto& request : c.requests) {
      // Looking at the last request shows that nothing was sent ahead: a command that queued two
      // requests at once would already have the later one at the back.
      ASSERT_EQ(sdk->Requests().back(), request);
      if (request == "GetRequests") sdk->Answer(request, Tickets({1, 2}));
      if (request == "GetRequestsWithStatus closed") sdk->Answer(request, Tickets({3}));
      // The trailing space keeps "GetRequests" from matching. The prefix with its space is 11
      // characters long, so substr(11) turns "GetRequest 7" into "7".
      if (request.starts_with("GetRequest "))
        sdk->Answer(request, OneTicket(std::stoi(request.substr(11))));
    }
    EXPECT_EQ(sdk->Requests(), c.requests);
    ASSERT_TRUE(delivered);
    // The expected order is the order of the steps. With both switches on and user tickets 7 and 1
    // this builds 1, 2, 3, 7, 1.
    std::vector<std::string> expected = {"1", "2"};
    if (c.withClosed) expected.push_back("3");
    if (c.withUserTickets) {
      for (const auto& id : c.userTickets) expected.push_back(id);
    }
    EXPECT_EQ(Ids(*delivered), expected);  // "1" twice when it is also a user ticket
  }
}

// The two kinds of step fail differently: a ticket fetched by its id may be missing from the
// result, while a failed list ends the command with that list's error.
TEST_F(ZendeskCommandsTest, AFailingSingleStepIsSkippedAndAFailingListStepEndsTheCommand) {
  auto skipping =
      std::make_shared<GetAllTicketsCmd>(sdk, std::vector<std::string>{"8", "9"}, false, true);
  TicketList delivered;
  skipping->IfOk([&](const TicketList& tickets) { delivered = tickets; });
  Watch(*skipping);
  skipping->Execute();
  sdk->Answer("GetRequests", Tickets({1}));
  // Ticket 8 fails and the queue moves on to 9. The 404 leaves no entry in the events, and the
  // delivered list holds just 1 and 9.
  sdk->Fail("GetRequest 8", 404, "not found");
  sdk->Answer("GetRequest 9", OneTicket(9));
  EXPECT_EQ(Ids(delivered), (std::vector<std::string>{"1", "9"}));
  EXPECT_EQ(events, (std::vector<std::string>{"ok", "finished"}));

  events.clear();
  auto failing = std::make_shared<GetAllTicketsCmd>(sdk, std::vector<std::string>{"9"}, true, true);
  Watch(*failing);
  failing->Execute();
  sdk->Answer("GetRequests", Tickets({1}));
  // Ticket 1 has already been gathered, yet no "ok" follows: a failed list delivers no partial
  // result. The request for ticket 9 is never sent, which the check of the last request shows.
  sdk->Fail("GetRequestsWithStatus closed", 500, "down");
  EXPECT_EQ(events, (std::vector<std::string>{"error 500 down", "finished"}));
  EXPECT_EQ(sdk->Requests().back(), "GetRequestsWithStatus closed");  // the single step dropped
}

TEST_F(ZendeskCommandsTest, StepsAnsweredAtOnceRunInALoop) {
  // An SDK that answers inside the call: a thousand single steps must not nest a thousand deep.
  struct AtOnce final : platform::helpdesk::IHelpDeskSdk {
    void Initialize(const std::string&, const std::string&, const std::string&,
                    const std::string&) override {}
    void SetLogLevel(platform::helpdesk::SdkLogLevel) override {}
    void SetAnonymousIdentity(const std::string&, const std::string&) override {}
    void SetUserLocale(const std::string&) override {}
    // The empty list means that every ticket counted at the end comes from a single step.
    void GetRequests(Callback callback) override { callback(Tickets({}), std::nullopt); }
    void GetRequestsWithStatus(const std::string&, Callback) override {}
    void GetRequest(const std::string& id, Callback callback) override {
      callback(OneTicket(std::stoi(id)), std::nullopt);
    }
    void GetComments(const std::string&, Callback) override {}
    void GetTicketForms(const std::vector<int64_t>&, Callback) override {}
    void CreateRequest(const platform::helpdesk::NewRequest&, Callback) override {}
    void AddComment(const std::string&, const std::string&, const std::vector<std::string>&,
                    Callback) override {}
    void UploadAttachment(const std::string&, const std::string&, Callback) override {}
    void EnablePush(const std::string&, const std::string&, Callback) override {}
    // No answer of this SDK travels as a message; the callbacks above are called directly, before
    // the request method returns.
    bool OnResponse(std::string_view) override { return false; }
  };
  std::vector<std::string> ids;
  for (int i = 1; i <= 1000; ++i) ids.push_back(std::to_string(i));
  // Hides the fixture's sdk inside this test. The local pointer must outlive Execute, as it is
  // what keeps the SDK alive while the steps run.
  auto sdk = std::make_shared<AtOnce>();  // the command holds its SDK weakly
  auto cmd = std::make_shared<GetAllTicketsCmd>(sdk, ids, false, true);
  size_t count = 0;
  cmd->IfOk([&](const TicketList& tickets) { count = tickets.size(); });
  cmd->Execute();
  EXPECT_EQ(count, 1000u);
}

TEST_F(ZendeskCommandsTest, ACollisionIsAskedOnceMore) {
  // The factory takes the fixture as an argument, so the lambdas in the table need no captures and
  // still reach the SDK and the event log.
  struct Case {
    std::string request;
    std::function<std::shared_ptr<ZendeskCmd<>>(ZendeskCommandsTest&)> make;
    RawValue answer;
  };
  const std::vector<Case> cases = {
      {"GetRequests",
       [](ZendeskCommandsTest& t) {
         // Handlers are attached while the concrete type is known. The pointer handed back is the
         // untyped ZendeskCmd<>, on which the loop needs nothing but Execute.
         auto cmd = std::make_shared<GetTicketsCmd>(t.sdk);
         t.Watch<TicketList>(*cmd);
         return cmd;
       },
       Tickets({1})},
      {"GetTicketForms 12",
       [](ZendeskCommandsTest& t) {
         auto cmd = std::make_shared<GetTicketFormsCmd>(t.sdk, std::vector<int64_t>{12});
         t.Watch<std::vector<TicketForm>>(*cmd);
         return cmd;
       },
       ParseRawJson(R"([{"id":12,"displayName":"Help","ticketFields":[]}])")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    events.clear();
    auto once = c.make(*this);
    once->Execute();
    // The first 409 produces no event, and the same request text can then be answered again, which
    // shows that the command sent it a second time.
    sdk->Fail(c.request, 409, "collision");
    EXPECT_TRUE(events.empty());
    sdk->Answer(c.request, c.answer);
    EXPECT_EQ(events, (std::vector<std::string>{"ok", "finished"}));

    events.clear();
    auto twice = c.make(*this);
    twice->Execute();
    sdk->Fail(c.request, 409, "first");
    // One repeat is the limit. The second collision is reported with its own text, "second", and
    // the first one's text is lost.
    sdk->Fail(c.request, 409, "second");
    EXPECT_EQ(events, (std::vector<std::string>{"error 409 second", "finished"}));
  }
  // Other commands complete on their first 409.
  events.clear();
  auto single = std::make_shared<GetTicketCmd>(sdk, "4");
  Watch<std::shared_ptr<Ticket>>(*single);
  single->Execute();
  sdk->Fail("GetRequest 4", 409, "collision");
  EXPECT_EQ(events, (std::vector<std::string>{"error 409 collision", "finished"}));
}

// The finished handler is attached between the two success handlers and still runs last; the
// success handlers keep the order in which they were attached.
TEST_F(ZendeskCommandsTest, HandlersRunInTheirOrderOnceAndALateAnswerCallsNothing) {
  auto cmd = std::make_shared<GetTicketCmd>(sdk, "5");
  cmd->IfOk([this](const std::shared_ptr<Ticket>& t) { events.push_back("first " + t->Subject); })
      .IfFinished([this](ZendeskCmd<std::shared_ptr<Ticket>>&) { events.push_back("finished"); })
      .IfOk([this](const std::shared_ptr<Ticket>&) { events.push_back("second"); });
  cmd->Execute();
  // Taken while the request is still waiting, because the repeated answer below has to carry the
  // same id.
  const auto id = sdk->IdOf("GetRequest 5");
  sdk->Answer("GetRequest 5", OneTicket(5));
  EXPECT_EQ(events, (std::vector<std::string>{"first one5", "second", "finished"}));

  LogCapture logs;
  // A second answer with an id that has already been served: the three events stay as they are,
  // and a warning is logged instead of a handler being called.
  sdk->SendRaw(platform::helpdesk::FormatAnswer({id, OneTicket(5), std::nullopt}));
  EXPECT_EQ(events.size(), 3u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, ""));

  // A command without handlers finishes silently.
  std::make_shared<GetTicketCmd>(sdk, "6")->Execute();
  // The test's only pointer to this command ended with the statement above, yet the answer is
  // accepted and no request stays waiting.
  EXPECT_TRUE(sdk->Answer("GetRequest 6", OneTicket(6)));
  EXPECT_EQ(sdk->Waiting(), 0u);
}

TEST_F(ZendeskCommandsTest, AnAnswerFromAnotherThreadArrivesWithTheNextFrame) {
  auto cmd = std::make_shared<GetTicketsCmd>(sdk);
  Watch<TicketList>(*cmd);
  cmd->Execute();
  // Joining first means that the answer has been handed over completely before the check. The
  // empty event log then proves that delivery waits for a frame, and not that the thread was slow.
  std::thread([this] { sdk->Answer("GetRequests", Tickets({1})); }).join();
  EXPECT_TRUE(events.empty());
  RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"ok", "finished"}));
}

TEST_F(ZendeskCommandsTest, AnAddedCommentIsMadeHereAndAFailedOneDeliversNoPost) {
  // Just the tokens go into the request, as the request text below shows; the addresses come back
  // in the post made from these same records.
  const std::vector<UploadedFileInfo> attachments = {{"tok1", "http://127.0.0.1/a"},
                                                     {"tok2", "http://127.0.0.1/b"}};
  auto cmd = std::make_shared<AddCommentCmd>(sdk, "5", "Thanks", attachments);
  std::optional<TicketPost> post;
  cmd->IfOk([&](const TicketPost& p) { post = p; });
  // The post takes its time from the local clock, so the test brackets it between two readings
  // instead of expecting one value.
  const auto before = base::DateTime::UtcNow();
  cmd->Execute();
  EXPECT_EQ(sdk->Requests(), std::vector<std::string>{"AddComment 5 Thanks tok1 tok2"});
  // The answer carries the comment id 99, but the post reports 0: its content comes from the
  // command's own arguments and not from the answer.
  sdk->Answer("AddComment 5 Thanks tok1 tok2", ParseRawJson(R"({"comment":{"id":99}})"));
  ASSERT_TRUE(post);
  EXPECT_EQ(post->Body, "Thanks");
  EXPECT_EQ(post->Attachments, attachments);
  EXPECT_FALSE(post->IsAdministrator);
  EXPECT_EQ(post->Id, 0);
  EXPECT_GE(post->DateTime, before);
  EXPECT_LE(post->DateTime, base::DateTime::UtcNow());

  // Cleared so that the check after the failure cannot pass or fail on the first command's post.
  post.reset();
  auto failing =
      std::make_shared<AddCommentCmd>(sdk, "5", "Again", std::vector<UploadedFileInfo>{});
  failing->IfOk([&](const TicketPost& p) { post = p; });
  Watch<TicketPost>(*failing);
  failing->Execute();
  sdk->Fail("AddComment 5 Again", 422, "closed");
  EXPECT_FALSE(post);
  EXPECT_EQ(events, (std::vector<std::string>{"error 422 closed", "finished"}));
}

TEST_F(ZendeskCommandsTest, ANewRequestCarriesTheTicketDataWithoutAnEmail) {
  TicketData data;
  data.Tags = {"android", "id1_s2"};
  data.Attachments = {{"t1", "u1"}};
  data.Subject = "Lost sword";
  data.Description = "It vanished";
  data.TicketFormId = 12;
  // Added as "z" before "a" on purpose: the request must keep the order of insertion, and sorted
  // keys would fail the comparison below.
  data.Metadata.Add("z", "last");
  data.Metadata.Add("a", "first");
  // The numeric field id travels as text, so 300 arrives as the key "300".
  data.CustomFields.Add(300, "bug");
  auto cmd = std::make_shared<CreateTicketCmd>(sdk, data);
  std::shared_ptr<Ticket> created;
  cmd->IfOk([&](const std::shared_ptr<Ticket>& t) { created = t; });
  cmd->Execute();
  ASSERT_EQ(sdk->CreatedRequests().size(), 1u);
  const auto request = sdk->CreatedRequests()[0];
  EXPECT_EQ(request.Tags, data.Tags);
  EXPECT_EQ(request.AttachmentTokens, std::vector<std::string>{"t1"});
  EXPECT_EQ(request.Subject, "Lost sword");
  EXPECT_EQ(request.Description, "It vanished");
  EXPECT_EQ(request.TicketFormId, 12);
  EXPECT_EQ(request.Email, "");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(request.Metadata, (Pairs{{"z", "last"}, {"a", "first"}}));
  EXPECT_EQ(request.CustomFields, (Pairs{{"300", "bug"}}));
  // The answer holds no status, and the created ticket is New all the same. The numeric id 42
  // becomes the text "42".
  sdk->Answer("CreateRequest Lost sword", ParseRawJson(R"({"id":42,"subject":"Lost sword"})"));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Id, "42");
  EXPECT_EQ(created->Status, TicketStatus::New);
}

TEST_F(ZendeskCommandsTest, AMalformedAnswerEndsTheCommandOnceWithAnError) {
  // An answer without a value converts to a null ticket in Ticket::FromRawTicket, but the command
  // must report it as an error and not deliver the null.
  const std::vector<std::pair<std::string, RawValue>> answers = {
      {"a ticket without createdAt",
       ParseRawJson(R"({"id":1,"status":"open","subject":"s","commentCount":1})")},
      {"no value", RawValue()},
      {"a list where a record belongs", ParseRawJson("[1]")},
  };
  for (const auto& [what, answer] : answers) {
    SCOPED_TRACE(what);
    events.clear();
    LogCapture logs;
    auto cmd = std::make_shared<GetTicketCmd>(sdk, "1");
    Watch<std::shared_ptr<Ticket>>(*cmd);
    cmd->Execute();
    sdk->Answer("GetRequest 1", answer);
    // An assertion that stops the test, since the next lines index both events. Exactly two also
    // means that the error was reported once.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].starts_with("error 0 Malformed help-desk answer: ")) << events[0];
    EXPECT_EQ(events[1], "finished");
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Malformed help-desk answer"));
  }
}

// An answer without a value is a success here, while the same answer fails a ticket command: this
// command has no result to read from it.
TEST_F(ZendeskCommandsTest, ThePushTokenCommandSendsTokenAndLocaleAndReadsNoAnswer) {
  auto cmd = std::make_shared<SetPushTokenCmd>(sdk, "push-token", "de-DE");
  Watch<ZendeskCmd<>::Void>(*cmd);
  cmd->Execute();
  sdk->Answer("EnablePush push-token de-DE", RawValue());
  EXPECT_EQ(events, (std::vector<std::string>{"ok", "finished"}));
}

TEST_F(ZendeskCommandsTest, TheBehaviourRaisesItsNativeMessages) {
  std::vector<std::string> raised;
  behaviour->ImagePathSelected.Subscribe(
      [&](const std::string& t) { raised.push_back("image " + t); });
  behaviour->AnswerReceived.Subscribe(
      [&](const std::string& t) { raised.push_back("answer " + t); });
  behaviour->ConfirmPermissionReceived.Subscribe(
      [&](const std::string& t) { raised.push_back("permission " + t); });
  // Each message is sent once with empty text and once with content. An empty AttachImage is still
  // raised, while an empty OnAnswerReceived or OnConfirmPermission raises nothing, so six messages
  // give four events.
  const std::vector<std::pair<std::string, std::string>> messages = {
      {"AttachImage", ""},         {"AttachImage", "/tmp/a.png"},
      {"OnAnswerReceived", ""},    {"OnAnswerReceived", "{}"},
      {"OnConfirmPermission", ""}, {"OnConfirmPermission", "{\"p\":1}"},
  };
  LogCapture logs;
  for (const auto& [method, text] : messages) host->SendMessage("ZendeskReceiver", method, text);
  EXPECT_EQ(raised, (std::vector<std::string>{"image ", "image /tmp/a.png", "answer {}",
                                              "permission {\"p\":1}"}));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "AttachImage filepath = /tmp/a.png"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "OnConfirmPermission json = "));
  // Called directly, because the return value tells whether the behaviour knew the method name.
  EXPECT_FALSE(behaviour->ReceiveMessage("Unknown", "x"));
}

}  // namespace
}  // namespace plugins
