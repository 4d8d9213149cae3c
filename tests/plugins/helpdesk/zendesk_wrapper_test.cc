// The help-desk wrapper over a scripted SDK: its start, the stored state (read marks and the
// tickets created per user key, u-t-r order, an unreadable text), the cache's bookkeeping that
// runs before the caller's handlers, and the form ids of its configuration.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/helpdesk/raw_json.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_wrapper.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_help_desk_sdk.h"

namespace plugins {
namespace {

using platform::helpdesk::ParseRawJson;
using platform::helpdesk::RawValue;
using platform::helpdesk::SdkLogLevel;
using platform::helpdesk::test::ScriptedHelpDeskSdk;
using test_support::LogCapture;

class MemoryStateStorage final : public IStateStorage {
 public:
  std::optional<std::string> GetString(const std::string& key) override {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
  void Save() override {
    ++saves;
    saved.push_back(values[ZendeskState::ZendeskStateKey]);
  }

  std::unordered_map<std::string, std::string> values;
  int saves = 0;
  std::vector<std::string> saved;  // the state's text at each save
};

ZendeskConfigData Configuration(const std::string& formIds) {
  return json::FromJsonStr<ZendeskConfigData>(
             R"({"_zendeskSupportUrl":"http://127.0.0.1:1/helpdesk","_zendeskSupportAppId":"app",)"
             R"("_zendeskSupportClientId":"client","_categoryId":"3","_formIds":")" +
             formIds + "\"}")
      .value();
}

RawValue CachedTicketRecord(const std::string& id, int comments, const std::string& subject = "s") {
  return ParseRawJson(R"({"id":)" + id + R"(,"status":"open","subject":")" + subject +
                      R"(","createdAt":"1000","commentCount":)" + std::to_string(comments) + "}");
}

RawValue List(const std::vector<RawValue>& items) { return RawValue::FromList(items); }

class ZendeskWrapperTest : public platform::engine::test::EngineFixture {
 protected:
  ZendeskWrapperTest() {
    auto object = host->CreateObject("ZendeskPlugin");
    host->AddObject(object);
    behaviour = object->AddComponent<ZendeskBehaviour>();
    wrapper =
        std::static_pointer_cast<ZendeskWrapper>(Zendesk::Create(sdk, Configuration(" 12, 34")));
    wrapper->TicketsUpdated.Subscribe([this] { events.push_back("TicketsUpdated"); });
    wrapper->TicketUpdated.Subscribe([this](const std::shared_ptr<plugins::Ticket>& t) {
      events.push_back("TicketUpdated " + t->Id);
    });
    wrapper->CommentsUpdated.Subscribe([this] { events.push_back("CommentsUpdated"); });
  }

  void Init() { wrapper->Init(behaviour, storage, SdkLogLevel::Debug); }

  // Fills the cache through a ticket refresh answered with these records.
  void Refresh(const std::vector<RawValue>& tickets) {
    wrapper->GetAllTicketsCmd(false, false)->Execute();
    ASSERT_TRUE(sdk->Answer("GetRequests", List(tickets)));
  }

  std::shared_ptr<ScriptedHelpDeskSdk> sdk = std::make_shared<ScriptedHelpDeskSdk>();
  std::shared_ptr<MemoryStateStorage> storage = std::make_shared<MemoryStateStorage>();
  std::shared_ptr<ZendeskBehaviour> behaviour;
  std::shared_ptr<ZendeskWrapper> wrapper;
  std::vector<std::string> events;
};

TEST_F(ZendeskWrapperTest, InitRoutesTheAnswersAndStartsTheSdkWithTheConfiguration) {
  LogCapture logs;
  Init();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Zendesk Init"));
  EXPECT_EQ(
      sdk->CallTexts(),
      (std::vector<std::string>{
          "SetLogLevel 1", "Initialize ZendeskPlugin http://127.0.0.1:1/helpdesk app client"}));
  EXPECT_EQ(wrapper->FormIds(), (std::vector<int64_t>{12, 34}));
  wrapper->RequestTicketForms()->Execute();
  EXPECT_EQ(sdk->Requests().back(), "GetTicketForms 12,34");
  sdk->Answer("GetTicketForms 12,34",
              ParseRawJson(R"([{"id":12,"displayName":"Help","ticketFields":[]}])"));
  ASSERT_EQ(wrapper->TicketForms().size(), 1u);
  EXPECT_EQ(wrapper->TicketForms()[0].Name, "Help");

  // A second start takes the stored state anew and starts the SDK again.
  storage->values[ZendeskState::ZendeskStateKey] = R"({"u":{},"t":{},"r":{"9":4}})";
  Init();
  EXPECT_EQ(wrapper->State().TicketsReadInformation.Count(), 1);
  EXPECT_EQ(sdk->CallTexts().size(), 5u);
  EXPECT_EQ(sdk->CallTexts().back().rfind("Initialize ZendeskPlugin ", 0), 0u);
}

TEST_F(ZendeskWrapperTest, AStoredStateThatCannotBeReadGivesAFreshOneAndTheStartGoesOn) {
  for (const std::string text : {"", "{not json", "[1,2]"}) {
    SCOPED_TRACE(text);
    storage->values[ZendeskState::ZendeskStateKey] = text;
    LogCapture logs;
    Init();
    EXPECT_EQ(wrapper->State().TicketsReadInformation.Count(), 0);
    EXPECT_EQ(sdk->CallTexts().back().rfind("Initialize ", 0), 0u);
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Warn, "cannot be read"), !text.empty());
    EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "not json"));  // never the text
  }
}

TEST_F(ZendeskWrapperTest, ACreatedTicketIsReadFiledUnderTheUserKeyAndSavedTwice) {
  Init();
  std::vector<std::string> seenByCaller;
  auto create = [&](const std::string& id) {
    TicketData data;
    data.Subject = "Subject " + id;
    auto cmd = wrapper->CreateTicketCmd(data);
    cmd->IfOk([&](const std::shared_ptr<plugins::Ticket>& t) {
      // The wrapper's books are kept before the caller hears of the ticket.
      seenByCaller.push_back(t->Id + (wrapper->IsTicketRead(*t) ? " read" : " unread"));
    });
    cmd->Execute();
    sdk->Answer("CreateRequest " + data.Subject,
                ParseRawJson(R"({"id":)" + id + R"(,"subject":"x"})"));
  };
  create("42");
  EXPECT_EQ(storage->saves, 2);
  EXPECT_EQ(storage->saved[0], R"({"u":{},"t":{},"r":{"42":1}})");
  EXPECT_EQ(storage->saved[1], R"({"u":{},"t":{"Anonymous":["42"]},"r":{"42":1}})");
  EXPECT_EQ(wrapper->TicketsCreatedByUser(), std::vector<std::string>{"42"});

  wrapper->SetUserId("7");
  EXPECT_TRUE(wrapper->TicketsCreatedByUser().empty());
  EXPECT_EQ(storage->saves, 2);  // setting the user saves nothing
  create("43");
  EXPECT_EQ(wrapper->TicketsCreatedByUser(), std::vector<std::string>{"43"});
  EXPECT_EQ(seenByCaller, (std::vector<std::string>{"42 read", "43 read"}));
  EXPECT_EQ(events, (std::vector<std::string>{"TicketsUpdated", "TicketsUpdated"}));
  EXPECT_EQ(wrapper->Tickets().size(), 2u);

  // The user's tickets are asked for one by one.
  wrapper->GetAllTicketsCmd(false, true)->Execute();
  sdk->Answer("GetRequests", List({}));
  EXPECT_EQ(sdk->Requests().back(), "GetRequest 43");
}

TEST_F(ZendeskWrapperTest, TheCacheKeepsTheFirstOfEqualIdsAndASingleFetchKeepsTheSubject) {
  Init();
  Refresh({CachedTicketRecord("5", 1, "first"), CachedTicketRecord("5", 9, "second"),
           CachedTicketRecord("6", 2)});
  ASSERT_EQ(wrapper->Tickets().size(), 2u);
  EXPECT_EQ(wrapper->GetTicketStatus("5"), TicketStatus::Open);
  EXPECT_EQ(wrapper->GetTicketStatus("77"), TicketStatus::None);
  events.clear();

  wrapper->GetTicketCmd("5")->Execute();
  sdk->Answer("GetRequest 5", ParseRawJson(R"({"id":5,"status":"solved","subject":"renamed",)"
                                           R"("createdAt":"5000","commentCount":4})"));
  std::shared_ptr<plugins::Ticket> five;
  for (const auto& t : wrapper->Tickets()) {
    if (t->Id == "5") five = t;
  }
  ASSERT_TRUE(five);
  EXPECT_EQ(five->Subject, "first");
  EXPECT_EQ(five->Status, TicketStatus::Solved);
  EXPECT_EQ(five->CommentCount, 4);
  wrapper->GetTicketCmd("8")->Execute();
  sdk->Answer("GetRequest 8", CachedTicketRecord("8", 1));
  EXPECT_EQ(events, (std::vector<std::string>{"TicketUpdated 5", "TicketsUpdated"}));
  EXPECT_EQ(wrapper->Tickets().size(), 3u);

  // A failed refresh leaves the cache as it was.
  wrapper->GetAllTicketsCmd(false, false)->Execute();
  sdk->Fail("GetRequests", 500);
  EXPECT_EQ(wrapper->Tickets().size(), 3u);
}

TEST_F(ZendeskWrapperTest, ReadMarksCompareExactlyWithTheLiveCommentCount) {
  Init();
  Refresh({CachedTicketRecord("1", 3), CachedTicketRecord("2", 4)});
  wrapper->MarkTicketAsRead("1");
  wrapper->MarkTicketAsRead("404");  // not cached: nothing stored
  EXPECT_EQ(wrapper->State().TicketsReadInformation.Count(), 1);
  EXPECT_EQ(wrapper->UnreadTicketsCount(), 1);

  storage->values[ZendeskState::ZendeskStateKey] = R"({"u":{},"t":{},"r":{"1":3,"2":5}})";
  Init();
  EXPECT_EQ(wrapper->UnreadTicketsCount(), 1);  // 5 seen against 4 is unread
  Refresh({CachedTicketRecord("1", 4), CachedTicketRecord("2", 4)});
  EXPECT_EQ(wrapper->UnreadTicketsCount(), 2);  // a reply came

  // Fetched comments set the count; an added one raises it by one.
  events.clear();
  wrapper->GetTicketCommentsCmd("1")->Execute();
  sdk->Answer("GetComments 1", ParseRawJson(R"({"comments":[{"id":1,"body":"a","createdAt":"1",)"
                                            R"("authorId":7,"attachments":[]}],"users":[]})"));
  wrapper->MarkTicketAsRead("1");
  wrapper->AddCommentCmd("1", "mine", {})->Execute();
  sdk->Answer("AddComment 1 mine", RawValue());
  wrapper->AddCommentCmd("404", "lost", {})->Execute();
  sdk->Answer("AddComment 404 lost", RawValue());
  EXPECT_EQ(events,
            (std::vector<std::string>{"CommentsUpdated", "CommentsUpdated", "CommentsUpdated"}));
  for (const auto& t : wrapper->Tickets()) {
    if (t->Id == "1") {
      EXPECT_EQ(t->CommentCount, 2);
    }
  }
  EXPECT_EQ(wrapper->UnreadTicketsCount(), 2);  // the own comment is not marked as seen here
}

TEST_F(ZendeskWrapperTest, UnloadSavesAndEmptiesTheCacheAndTheForms) {
  Init();
  Refresh({CachedTicketRecord("1", 1)});
  LogCapture logs;
  wrapper->Unload();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Zendesk Unload"));
  EXPECT_EQ(storage->saves, 1);
  EXPECT_TRUE(wrapper->Tickets().empty());
  EXPECT_TRUE(wrapper->TicketForms().empty());
}

TEST_F(ZendeskWrapperTest, TheIdentityAndLocaleGoToTheSdkAsGiven) {
  Init();
  LogCapture logs;
  wrapper->Authenticate("um12", "device@support.invalid");
  wrapper->SetUserLocale("de-DE");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "Authenticate email:um12, name:device@support.invalid"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "SetUserLocale local:de-DE"));
  const auto calls = sdk->CallTexts();
  EXPECT_EQ(calls[calls.size() - 2], "SetAnonymousIdentity device@support.invalid um12");
  EXPECT_EQ(calls.back(), "SetUserLocale de-DE");
}

TEST(ZendeskCreateTest, FormIdsThatAreNotDecimalStopTheWrapper) {
  auto sdk = std::make_shared<ScriptedHelpDeskSdk>();
  for (const std::string ids : {"", "12,", "x", "12;34"}) {
    SCOPED_TRACE(ids);
    EXPECT_THROW(Zendesk::Create(sdk, Configuration(ids)), base::FormatException);
  }
}

}  // namespace
}  // namespace plugins
