// The alliance window as a new player who founds an alliance meets it in the assembled client
// signed in to the stand-in: the taken name is refused with the title's hint, its own alliance is
// made and the creation turns into the information once the loader installs it; Cedar's request
// is accepted from the applicants and Cedar kicked after the alert; the members' limit extended
// after the confirmation; the description edited through the edit popup and the language through
// its popup; and the leader's removal starts the deletion's countdown, which the leader cancels.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/common/language.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_create_view_model.h"
#include "game/view_models/modules/alliances/alliance_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_tab_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
#include "game/view_models/modules/alliances/form/application_item_view_model.h"
#include "game/view_models/modules/alliances/form/member_item_view_model.h"
#include "game/view_models/modules/alliances/form/members_tab_view_model.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/popups/alliance_info_edit_popup_view_model.h"
#include "game/view_models/modules/popups/language_popup_view_model.h"
#include "game/view_models/modules/settings/language_item_view_model.h"
#include "game/views/modules/alliances/alliance_form.h"
#include "game/views/modules/alliances/alliance_members_tab_view.h"
#include "game/views/modules/popups/alliance_info_edit_popup.h"
#include "game/views/modules/popups/language_popup.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr int64_t kLeaderScreensCedar = 9003;

class AllianceLeaderScreensE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Create", "Alliance.Get", "Alliance.Find", "Alliance.AcceptRequest",
          "Alliance.Kick", "Alliance.Extend", "Alliance.Leave", "Alliance.CancelDeletion",
          "Alliance.SetConfigs", "GetAllianceNotes", "GetUserNotes", "Notes.GetNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }

  static MembersTabViewModel* MembersTab(const platform::engine::GameObject& form) {
    const auto view = form.GetComponentInChildren<AllianceMembersTabView>(true);
    if (!view || !view->Owner().ActiveInHierarchy() || !view->DataContext()) return nullptr;
    return dynamic_cast<MembersTabViewModel*>(view->DataContext()->ViewModel());
  }

  // The open alert whose title is the text of `titleKey`; null when none opened within the bound.
  std::shared_ptr<AlertPopupNavigation> OpenAlertTitled(const std::string& titleKey) {
    const std::string title = core::App::Get<core::ILocalization>()->Localize(titleKey);
    return run.OpenAlert([&](const AlertPopupNavigation& alert) { return alert.Title == title; });
  }

  // The player's alliance as the model holds it: its id (0 without one), whether `userId` is
  // among its members, and its members' limit.
  struct Held {
    int64_t id = 0;
    bool hasMember = false;
    int32_t limit = 0;
    bool deleting = false;
  };
  Held Own(int64_t userId) {
    Held held;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto* own = user.Alliance();
      const auto* alliance = dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
      if (!own || !own->InAlliance() || !alliance) return;
      held.id = alliance->Id();
      held.hasMember = alliance->Membership().Members().Have(userId);
      held.limit = alliance->Membership().Members().Limit();
      held.deleting = alliance->DeletionInProgress();
    });
    return held;
  }

  // The language of the player's alliance as the stand-in keeps it.
  std::string KeptLanguage() {
    const int64_t id = Own(0).id;
    return run.auth.World().Read([id](const local_server::World& world) {
      const local_server::AllianceRecord* alliance =
          local_server::FindAlliance(world.Alliances, id);
      return alliance ? alliance->Data.AppearanceData.Language : std::string();
    });
  }

  static ApplicationItemViewModel* Applicant(MembersTabViewModel& tab, const std::string& name) {
    for (const auto& row : tab.Applications) {
      if (row && row->Name.Value() == name) return row.get();
    }
    return nullptr;
  }
  static MemberItemViewModel* Member(MembersTabViewModel& tab, const std::string& name) {
    for (const auto& row : tab.Members) {
      if (row && row->Name.Value() == name) return row.get();
    }
    return nullptr;
  }
};

TEST_F(AllianceLeaderScreensE2eTest, ALeaderFoundsAcceptsKicksExtendsLeavesAndCancelsTheDeletion) {
  const auto opened = Opened<AllianceForm, AllianceFormViewModel>(
      std::make_shared<AllianceFormNavigation>(), "AllianceForm");
  AllianceFormViewModel* form = opened.second;
  ASSERT_NE(form, nullptr);
  const platform::engine::GameObject& object = *opened.first;
  form->OnAllianceTabClick();
  AllianceTabViewModel& tab = *form->AllianceTab;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return form->TabIndex.Value() == static_cast<int32_t>(AllianceFormTabs::Info) &&
           tab.IsCreateState.Value();
  })) << Dump(object);

  // The taken name: refused with the title's hint, nothing made.
  AllianceCreateViewModel& create = *tab.AllianceCreate;
  create.Title.Set(std::string("Birchwood"));
  create.TitleShort.Set(std::string("PNW"));
  create.Description.Set(std::string("Watchers of the pines."));
  create.OnAllianceCreate();
  ASSERT_TRUE(
      run.RunFramesUntil([&] { return !create.AttentionTextTitle.Value().value_or("").empty(); }));
  EXPECT_EQ(Own(0).id, 0);

  // Its own: the information shows it once the loader installs it.
  create.Title.Set(std::string("Pinewatch"));
  create.OnAllianceCreate();
  ASSERT_TRUE(TicksUntil([&] {
    return !tab.IsCreateState.Value() &&
           tab.AllianceInfo->CommonInfo->Title.Value() == std::string("Pinewatch");
  })) << Dump(object);
  EXPECT_EQ(tab.AllianceInfo->CommonInfo->TitleShort.Value(), std::string("PNW"));
  EXPECT_TRUE(tab.AllianceInfo->CanEdit.Value());

  // Cedar asks to join the new alliance: accepted from the applicants, then kicked.
  form->OnMembersTabClick();
  MembersTabViewModel* members = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] { return (members = MembersTab(object)) != nullptr; }));
  members->OnApplications();
  ASSERT_TRUE(run.RunFramesUntil([&] { return Applicant(*members, "Cedar") != nullptr; }))
      << Dump(object);
  EXPECT_TRUE(Applicant(*members, "Cedar")->IsRequest.Value());
  Applicant(*members, "Cedar")->OnAccept();
  ASSERT_TRUE(run.RunFramesUntil([&] { return Own(kLeaderScreensCedar).hasMember; }));
  members->OnMembers();
  ASSERT_TRUE(run.RunFramesUntil([&] { return Member(*members, "Cedar") != nullptr; }));
  MemberItemViewModel& cedar = *Member(*members, "Cedar");
  EXPECT_TRUE(cedar.CanRemoveMember.Value());
  cedar.OnRemoveMember();
  const auto kick = OpenAlertTitled(MemberItemViewModel::KickTitleKey);
  ASSERT_NE(kick, nullptr);
  EXPECT_TRUE(Own(kLeaderScreensCedar).hasMember) << "nothing before the answer";
  kick->Click(DialogButton::Yes);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return !Own(kLeaderScreensCedar).hasMember && Member(*members, "Cedar") == nullptr; }));

  // The extension after its confirmation.
  const int32_t limit = Own(0).limit;
  ASSERT_TRUE(members->ShowExtendButton.Value());
  members->ExtendAlliance();
  const auto confirm = OpenAlertTitled(MembersTabViewModel::ConfirmPurchaseTitleKey);
  ASSERT_NE(confirm, nullptr);
  confirm->Click(DialogButton::Yes);
  ASSERT_TRUE(run.RunFramesUntil([&] { return Own(0).limit > limit; }));

  // The description edited through the edit popup, then the language through its popup.
  form->OnAllianceTabClick();
  AllianceInfoViewModel& shown = *tab.AllianceInfo;
  ASSERT_TRUE(run.RunFramesUntil([&] { return shown.CanEdit.Value(); }));
  shown.OnEdit();
  const auto editObject = Shown("AllianceInfoEditPopup");
  ASSERT_NE(editObject, nullptr);
  auto* edit = ViewModelOf<AllianceInfoEditPopup, AllianceInfoEditPopupViewModel>(*editObject);
  ASSERT_NE(edit, nullptr);
  edit->Description.Set(std::string("Keepers of the northern pines."));
  edit->OnApply();
  ASSERT_TRUE(TicksUntil([&] {
    return shown.CommonInfo->Description.Value() == std::string("Keepers of the northern pines.");
  })) << Dump(object);

  shown.OnLanguageChange();
  const auto languageObject = Shown("LanguagePopup");
  ASSERT_NE(languageObject, nullptr);
  auto* languages = ViewModelOf<LanguagePopup, LanguagePopupViewModel>(*languageObject);
  ASSERT_NE(languages, nullptr);
  ASSERT_TRUE(run.RunFramesUntil([&] { return languages->Languages.Count() > 1; }));
  for (const auto& language : languages->Languages) {
    if (language->Id() == static_cast<int32_t>(Language::German)) language->Select();
  }
  languages->OnApply();
  ASSERT_TRUE(TicksUntil([&] {
    return shown.CommonInfo->SelectedLanguage->Id() == static_cast<int32_t>(Language::German) &&
           KeptLanguage() == "de-DE";
  })) << KeptLanguage();
  form->OnMembersTabClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return (members = MembersTab(object)) != nullptr; }));

  // The leader, alone again, removes the alliance from its own row: the alert names the
  // deletion's period, and the information counts it down until the leader cancels it.
  MemberItemViewModel* own = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    for (const auto& row : members->Members) {
      if (row && row->CanRemoveAlliance.Value()) own = row.get();
    }
    return own != nullptr && members->Members.Count() == 1;
  })) << members->Members.Count()
      << " rows, the first "
      << (members->Members.Count() > 0 ? members->Members.At(0)->Name.Value().value_or("?")
                                       : "none");
  EXPECT_TRUE(own->IsMemberLeader.Value());
  own->OnRemoveAlliance();
  const auto remove = OpenAlertTitled(MemberItemViewModel::RemoveAllianceTitleKey);
  ASSERT_NE(remove, nullptr);
  EXPECT_NE(remove->Description.value_or("").find("1d 0h"), std::string::npos)
      << remove->Description.value_or("");
  remove->Click(DialogButton::Yes);
  form->OnAllianceTabClick();
  AllianceInfoViewModel& info = *tab.AllianceInfo;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return Own(0).deleting && !info.DeletionTime.Value().value_or("").empty() &&
           info.CommonInfo->State.Value() == static_cast<int32_t>(AllianceInfoState::Deleted);
  })) << Dump(object);
  info.OnRemoveCancel();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return !Own(0).deleting &&
           info.CommonInfo->State.Value() == static_cast<int32_t>(AllianceInfoState::Mine);
  })) << Dump(object);
  EXPECT_NE(Own(0).id, 0);
  CloseThrough(*form, object);
}

}  // namespace
}  // namespace game::test
