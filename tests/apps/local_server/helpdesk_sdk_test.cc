// The client's help-desk SDK against the stand-in's help desk on loopback: a ticket written with
// its form's field, listed, its dialogue read with the agent's reply once the delay has passed,
// answered, a picture uploaded and attached and read back at its address, and another install
// refused the same identity.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "platform/helpdesk/http_help_desk_sdk.h"
#include "platform/helpdesk/raw_json.h"
#include "platform/http/http_client.h"
#include "support/loopback_help_desk_server.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace local_server {
namespace {

using platform::helpdesk::HelpDeskAnswer;
using platform::helpdesk::HttpHelpDeskSdk;
using platform::helpdesk::RawValue;

// Fixture for the SDK tests. The SDK reports each result as text to the listener given in MakeSdk,
// and Next hands those texts to the test one by one in order of arrival. A test therefore makes
// one call, takes its answer with Next, and only then makes the next call; a skipped Next would
// pair later calls with the wrong answers.
class HelpDeskSdkTest : public ::testing::Test {
 protected:
  HelpDeskSdkTest() {
    // With no delay the agent's reply is already due when the next request comes in, so no test
    // has to sleep for it.
    world.Change([](World& w) { w.HelpDesk.ReplyDelayMs = 0; });
    platform::http::HttpClientOptions options;
    // Keeps a proxy configured on the machine from catching the loopback requests.
    options.noProxy = true;
    client = std::make_unique<platform::http::HttpClient>(options);
    // MakeSdk dereferences client, so the client has to exist before this line.
    sdk = MakeSdk(folder.Path());
  }

  std::shared_ptr<HttpHelpDeskSdk> MakeSdk(const std::filesystem::path& data) {
    auto made = std::make_shared<HttpHelpDeskSdk>(
        *client, data, std::nullopt, [this](const std::string&, const std::string& text) {
          // The lock covers texts, which the waiting test reads under the same mutex in Next.
          std::lock_guard lock(mutex);
          texts.push_back(text);
          changed.notify_all();
        });
    made->Initialize("ZendeskPlugin", helpDesk.Url(), "local-helpdesk-app",
                     "local-helpdesk-client");
    made->SetAnonymousIdentity("um7", "Anonymous");
    return made;
  }

  // The next answer (one bounded wait: real I/O).
  HelpDeskAnswer Next() {
    // The predicate compares counts, so an answer that arrived before the wait began is found at
    // once. After ten seconds without one, a default answer is returned and taken stays put, so a
    // late text would still be read by the following call.
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return texts.size() > taken; });
    if (texts.size() <= taken) return {};
    return platform::helpdesk::ParseAnswer(texts[taken++]);
  }
  // The callback does nothing because the tests read each answer through the listener instead.
  static platform::helpdesk::IHelpDeskSdk::Callback Ignore() {
    return [](const RawValue&, const std::optional<platform::helpdesk::HelpDeskError>&) {};
  }

  WorldStore world{NewWorld()};
  test_support::LoopbackServer server{{}};
  // Takes both the server and the world, so it has to be declared after them.
  test_support::LoopbackHelpDeskServer helpDesk{server, world};
  test_support::TempFolder folder;
  std::unique_ptr<platform::http::HttpClient> client;
  std::shared_ptr<HttpHelpDeskSdk> sdk;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> texts;
  // Index of the first text not yet read; guarded by mutex like texts itself.
  size_t taken = 0;
};

TEST_F(HelpDeskSdkTest, ATicketIsWrittenListedAnsweredAndReplied) {
  sdk->GetTicketForms({1001}, Ignore());
  HelpDeskAnswer forms = Next();
  ASSERT_FALSE(forms.Error) << forms.Error->Description;
  ASSERT_NE(forms.Value.Items(), nullptr);
  ASSERT_EQ(forms.Value.Items()->size(), 1u);
  // Refers into forms, which has to stay alive until the last use of field further down.
  const RawValue& field = forms.Value.Items()->at(0)["ticketFields"].Items()->at(0);
  EXPECT_EQ(field["type"].AsText(), "tagger");

  platform::helpdesk::NewRequest request;
  request.Subject = "Lost items";
  request.Description = "My axe is gone";
  request.TicketFormId = 1001;
  request.Tags = {"id7_s1"};
  // Answers the form's tagger field, 2001, with one of its option values.
  request.CustomFields = {{"2001", "game_problem"}};
  sdk->CreateRequest(request, Ignore());
  HelpDeskAnswer created = Next();
  ASSERT_FALSE(created.Error) << created.Error->Description;
  const std::string id = created.Value["id"].AsText();
  EXPECT_EQ(created.Value["status"].AsText(), "new");

  sdk->GetRequests(Ignore());
  HelpDeskAnswer listed = Next();
  ASSERT_FALSE(listed.Error);
  ASSERT_NE(listed.Value.Items(), nullptr);
  EXPECT_EQ(listed.Value.Items()->size(), 1u);

  sdk->GetComments(id, Ignore());  // the sweep before it lets the agent answer
  HelpDeskAnswer dialogue = Next();
  ASSERT_FALSE(dialogue.Error);
  ASSERT_NE(dialogue.Value["comments"].Items(), nullptr);
  ASSERT_EQ(dialogue.Value["comments"].Items()->size(), 2u);
  EXPECT_EQ(dialogue.Value["comments"].Items()->at(1)["body"].AsText(), kHelpDeskAgentReply);
  // A comment names its author by id only; whether that is the agent is told by the matching entry
  // in the users list of the same answer.
  const int64_t author = dialogue.Value["comments"].Items()->at(1)["authorId"].AsInteger();
  bool byAgent = false;
  for (const RawValue& user : *dialogue.Value["users"].Items()) {
    if (user["id"].AsInteger() == author) byAgent = user["agent"].AsBoolean();
  }
  EXPECT_TRUE(byAgent);
  EXPECT_TRUE(field["ticketFieldOptions"].Items()->at(1)["isDefault"].AsBoolean());

  // An empty comment is refused by status, and the ticket must still accept the real one after it.
  sdk->AddComment("", id, {}, Ignore());
  HelpDeskAnswer empty = Next();
  ASSERT_TRUE(empty.Error);
  EXPECT_EQ(empty.Error->Code, 422);
  sdk->AddComment("Thanks", id, {}, Ignore());
  EXPECT_FALSE(Next().Error);
  // Read straight from the world: the ticket was created as "new", and after the dialogue it
  // stands at "open".
  EXPECT_EQ(world.Read([](const World& w) { return w.HelpDesk.Tickets.at(0).Status; }), "open");
}

TEST_F(HelpDeskSdkTest, APictureIsUploadedAttachedAndReadBackAtItsAddress) {
  // The length 6 is given for the first part and the zero byte is added as its own string, since a
  // zero inside a plain literal would cut the text there. A body handled as a C string would lose
  // "pixels".
  const std::string bytes = std::string("\x89PNG\r\n", 6) + std::string(1, '\0') + "pixels";
  const auto picture = folder / "shot.png";
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the upload reads it.
  std::ofstream(picture, std::ios::binary) << bytes;
  // The same file is accepted below as image/png, so the refusal here comes from the declared type
  // alone.
  sdk->UploadAttachment(picture.string(), "text/plain", Ignore());
  HelpDeskAnswer refused = Next();
  ASSERT_TRUE(refused.Error);
  EXPECT_EQ(refused.Error->Code, 415);
  // A file that can't be read gives an error with code 0, distinct from the HTTP statuses of the
  // other refusals.
  sdk->UploadAttachment((folder / "missing.png").string(), "image/png", Ignore());
  HelpDeskAnswer missing = Next();
  ASSERT_TRUE(missing.Error);
  EXPECT_EQ(missing.Error->Code, 0);

  sdk->UploadAttachment(picture.string(), "image/png", Ignore());
  HelpDeskAnswer uploaded = Next();
  ASSERT_FALSE(uploaded.Error) << uploaded.Error->Description;
  const std::string token = uploaded.Value["token"].AsText();
  const std::string address = uploaded.Value["attachment"]["contentUrl"].AsText();
  EXPECT_EQ(address, helpDesk.Url() + "/attachments/" + token + "/shot.png");

  platform::helpdesk::NewRequest request;
  request.Subject = "Broken picture";
  request.Description = "See the shot";
  request.TicketFormId = 1001;
  request.CustomFields = {{"2001", "game_problem"}};
  request.AttachmentTokens = {token};
  sdk->CreateRequest(request, Ignore());
  HelpDeskAnswer created = Next();
  ASSERT_FALSE(created.Error) << created.Error->Description;
  sdk->GetComments(created.Value["id"].AsText(), Ignore());
  HelpDeskAnswer dialogue = Next();
  ASSERT_FALSE(dialogue.Error);
  const RawValue& first = dialogue.Value["comments"].Items()->at(0);
  ASSERT_EQ(first["attachments"].Items()->size(), 1u);
  // The dialogue must give the same address as the upload did, since that is the one read back
  // below.
  EXPECT_EQ(first["attachments"].Items()->at(0)["contentUrl"].AsText(), address);

  httplib::Client reader(server.BaseUrl());
  reader.set_read_timeout(std::chrono::seconds(5));
  // The client already holds the server's base URL, so only the path after it is passed.
  const auto read = reader.Get(address.substr(server.BaseUrl().size()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(read->body, bytes);
}

TEST_F(HelpDeskSdkTest, AnotherInstallIsRefusedTheIdentity) {
  // The first install has to use the identity before the second one tries, or there would be
  // nothing to refuse.
  sdk->GetRequests(Ignore());
  EXPECT_FALSE(Next().Error);
  test_support::TempFolder other;
  // Same identity but a separate data folder, which makes this a different install. Both SDKs
  // report to the same texts, so the first answer is taken before this one asks.
  auto second = MakeSdk(other.Path());
  second->GetRequests(Ignore());
  HelpDeskAnswer refused = Next();
  ASSERT_TRUE(refused.Error);
  EXPECT_EQ(refused.Error->Code, 403);
}

}  // namespace
}  // namespace local_server
