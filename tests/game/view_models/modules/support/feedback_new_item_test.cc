// The new-ticket form over the real login and gameplay models: the type buttons of the first
// form's drop-down field, the validity rule, and the ticket sent to a scripted help desk with its
// custom field, metadata and tag, then the tickets refreshed; an invalid form sends nothing.

#include "game/view_models/modules/support/feedback_new_item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/settings/build_settings.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"
#include "logging/log.h"
#include "platform/helpdesk/help_desk_sdk.h"
#include "platform/helpdesk/raw_json.h"
#include "support/fake_device_service.h"
#include "support/fake_error_classifier.h"
#include "support/log_capture.h"
#include "support/player_world.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_support_service.h"
#include "support/scoped_service.h"
#include "support/scripted_help_desk.h"
#include "support/scripted_help_desk_sdk.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Name is the text on the button and Value is what the ticket carries: option 32 is shown as "Bug"
// and sent as "bug".
plugins::TicketFieldOption Option(int64_t id, const char* name, const char* value, bool isDefault) {
  plugins::TicketFieldOption option;
  option.Id = id;
  option.Name = name;
  option.Value = value;
  option.IsDefault = isDefault;
  return option;
}

// A form whose second field is the drop-down of three types, the second the default.
plugins::TicketForm TypesForm() {
  // A subject field stands first, so the buttons appear only if the drop-down is found by its type
  // and not taken by its position.
  plugins::TicketField subject;
  subject.Id = 1;
  subject.Type = plugins::TicketFieldType::Subject;
  plugins::TicketField types;
  types.Id = 300;
  types.Type = plugins::TicketFieldType::DropDown;
  types.Options = {Option(31, "Payment", "payment", false), Option(32, "Bug", "bug", true),
                   Option(33, "Other", "other", false)};
  plugins::TicketForm form;
  form.Id = 12;
  form.Fields = {subject, types};
  return form;
}

class FeedbackNewItemTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // These two values are expected back in the ticket's metadata as Version and AppName.
    device->versionCode = "1.89.3";
    device->facts.bundleIdentifier = "org.example.game";
    support->formIds = {12, 34};
    support->ticketForms = std::vector<plugins::TicketForm>{TypesForm()};
    support->SetZendesk(helpDesk.wrapper);
  }
  void TearDown() override {
    // The help desk's waiting requests hold commands that hold the support service.
    support->SetZendesk(nullptr);
    GameplayViewModelTestApp::TearDown();
  }

  // Cluster 4 is the current one, its device user account 1234 with a maker's account.
  void SelectCluster() {
    // The map key, the cluster's id and CurrentClusterId must agree on 4, which later ends the tag
    // as "_s4". The user id 1234 is expected as SocialId and the global credentials' address as
    // Email.
    Edit([](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      state.CurrentClusterId = 4;
      // Set returns a reference to the stored block; held by value, the later assignments would
      // change a copy and not the model.
      ClusterBlock& block = state.ClusterIdToBlock.Set(4, ClusterBlock());
      GameCluster cluster;
      cluster.Id = 4;
      block.Cluster = cluster;
      DeviceUser user;
      user.Credentials = PrimaryCredentials{1234, "key"};
      user.GlobalCredentials = GlobalAuthCredentials{"player@example.invalid", std::nullopt};
      block.NonGuest = user;
    });
  }
  // The buttons come from the support service's forms as they stand at Enable, so a test changes
  // `ticketForms` before calling this.
  std::shared_ptr<FeedbackNewItem> Enabled() {
    auto form = std::make_shared<FeedbackNewItem>();
    form->Enable();
    return form;
  }
  static std::vector<std::string> Buttons(const FeedbackNewItem& form) {
    std::vector<std::string> names;
    for (const auto& button : form.TicketTypeButtons) {
      names.push_back(button->Name() + (button->Selected() ? "*" : ""));
    }
    return names;
  }
  // The texts enter through the view property, as input from a view would, and a frame runs before
  // the caller reads the validity.
  void Type(FeedbackNewItem& form, const char* subject, const char* text) {
    form.FeedbackSubject.GetViewProperty()->Push(std::string(subject));
    form.FeedbackText.GetViewProperty()->Push(std::string(text));
    Frame();
  }

  test_support::ScriptedHelpDesk helpDesk;
  std::shared_ptr<platform::helpdesk::test::ScriptedHelpDeskSdk> sdk = helpDesk.sdk;
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<test::RecordingSupportService> support =
      std::make_shared<test::RecordingSupportService>();
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{device};
  core::test::ScopedService<ISupportService> supportSlot{support};
  // The lambda is called on the spot and its result handed to Create. The app id set in it gives
  // the tag the part between "id" and "_s".
  core::test::ScopedService<core::ClientSettingsService> settingsSlot{
      core::ClientSettingsService::Create([] {
        auto build = std::make_shared<core::BuildSettings>();
        build->AppId = core::AppId::Velmora;
        return build;
      }())};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

TEST_F(FeedbackNewItemTest, TheDropDownsOptionsAreTheButtonsWithTheDefaultSelected) {
  auto form = Enabled();
  EXPECT_THAT(Buttons(*form), ElementsAre("Payment", "Bug*", "Other"));
  EXPECT_EQ(form->FeedbackFormId(), 12);
  form->TicketTypeButtons.At(2)->OnSelect();
  EXPECT_THAT(Buttons(*form), ElementsAre("Payment", "Bug", "Other*"));
  form->TicketTypeButtons.At(2)->OnSelect();  // the same type again stays selected
  EXPECT_THAT(Buttons(*form), ElementsAre("Payment", "Bug", "Other*"));
  // The selection is keyed by the drop-down field's id, 300, and gives the option's Value "other",
  // not its Name "Other".
  EXPECT_EQ(form->GetCustomFields()[300], "other");
}

TEST_F(FeedbackNewItemTest, WithoutFormsFieldsOrADropDownThereAreNoButtons) {
  struct Case {
    const char* name;
    std::optional<std::vector<plugins::TicketForm>> forms;
    // Null when the case has no log line to check.
    const char* log;
  };
  plugins::TicketForm noFields;
  plugins::TicketForm noDropDown = TypesForm();
  // Removes the drop-down, which is the last field, and leaves the subject field.
  noDropDown.Fields.pop_back();
  const std::vector<Case> cases = {
      {"no forms", std::nullopt, "Tickets form is empty"},
      {"empty", std::vector<plugins::TicketForm>{}, "Tickets form is empty"},
      {"no fields", std::vector<plugins::TicketForm>{noFields}, "Fields is empty"},
      {"no drop-down", std::vector<plugins::TicketForm>{noDropDown}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support->ticketForms = c.forms;
    // The capture starts before the form is made, since the lines are written while the form comes
    // up.
    test_support::LogCapture logs;
    auto form = Enabled();
    EXPECT_EQ(form->TicketTypeButtons.Count(), 0);
    if (c.log) {
      EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, c.log));
    }
    // Both texts are filled in, so the missing type is the one reason left for the form to be
    // invalid; OnSend must then make no request.
    Type(*form, "Lost sword", "It vanished");
    EXPECT_FALSE(form->IsFeedbackValid.Value());
    form->OnSend();
    EXPECT_TRUE(sdk->Requests().empty());
  }
  // No form ids: form id 0.
  support->formIds.clear();
  EXPECT_EQ(Enabled()->FeedbackFormId(), 0);
}

TEST_F(FeedbackNewItemTest, TheFormIsValidWithASubjectATextAndAType) {
  struct Case {
    const char* subject;
    const char* text;
    bool valid;
  };
  // One form serves all the cases, each typing over the texts of the last. The type is already
  // chosen by the default option, so only the texts decide: a space and a tab count as no text,
  // while " Subject " with blanks around it is enough.
  auto form = Enabled();
  for (const Case& c : {Case{"", "", false}, Case{"   ", "Text", false},
                        Case{"\xC2\xA0\xE3\x80\x80", "Text", false}, Case{"Subject", " \t", false},
                        Case{" Subject ", "Text", true}}) {
    SCOPED_TRACE(c.subject);
    Type(*form, c.subject, c.text);
    EXPECT_EQ(form->IsFeedbackValid.Value(), c.valid);
  }
}

TEST_F(FeedbackNewItemTest, SendingCreatesTheTicketWithItsTypeMetadataAndTagThenRefreshes) {
  SignIn(test::NewPlayerWorldData());
  SelectCluster();
  auto form = Enabled();
  // The blanks and the line break around the texts must be trimmed: the request is expected to
  // carry "Lost sword" and "It vanished".
  Type(*form, "  Lost sword ", " It vanished\n");
  ASSERT_TRUE(form->IsFeedbackValid.Value());
  form->OnSend();
  // Validity drops at once inside OnSend, before any frame, so a second press while the request is
  // under way meets an invalid form.
  EXPECT_FALSE(form->IsFeedbackValid.Value());
  Frame();
  ASSERT_EQ(sdk->CreatedRequests().size(), 1u);
  const auto request = sdk->CreatedRequests()[0];
  EXPECT_EQ(request.Subject, "Lost sword");
  EXPECT_EQ(request.Description, "It vanished");
  EXPECT_EQ(request.TicketFormId, 12);
  EXPECT_THAT(request.Tags, ElementsAre("idVelmora_s4"));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The default option was never changed, hence "bug"; the field id goes out as text.
  EXPECT_EQ(request.CustomFields, (Pairs{{"300", "bug"}}));
  std::vector<std::string> keys;
  // The order of the keys matters too: the checks below reach the values by position, 0 for
  // PlayerId, 5 for SocialId and 6 for Email.
  for (const auto& [key, value] : request.Metadata) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("PlayerId", "Name", "Level", "DepositsCount", "ServerId",
                                "SocialId", "Email", "Version", "AppName"));
  EXPECT_EQ(request.Metadata[0].second, std::to_string(test::kPlayerWorldUserId));
  EXPECT_EQ(request.Metadata[5].second, "1234");
  EXPECT_EQ(request.Metadata[6].second, "player@example.invalid");
  EXPECT_EQ(request.Metadata[7].second, "1.89.3");
  EXPECT_EQ(request.Metadata[8].second, "org.example.game");

  // A waiting request is answered by its operation and subject. Success then empties both texts,
  // and the last request made is the one that fetches the tickets again.
  ASSERT_TRUE(sdk->Answer("CreateRequest Lost sword",
                          platform::helpdesk::ParseRawJson(R"({"id":42,"subject":"Lost sword"})")));
  Frame();
  EXPECT_EQ(form->FeedbackSubject.Value(), "");
  EXPECT_EQ(form->FeedbackText.Value(), "");
  EXPECT_FALSE(form->IsFeedbackValid.Value());  // empty fields: not valid again
  EXPECT_EQ(sdk->Requests().back(), "GetRequests");
}

// Without a sign-in and a cluster the unknown entries are left out of the metadata altogether
// rather than sent empty, while Version comes from the device and stays.
TEST_F(FeedbackNewItemTest, WithoutAClusterTheTagEndsInSAndTheAccountIsNotSent) {
  auto form = Enabled();
  EXPECT_THAT(form->GetTags(), ElementsAre("idVelmora_s"));
  const auto metadata = form->GetMetadata();
  EXPECT_FALSE(metadata.ContainsKey("ServerId"));
  EXPECT_FALSE(metadata.ContainsKey("SocialId"));
  EXPECT_FALSE(metadata.ContainsKey("PlayerId"));
  EXPECT_TRUE(metadata.ContainsKey("Version"));
}

TEST_F(FeedbackNewItemTest, AFailedCreationKeepsTheTextsAndDisablingClearsThem) {
  auto form = Enabled();
  Type(*form, "Lost sword", "It vanished");
  form->OnSend();
  Frame();
  // The refusal leaves the texts in place, but the form remains invalid after it. Disable is what
  // empties them.
  ASSERT_TRUE(sdk->Fail("CreateRequest Lost sword", 422, "refused"));
  Frame();
  EXPECT_EQ(form->FeedbackSubject.Value(), "Lost sword");
  EXPECT_FALSE(form->IsFeedbackValid.Value());
  form->Disable();
  EXPECT_EQ(form->FeedbackSubject.Value(), "");
  EXPECT_EQ(form->FeedbackText.Value(), "");
}

}  // namespace
}  // namespace game
