/*
 * Fills one block of properties from three sources that know different amounts about an alliance.
 * The loaded alliance gives every field, while the other two overloads write only what their data
 * holds. A block that is used again therefore keeps earlier values wherever the new source is
 * silent. All three pass the language through SetLanguage, which turns a locale code into the
 * item's index.
 */
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"

#include "game/models/common/language.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void AllianceCommonInfoViewModel::Set(const IGameplayModelReadonly& guard, int64_t allianceId) {
  const ISpAllianceWrapperReadonly* alliance = guard.Alliance();
  if (!alliance) return;
  const ISpUserAllianceWrapperReadonly* own = guard.User().Alliance();
  const std::optional<int64_t> ownId = own ? own->Id() : std::nullopt;
  // `allianceId` decides only this state; the facts below come from the loaded alliance. An empty
  // ownId equals no number, so a player without an alliance sees Alien.
  auto state = ownId == allianceId ? AllianceInfoState::Mine : AllianceInfoState::Alien;
  Title.Set(alliance->Name());
  const auto& appearance = alliance->Appearance();
  TitleShort.Set(appearance.ShortName());
  Description.Set(appearance.Description());
  const auto& members = alliance->Membership().Members();
  Members.Set(members.Count(AllianceMemberRankId::Member, true));
  MinLevel.Set(members.RequiredLevel());
  Status.Set(static_cast<int32_t>(members.NewMembersEnabled() ? AllianceStatus::Open
                                                              : AllianceStatus::Close));
  // Checked after Mine and Alien because a pending deletion overrides both. The flag without a
  // time does not count as Deleted.
  if (alliance->DeletionInProgress() && alliance->DeletionTime()) {
    state = AllianceInfoState::Deleted;
  }
  State.Set(static_cast<int32_t>(state));
  SetLanguage(appearance.Language());
  Logo->Set(appearance.Logo());
}

void AllianceCommonInfoViewModel::Set(const AllianceInfoSettableData& data) {
  // The record and the two data sections are tested one by one, since each may be missing without
  // the others.
  if (data.AllianceNote) {
    Title.Set(data.AllianceNote->Name);
    TitleShort.Set(data.AllianceNote->ShortName);
    Members.Set(data.AllianceNote->MembersCount);
    if (data.AllianceNote->Logo) Logo->Set(*data.AllianceNote->Logo);
  }
  if (data.AllianceData && data.AllianceData->AppearanceData) {
    Description.Set(data.AllianceData->AppearanceData->Description);
    SetLanguage(data.AllianceData->AppearanceData->Language);
  }
  if (data.AllianceData && data.AllianceData->MembershipData) {
    const auto& membership = *data.AllianceData->MembershipData;
    MinLevel.Set(membership.RequiredMemberLevel);
    Status.Set(static_cast<int32_t>(membership.NewMembersEnabled ? AllianceStatus::Open
                                                                 : AllianceStatus::Close));
  }
  State.Set(static_cast<int32_t>(AllianceInfoState::Alien));
}

void AllianceCommonInfoViewModel::Set(const SimpleSettableData& data) {
  Title.Set(data.AllianceNote.Name);
  TitleShort.Set(data.AllianceNote.ShortName);
  Members.Set(data.AllianceNote.MembersCount);
  // A result without an emblem leaves the former one in place.
  if (data.AllianceNote.Logo) Logo->Set(*data.AllianceNote.Logo);
  MinLevel.Set(data.MinLevelRequired);
  if (!data.Language.empty()) SetLanguage(data.Language);
}

void AllianceCommonInfoViewModel::SetLanguage(const std::string& locale) {
  LanguageItemViewModel::Params params;
  params.Index = LanguageExtensions::ToLanguage(locale);
  SelectedLanguage->Set(params);
}

}  // namespace game
