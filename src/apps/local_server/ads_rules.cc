/*
 * Gives session chests, claims their cards and grants rewarded videos. ApplyAdsCommand picks the
 * handler by method name; the handler checks the player's state against the static rows, throws a
 * RuleFault on refusal, and otherwise changes the state and answers with JSON. The free gift and
 * the video share one path for a chest: EnsureSessionChestCanBeGiven, then GiveSessionChest. The
 * chest stays in the state until one card is claimed, and blocks the next one until then.
 */
#include "apps/local_server/ads_rules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/ads_records.h"
#include "apps/local_server/crafting_commands.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "base/date_time.h"
#include "base/dictionary.h"
#include "json/json_main.h"
#include "json/record.h"
#include "json/record_define.h"

namespace local_server {
namespace {

// Code of every refusal thrown here, so a client can tell them apart by the text alone.
constexpr int32_t kAdsGenericCode = 0;
constexpr int32_t kDesktopPlatform = 5;
constexpr int32_t kStatusReward = 4;  // an offer's reward type that excludes effects videos
// Static periods and durations come in ticks of 100 ns, while the state's times are milliseconds;
// divide by this before comparing the two.
constexpr int64_t kAdsTicksPerMs = 10'000;
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Cards in a session chest the server makes, and the most units a card gives.
constexpr int32_t kSessionChestCards = 3;
constexpr int32_t kSessionChestMostUnits = 3;

struct SessionChestRows {
  int64_t PeriodTicks = 0;
  int32_t MaxPerDay = 0;
  std::vector<int32_t> PossibleRewards;
  JSON_RECORD(SessionChestRows, JF(PeriodTicks, "c"), JF(MaxPerDay, "m"), JF(PossibleRewards, "r"));
};

struct AdsEffectRow {
  int32_t TypeId = 0;
  int64_t DurationTicks = 0;
  double Power = 0;
  JSON_RECORD(AdsEffectRow, JF(TypeId, "i"), JF(DurationTicks, "d"), JF(Power, "p"));
};

struct AdsEffectsRow {
  std::vector<AdsEffectRow> All;
  JSON_RECORD(AdsEffectsRow, JF(All, "e"));
};

struct AdsRows {
  std::optional<AdsEffectsRow> Effects;
  std::optional<base::Dictionary<int32_t, int32_t>> CooldownSeconds;  // by kind
  JSON_RECORD(AdsRows, JF(Effects, "e"), JF(CooldownSeconds, "c"));
};

// The two parts of the static data these rules read. An absent part leaves its optional empty: no
// chests can be given or claimed, or videos have neither cool-downs nor effects.
struct StaticAdsText {
  std::optional<SessionChestRows> SessionChests;
  std::optional<AdsRows> Ads;
  JSON_RECORD(StaticAdsText, JF(SessionChests, "sc"), JF(Ads, "ad"));
};

const StaticAdsText& AdsStatics() {
  // Parsed at the first call and kept for the life of the process, so static data changed later is
  // not seen. Text that yields no record counts as both parts absent.
  static const StaticAdsText text =
      json::FromJsonStr<StaticAdsText>(StaticDataText()).value_or(StaticAdsText{});
  return text;
}

struct ClientPlatform {
  int32_t PlatformId = 0;
  JSON_RECORD(ClientPlatform, JF(PlatformId, "i"));
};

struct NoFields {
  JSON_RECORD(NoFields);
};

struct RewardPart {
  int32_t Id = 0;
  JSON_RECORD(RewardPart, JF(Id, "i"));
};

struct CraftingBoostPart {
  int32_t ObjectId = 0;
  JSON_RECORD(CraftingBoostPart, JF(ObjectId, "i"));
};

// The part that is present selects the kind of video. SessionChest and Effects carry no fields, so
// their presence is all they tell.
struct AdsRequestRecord {
  std::optional<NoFields> SessionChest;
  std::optional<RewardPart> Reward;
  std::optional<CraftingBoostPart> CraftingBoost;
  std::optional<NoFields> Effects;
  JSON_RECORD(AdsRequestRecord, JF(SessionChest, "s"), JF(Reward, "r"), JF(CraftingBoost, "c"),
              JF(Effects, "e"));
};

struct ProcessVideoInput {
  AdsRequestRecord Request;
  JSON_RECORD(ProcessVideoInput, JF(Request, "x"));
};

struct SessionChestGrant {
  SessionChestRecord Chest;
  JSON_RECORD(SessionChestGrant, JF(Chest, "c"));
};

struct RewardGrant {
  PrizeRecord Prize;
  JSON_RECORD(RewardGrant, JF(Prize, "p"));
};

struct AdsResponseRecord {
  std::optional<SessionChestGrant> SessionChest;
  std::optional<RewardGrant> Reward;
  std::optional<NoFields> CraftingBoost;
  std::optional<NoFields> Effects;
  JSON_RECORD(AdsResponseRecord, JF(SessionChest, "s"), JF(Reward, "r"), JF(CraftingBoost, "c"),
              JF(Effects, "e"));
};

struct ProcessVideoOutput {
  AdsResponseRecord Response;
  JSON_RECORD(ProcessVideoOutput, JF(Response, "x"));
};

struct ClaimInput {
  int32_t Index = 0;
  JSON_RECORD(ClaimInput, JF(Index, "i"));
};

struct ClaimOutput {
  PrizeRecord Prize;
  JSON_RECORD(ClaimOutput, JF(Prize, "p"));
};

std::string KindName(int32_t kind) {
  switch (kind) {
    case ads_types::kSessionChest:
      return "SessionChest";
    case ads_types::kReward:
      return "Reward";
    case ads_types::kCraftingBoost:
      return "CraftingBoost";
    case ads_types::kEffects:
      return "Effects";
    default:
      return std::to_string(kind);
  }
}

// A new day (UTC) begins the day's count again.
void StartDay(SessionChestsSection& chests, int64_t now) {
  // Dividing by 86,400,000 gives the number of the UTC day. A chest given at 23:59 and a request
  // at 00:01 fall on different days, so the count returns to 0 after two minutes; the period
  // between chests is checked apart from this.
  if (chests.LastGivenTime && *chests.LastGivenTime / kDayMs != now / kDayMs) {
    chests.TodayGivenTimes = 0;
  }
}

// Run this before GiveSessionChest. It is not a pure check: StartDay may reset the day's count
// even when a later test throws. The reset has to come before the count is compared, or
// yesterday's full count would refuse today's first chest.
void EnsureSessionChestCanBeGiven(PlayerState& state, int64_t now) {
  const std::optional<SessionChestRows>& rows = AdsStatics().SessionChests;
  if (!rows)
    throw RuleFault(kAdsGenericCode, "Session chest cannot be given: feature is disabled.");
  SessionChestsSection& chests = state.SessionChests;
  StartDay(chests, now);
  if (chests.Current)
    throw RuleFault(kAdsGenericCode, "Session chest cannot be given: already given.");
  // The count is of chests already given: with a maximum of 3, a count of 2 lets the third through
  // and a count of 3 refuses.
  if (chests.TodayGivenTimes >= rows->MaxPerDay) {
    throw RuleFault(kAdsGenericCode, "Session chest cannot be given: max count exceeded.");
  }
  // For example, 36,000,000,000 ticks become 3,600,000 ms, one hour. A request exactly one hour
  // after the last chest passes, and a first chest has no time to wait for.
  const int64_t periodMs = rows->PeriodTicks / kAdsTicksPerMs;
  if (chests.LastGivenTime && now - *chests.LastGivenTime < periodMs) {
    throw RuleFault(kAdsGenericCode,
                    "Session chest cannot be given: not enough time elapsed. [ Last: " +
                        base::DateTime::FromUnixTimeMilliseconds(*chests.LastGivenTime).ToString() +
                        ", Now: " + base::DateTime::FromUnixTimeMilliseconds(now).ToString() +
                        ", Period: " + base::TimeSpan::FromMilliseconds(periodMs).ToString() +
                        " ]");
  }
}

// The server's chest: each card one of the possible goods, drawn evenly, of 1 to 3 units.
SessionChestRecord MakeSessionChest(ServerDraws& draws) {
  SessionChestRecord chest;
  // Dereferenced without a test, because both callers have passed EnsureSessionChestCanBeGiven,
  // which throws when the rows are absent.
  const std::vector<int32_t>& goods = AdsStatics().SessionChests->PossibleRewards;
  // Without goods the chest has no cards, and no draw is made from an empty range.
  if (goods.empty()) return chest;
  for (int32_t i = 0; i < kSessionChestCards; ++i) {
    SessionChestCardRecord card;
    const int32_t good =
        goods[static_cast<size_t>(draws.Below(static_cast<int32_t>(goods.size())))];
    // The draw is 0 to 2, so adding 1 gives 1 to 3 units. Goods are drawn separately for each
    // card, and one good may appear on several.
    card.Prize.Items.emplace().Add(good, 1 + draws.Below(kSessionChestMostUnits));
    chest.Rewards.push_back(std::move(card));
  }
  return chest;
}

SessionChestRecord GiveSessionChest(PlayerState& state, ServerDraws& draws, int64_t now) {
  SessionChestRecord chest = MakeSessionChest(draws);
  SessionChestsSection& chests = state.SessionChests;
  // These three fields change together: the chest held blocks another, and the count and time feed
  // the daily limit and the period. The state keeps its own copy; the returned one goes into the
  // answer.
  chests.Current = chest;
  ++chests.TodayGivenTimes;
  chests.LastGivenTime = now;
  return chest;
}

bool HasEffect(const PlayerState& state, int32_t typeId) {
  return std::any_of(state.Effects.All.begin(), state.Effects.All.end(),
                     [typeId](const Effect& effect) { return effect.TypeId == typeId; });
}

// The client info is kept as JSON text. When it is empty or cannot be read as a platform record,
// the player counts as not on a desktop.
bool IsDesktop(const PlayerState& state) {
  if (state.Common.ClientInfo.Text.empty()) return false;
  const auto platform = json::FromJsonStr<ClientPlatform>(state.Common.ClientInfo.Text);
  return platform && platform->PlatformId == kDesktopPlatform;
}

CommandAnswer GiveFreeSessionChest(PlayerState& state, ServerDraws& draws, int64_t now) {
  EnsureSessionChestCanBeGiven(state, now);
  // Either condition is enough. It is tested after the chest's own rules, so a player with neither
  // who still holds a chest is told that one was already given.
  if (!HasEffect(state, effect_types::kFreeSessionChest) && !IsDesktop(state)) {
    throw RuleFault(kAdsGenericCode, "Session chest cannot be given: the user has no effect.");
  }
  return {json::ToJsonStr(SessionChestGrant{GiveSessionChest(state, draws, now)})};
}

CommandAnswer ClaimSessionChestReward(PlayerState& state, const RawJson& raw, int64_t now) {
  const ClaimInput input = ReadRuleInput<ClaimInput>(raw);
  if (!AdsStatics().SessionChests) {
    throw RuleFault(kAdsGenericCode, "Session chest cannot be claimed: feature is disabled.");
  }
  std::optional<SessionChestRecord>& current = state.SessionChests.Current;
  if (!current) {
    throw RuleFault(kAdsGenericCode, "Session chest cannot be claimed: chest is not available.");
  }
  if (input.Index < 0 || static_cast<size_t>(input.Index) >= current->Rewards.size()) {
    throw RuleFault(kAdsGenericCode, "Session chest cannot be claimed: prize at [ " +
                                         std::to_string(input.Index) + " ] doesn't exist.");
  }
  // Copied because resetting the chest below destroys the card, while the answer still needs its
  // prize. The reset drops the unclaimed cards as well: one claim ends the chest.
  const PrizeRecord prize = current->Rewards[static_cast<size_t>(input.Index)].Prize;
  GivePrize(state, prize, now);
  current.reset();
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::OpenedSessionChest, 0));
  return {json::ToJsonStr(ClaimOutput{prize})};
}

// The first part present wins, in the same order as the branches of ProcessRewardedVideo. Keep the
// two orders alike, or a request with several parts would be checked and recorded under one kind
// and granted as another.
int32_t KindOf(const AdsRequestRecord& request) {
  if (request.SessionChest) return ads_types::kSessionChest;
  if (request.Reward) return ads_types::kReward;
  if (request.CraftingBoost) return ads_types::kCraftingBoost;
  if (request.Effects) return ads_types::kEffects;
  throw RuleFault(kAdsGenericCode, "Advertisement cannot be shown: unknown type. [ Input: " +
                                       json::ToJsonStr(request) + " ]");
}

void EnsureCooledDown(const PlayerState& state, int32_t kind, int64_t now) {
  const std::optional<AdsRows>& rows = AdsStatics().Ads;
  int64_t watched = 0;
  int32_t seconds = 0;
  // A kind not watched before, or one without a static cool-down, passes at once.
  if (!state.Ads.Watched || !state.Ads.Watched->TryGetValue(kind, watched)) return;
  if (!rows || !rows->CooldownSeconds || !rows->CooldownSeconds->TryGetValue(kind, seconds)) return;
  // Watched at 1,000,000 with 60 seconds to wait, the kind is refused up to 1,059,999 and allowed
  // from 1,060,000. The widening to 64 bits keeps the product from overflowing for long
  // cool-downs.
  if (now < watched + int64_t{seconds} * 1000) {
    throw RuleFault(kAdsGenericCode, "Advertisement cannot be shown: cooldown for '" +
                                         KindName(kind) + "' has not elapsed yet.");
  }
}

// Returns a reference into the pending list, which goes stale once that list changes.
AdsRewardRecord& RequiredAdsReward(PlayerState& state, int32_t id) {
  if (state.Ads.Rewards) {
    for (AdsRewardRecord& reward : *state.Ads.Rewards) {
      if (reward.Id == id) return reward;
    }
  }
  throw RuleFault(kAdsGenericCode, "Reward with id '" + std::to_string(id) + "' was not found.");
}

void EnsureNoStatusOffer(const PlayerState& state) {
  const std::vector<PurchasedOffer>& offers = state.Bank.PurchasedOffers;
  if (std::any_of(offers.begin(), offers.end(),
                  [](const PurchasedOffer& offer) { return offer.RewardType == kStatusReward; })) {
    throw RuleFault(kAdsGenericCode, "Advertisement cannot be shown: status offer is active.");
  }
}

// Durations turn from ticks to milliseconds here: 18,000,000,000 ticks are 1,800,000 ms, half an
// hour. With no effect rows nothing is applied, and the video still counts as watched.
void ApplyAdsEffects(PlayerState& state, int64_t now) {
  const std::optional<AdsRows>& rows = AdsStatics().Ads;
  if (!rows || !rows->Effects) return;
  for (const AdsEffectRow& effect : rows->Effects->All) {
    ApplyEffect(state.Effects, effect.TypeId, effect.Power, effect.DurationTicks / kAdsTicksPerMs,
                now);
  }
}

// The cool-down comes first, then the checks of the chosen kind, then the grant. The watch time is
// written last, so a refusal thrown on the way does not start a new cool-down.
CommandAnswer ProcessRewardedVideo(PlayerState& state, int64_t accountId, ServerDraws& draws,
                                   const RawJson& raw, int64_t now) {
  const ProcessVideoInput input = ReadRuleInput<ProcessVideoInput>(raw);
  const AdsRequestRecord& request = input.Request;
  const int32_t kind = KindOf(request);
  EnsureCooledDown(state, kind, now);
  ProcessVideoOutput output;
  if (request.SessionChest) {
    EnsureSessionChestCanBeGiven(state, now);
    output.Response.SessionChest.emplace().Chest = GiveSessionChest(state, draws, now);
  } else if (request.Reward) {
    // A copy, since the removal below shifts the list's elements while it still compares against
    // this id; a reference into the list could change its value midway.
    const AdsRewardRecord reward = RequiredAdsReward(state, request.Reward->Id);
    // A pending reward without a prize pays an empty one and is removed all the same.
    const PrizeRecord prize = reward.Prize.value_or(PrizeRecord{});
    GivePrize(state, prize, now);
    std::erase_if(*state.Ads.Rewards,
                  [&](const AdsRewardRecord& pending) { return pending.Id == reward.Id; });
    output.Response.Reward.emplace().Prize = prize;
  } else if (request.CraftingBoost) {
    BoostBenchForVideo(state, accountId, request.CraftingBoost->ObjectId);
    output.Response.CraftingBoost.emplace();
  } else {
    EnsureNoStatusOffer(state);
    ApplyAdsEffects(state, now);
    output.Response.Effects.emplace();
  }
  if (!state.Ads.Watched) state.Ads.Watched.emplace();
  state.Ads.Watched->Set(kind, now);
  return {json::ToJsonStr(output)};
}

}  // namespace

// The names here and in ApplyAdsCommand must match: one listed here but not handled there ends in
// its "Unknown method" refusal.
bool IsAdsCommand(std::string_view serverMethod) {
  return serverMethod == "SessionChests.Give" || serverMethod == "SessionChest.ClaimReward" ||
         serverMethod == "Ads.ProcessRewardedVideoUntrusted";
}

CommandAnswer ApplyAdsCommand(PlayerState& state, int64_t accountId, ServerDraws& draws,
                              std::string_view serverMethod, const RawJson& input, int64_t now) {
  if (serverMethod == "SessionChests.Give") return GiveFreeSessionChest(state, draws, now);
  if (serverMethod == "SessionChest.ClaimReward") return ClaimSessionChestReward(state, input, now);
  if (serverMethod == "Ads.ProcessRewardedVideoUntrusted") {
    return ProcessRewardedVideo(state, accountId, draws, input, now);
  }
  throw RuleFault(kAdsGenericCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::SessionChestsSection);
JSON_RECORD_DEFINE(local_server::AdsSection);
