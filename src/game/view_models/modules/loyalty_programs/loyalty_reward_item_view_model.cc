/*
 * Fills reward cells and the information panel, and takes steps of the paid program. A cell's Set
 * picks ShowChest or ShowGood from the static chest and then works out the claim state. The panel
 * shows either a whole day (ShowDayRewardInfo) or a clicked cell (ShowItemInfo), and both fill its
 * cells through ShowDayRewards. Claims go through TakePaidLoyaltyStep, with one callback that
 * moves the panel on to the next day and one that allows the next claim. The panel's _shownDay and
 * _completed steer its countdown in RefreshOnNormalized.
 */
#include "game/view_models/modules/loyalty_programs/loyalty_reward_item_view_model.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/loyalty_programs/paid_loyalty_program.h"
#include "game/view_models/modules/main_quest/cells/reward_item_view_model.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LoyaltyCellLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LoyaltyRewardItemViewModel");
  return log;
}

std::string LoyaltyText(const std::shared_ptr<LocalizedText>& text,
                        core::ILocalization& localization) {
  const auto key = LocalizedText::ToText(text.get());
  return key ? localization.Localize(*key) : std::string();
}

bool IsBlueprintItem(const InventoryItemType& item) { return item.IsBlueprint(); }

// Total over the packages, a null package counting as 0: packages with 1 and 3 rolls give 4.
int32_t RollsOf(const RewardChestType& chest) {
  int32_t rolls = 0;
  if (chest.Packages) {
    for (const auto& package : *chest.Packages) rolls += package ? package->RollsCount : 0;
  }
  return rolls;
}

// Counts the listed goods, whatever the number of rolls: packages of 2 and 5 items give 7.
int32_t EntriesOf(const RewardChestType& chest) {
  size_t entries = 0;
  if (chest.Packages) {
    for (const auto& package : *chest.Packages) {
      entries += package && package->Items ? package->Items->size() : 0;
    }
  }
  return static_cast<int32_t>(entries);
}

// Null without packages or when the first one is null. The chest keeps ownership, so the pointer
// must not outlive it.
const RewardChestPackageInfo* FirstPackage(const RewardChestType& chest) {
  return chest.Packages && !chest.Packages->empty() ? chest.Packages->front().get() : nullptr;
}

size_t FirstPackageSize(const RewardChestType& chest) {
  const RewardChestPackageInfo* package = FirstPackage(chest);
  return package && package->Items ? package->Items->size() : 0;
}

}  // namespace

void LoyaltyRewardItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                     const LoyaltyRewardData& data) {
  // A cell can be filled again, and just an inventory good sets these anew; without clearing, a
  // chest would show the parameters of the item before it.
  ItemParameters->Params.Clear();
  ItemParameters->HealingTime.Set(std::string());
  _data = data;
  const auto chest = FindRewardChest(data.RewardChestTypeId, *_static);
  IsUsual.Set(data.IsUsual);
  if (!chest) {
    // Shown as a chest without a name; the claim state below is still set, so the day can be
    // claimed.
    LoyaltyCellLog().Warn(
        base::Format("Reward chest type {0} is not in the static data.", data.RewardChestTypeId));
    RewardType.Set(static_cast<int32_t>(LoyaltyRewardType::ChestReward));
    ChestTypeId.Set(0);
    Name.Set(std::string());
    Description.Set(std::string());
    ShortDescription.Set(std::string());
  } else if (!chest->IsStatic || FirstPackageSize(*chest) > 2 ||
             RewardItemViewModel::AllItemsAreKeys(*chest, *_static) || !data.ItemInfo) {
    // Shown as a chest when it is not static, when its first package lists more than 2 items (2
    // can still go to ShowGood, 3 cannot), when all of its items are keys, or when the data names
    // no single item.
    ShowChest(*chest);
  } else {
    ShowGood(*data.ItemInfo);
  }
  ShowClaimState(*guard.Model());
}

void LoyaltyRewardItemViewModel::ShowChest(const RewardChestType& chest) {
  RewardType.Set(static_cast<int32_t>(LoyaltyRewardType::ChestReward));
  ChestTypeId.Set(_data.RewardChestTypeId);
  Name.Set(LoyaltyText(chest.Name, *_localization));
  const bool blueprints = AllChestGoodsAre(chest, *_static, false, &IsBlueprintItem);
  // A non-static chest of blueprints gets a generated text with its number of rolls; other chests
  // show their own description.
  if (chest.IsStatic || !blueprints) {
    Description.Set(LoyaltyText(chest.Description, *_localization));
  } else {
    Description.Set(_localization->LocalizeFormat(BlueprintChestKey, RollsOf(chest)));
  }
  // A static chest counts its items, another one its rolls: 10 items and 3 rolls read as 3 when
  // the chest is not static.
  ShortDescription.Set(
      _localization->LocalizeFormat(blueprints ? BlueprintChestKey : ItemsChestKey,
                                    chest.IsStatic ? EntriesOf(chest) : RollsOf(chest)));
}

void LoyaltyRewardItemViewModel::ShowGood(const RewardChestItemInfo& item) {
  const auto good = BankItemTypeIdExtensions::AsType(item.TypeId, *_static);
  RewardCount.Set(item.Count);
  if (!good) {
    LoyaltyCellLog().Warn(base::Format("Bank item type {0} is not in the static data.",
                                       static_cast<int32_t>(item.TypeId)));
    Name.Set(std::string());
    Description.Set(std::string());
    return;
  }
  const std::string name = LoyaltyText(good->Name, *_localization);
  // A count of 1 shows the plain name, a count of 3 puts "3x" before it.
  Name.Set(item.Count < 2 ? name : base::Format("{0}x {1}", item.Count, name));
  Description.Set(LoyaltyText(good->Description, *_localization));
  BankItemDataType kind{};
  // A good whose kind cannot be told costs a warning and keeps the name and description set above,
  // instead of breaking off the whole refresh.
  try {
    kind = BankItemDataExtension::GetDataTypeId(*good);
  } catch (const std::exception& e) {
    LoyaltyCellLog().Warn(base::Format("Bank item type {0} has no kind: {1}",
                                       static_cast<int32_t>(item.TypeId), e.what()));
    return;
  }
  switch (kind) {
    case BankItemDataType::InventoryItem: {
      const auto typeId = static_cast<int32_t>(good->InventoryData->ItemTypeId);
      // An id of 0 leaves the parameters empty but still reaches ItemTypeId below, replacing the
      // previous item.
      if (typeId != 0) ItemParameters->Set(typeId, false, std::nullopt);
      ItemTypeId->Set(typeId);
      RewardType.Set(static_cast<int32_t>(LoyaltyRewardType::BankItemReward));
      break;
    }
    case BankItemDataType::Resources:
      RewardType.Set(static_cast<int32_t>(LoyaltyRewardType::Resource));
      break;
    case BankItemDataType::Effect:
      EffectType->Set(*good->EffectData);
      RewardType.Set(static_cast<int32_t>(LoyaltyRewardType::EffectReward));
      break;
  }
}

void LoyaltyRewardItemViewModel::ShowClaimState(const IGameplayModelReadonly& model) {
  const PaidLoyaltyProgram paid(model, *_static);
  // After the purchase the free cell has no claim of its own, since the day is then taken as a
  // whole; paid cells never have one.
  if (!_data.IsUsual || !paid.program || paid.program->IsPurchased) {
    UsualClaimed.Set(false);
    CanClaimeUsual.Set(false);
    return;
  }
  const bool taken = paid.IsTaken(_data.LoyaltyDay);
  UsualClaimed.Set(taken);
  CanClaimeUsual.Set(!taken && paid.IsMet(_data.LoyaltyDay));
}

void LoyaltyRewardItemViewModel::OnClick() {
  IsSelected.Set(true);
  if (const auto info = _data.RewardInfo.lock()) {
    info->ShowItemInfo(std::static_pointer_cast<LoyaltyRewardItemViewModel>(shared_from_this()));
  }
}

void LoyaltyRewardItemViewModel::ClaimUsualReward() {
  if (_claiming) return;
  const int32_t day = _data.LoyaltyDay;
  const std::weak_ptr<IRewardInfo> panel = _data.RewardInfo;
  const std::weak_ptr<LoyaltyRewardItemViewModel> weak = WeakFrom(this);
  _claiming = TakePaidLoyaltyStep(
      *_guards, day,
      [panel, day] {
        if (const auto info = panel.lock()) info->ShowDayRewardInfo(day + 1);
      },
      [weak] {
        if (const auto self = weak.lock()) self->_claiming = false;
      });
}

bool TakePaidLoyaltyStep(core::IGuardService<IGameplayModelReadonly>& guards, int32_t day,
                         std::function<void()> onOk, std::function<void()> onFinished) {
  {
    // Read in its own block, so the guard is released before the command executes. When this
    // returns false, neither callback runs.
    const auto guard = guards.ReadOrUseCurrent();
    const auto statics = core::PullRequired<IStaticDataService>();
    if (PaidLoyaltyProgram(*guard.Model(), *statics).IsTaken(day)) return false;
  }
  auto cmd = std::make_shared<TakeLoyaltyRewardCmd>(LoyaltyProgramTypeId::Paid, day);
  // Both callbacks are called unchecked, so both must hold a function.
  cmd->IfOk([onOk = std::move(onOk)] { onOk(); }).IfFinished([onFinished = std::move(onFinished)] {
    onFinished();
  });
  cmd->Execute();
  // Tells that the command was started, not that it succeeded.
  return true;
}

std::string LoyaltyProgramRewardInfo::TimeToNextDay(const IGameplayModelReadonly& model,
                                                    core::ILocalization& localization) {
  const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
  if (!normalization) return std::string();
  const base::DateTime time = normalization->Time();
  // Time left to the next midnight on the model's clock: at 21:30:00 that is 2.5 h, or 9000 s.
  const double seconds = ((time.Date() + base::TimeSpan::FromDays(1)) - time).TotalSeconds();
  return seconds >= 0 ? localization.LocalizeTime(seconds, core::DateFormatSize::Two, false)
                      : std::string();
}

void LoyaltyProgramRewardInfo::ShowDayRewardInfo(int32_t loyaltyDay) {
  // A claim that finishes after the panel is disabled changes nothing here.
  if (!Enabled()) return;
  const auto guard = _guards->ReadOrUseCurrent();
  ShowDayRewardInfo(guard, loyaltyDay);
}

void LoyaltyProgramRewardInfo::ShowDayRewardInfo(
    const core::GuardRef<IGameplayModelReadonly>& guard, int32_t loyaltyDay) {
  // Kept before the early returns, because ClaimReward and RefreshOnNormalized work on this day.
  _shownDay = loyaltyDay;
  const PaidLoyaltyProgram paid(*guard.Model(), *_static);
  if (!paid.program || !paid.type) {
    LoyaltyCellLog().Warn("The paid loyalty program or its static type is missing.");
    return;
  }
  const int32_t steps = paid.StepCount();
  // With 7 steps, taking the last one (index 6) calls this with 7, which is past the end and shows
  // the completed state.
  if (paid.TakenCount() == steps || loyaltyDay >= steps) {
    AllStepsCompleted.Set(true);
    _completed = true;
    Subscriber.EnableOnNormalized(guard);
    InfoState.Set(static_cast<int32_t>(RewardInfoState::LoyaltyCompleted));
    Header.Set(_localization->Localize(LoyaltyCompletedKey));
    return;
  }
  AllStepsCompleted.Set(false);
  _completed = false;
  const bool bought = paid.program->IsPurchased;
  ShowPremiumInClaime.Set(bought);
  Header.Set(
      _localization->LocalizeFormat(bought ? HeaderPremiumKey : HeaderUsualKey, loyaltyDay + 1));
  const bool met = paid.IsMet(loyaltyDay);
  CanClaimeReward.Set(met && !paid.IsTaken(loyaltyDay));
  if (!met) Subscriber.EnableOnNormalized(guard);
  InfoState.Set(static_cast<int32_t>(RewardInfoState::RewardDayInfo));
  ShowDayRewards(guard, loyaltyDay);
}

void LoyaltyProgramRewardInfo::ShowItemInfo(const std::shared_ptr<ILoyaltyRewardItem>& rewardItem) {
  if (!rewardItem) return;
  const auto previous = SelectedReward.lock();
  // A second click on the same cell must not clear the mark OnClick has just set.
  if (previous && previous != rewardItem) previous->SetSelected(false);
  SelectedReward = rewardItem;
  InfoState.Set(static_cast<int32_t>(RewardInfoState::ItemInfo));
  LoyaltyRewardData copy = rewardItem->RewardData();
  // The copy shown in the panel loses its way back to it, so a click on that copy does not make
  // the panel select its own cell.
  copy.RewardInfo.reset();
  const auto guard = _guards->ReadOrUseCurrent();
  Header.Set(_localization->LocalizeFormat(copy.IsUsual ? HeaderUsualKey : HeaderPremiumKey,
                                           copy.LoyaltyDay + 1));
  SelectedRewardItem->Set(guard, copy);
  ShowDayRewards(guard, copy.LoyaltyDay);
}

void LoyaltyProgramRewardInfo::ShowDayRewards(const core::GuardRef<IGameplayModelReadonly>& guard,
                                              int32_t loyaltyDay) {
  const PaidLoyaltyProgram paid(*guard.Model(), *_static);
  const auto reward = paid.RewardOf(loyaltyDay);
  if (!reward) return;
  // The {} leaves these cells without a panel too, so clicking one marks it but opens nothing.
  UsualReward->Set(guard, paid.UsualCell(*reward, loyaltyDay, {}));
  core::CollectionSetterExtensions::Set(PremiumRewards, guard,
                                        paid.PremiumCells(*reward, loyaltyDay, {}));
}

void LoyaltyProgramRewardInfo::ClaimReward() {
  if (_claiming) return;
  // Fixed here, so the panel moves on from the day claimed even if another one is shown meanwhile.
  const int32_t day = _shownDay;
  const std::weak_ptr<LoyaltyProgramRewardInfo> weak = WeakFrom(this);
  _claiming = TakePaidLoyaltyStep(
      *_guards, day,
      [weak, day] {
        if (const auto self = weak.lock()) self->ShowDayRewardInfo(day + 1);
      },
      [weak] {
        if (const auto self = weak.lock()) self->_claiming = false;
      });
}

void LoyaltyProgramRewardInfo::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Checked first, because in this state _shownDay may lie past the last step and is not looked
  // up.
  if (_completed) {
    const std::string text = TimeToNextDay(model, *_localization);
    TimeToClaim.Set(text);
    // An empty text means there is no time left to show, so further updates are not needed.
    if (text.empty()) Subscriber.DisableOnNormalized();
    return;
  }
  const PaidLoyaltyProgram paid(model, *_static);
  if (paid.IsTaken(_shownDay) || paid.IsMet(_shownDay)) {
    Subscriber.DisableOnNormalized();
    TimeToClaim.Set(std::string());
    return;
  }
  TimeToClaim.Set(TimeToNextDay(model, *_localization));
}

}  // namespace game
