#include "apps/local_server/game_handlers.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/ads_rules.h"
#include "apps/local_server/adventure_quest_rules.h"
#include "apps/local_server/adviser_rules.h"
#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/bank_commands.h"
#include "apps/local_server/bank_rules.h"
#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/cdn.h"
#include "apps/local_server/challenge_rules.h"
#include "apps/local_server/chat_rules.h"
#include "apps/local_server/crafting_commands.h"
#include "apps/local_server/daily_quest_rules.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/loyalty_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/mission_rules.h"
#include "apps/local_server/news_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/rating_rules.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/settings_rules.h"
#include "apps/local_server/shop_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world_store.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

namespace local_server {

namespace {

using game::ErrorCodes;

// What the sign-in reads of its request: the hashes of the static data sets the device holds.
struct SignInRequestRecord {
  std::vector<std::string> KnownStaticDataHashes;
  JSON_RECORD(SignInRequestRecord, JF(KnownStaticDataHashes, "h"));
};

struct UserChangesRecord {
  std::vector<RawJson> PreliminaryActions;
  std::vector<WizardCountsRecord> WizardTriggers;  // the adviser's counts since the last request
  std::vector<int32_t> ReadNewsIds;                // the news read since the last request
  JSON_RECORD(UserChangesRecord, JF(PreliminaryActions, "a"), JF(WizardTriggers, "w"),
              JF(ReadNewsIds, "n"));
};

// What a user command's envelope carries for the server.
struct UserRequestRecord {
  std::optional<int64_t> KnownUserRevision;  // none: a request that names no revision
  int64_t KnownServerTime = 0;
  std::optional<UserChangesRecord> Changes;
  bool FullRefreshRequired = false;
  RawJson Value;
  std::optional<RawJson> MapRefresh;       // the long poll's map part
  std::optional<RawJson> AllianceRefresh;  // the long poll's alliance part
  JSON_RECORD(UserRequestRecord, JF(KnownUserRevision, "r"), JF(KnownServerTime, "t"),
              JF(Changes, "l"), JF(FullRefreshRequired, "j"), JF(Value, "o"), JF(MapRefresh, "map"),
              JF(AllianceRefresh, "alliance"));
};

// The id and time of a preliminary action.
struct ActionTimeRecord {
  int32_t Id = 0;
  int64_t Time = 0;
  JSON_RECORD(ActionTimeRecord, JF(Id, "i"), JF(Time, "t"));
};

enum class FullReason { Update = 1, InvalidPreliminaryActions = 2, ClientRequest = 3 };

GameReply Fault(int32_t code, std::string_view message) {
  GameReply reply;
  reply.isFault = true;
  reply.faultCode = code;
  reply.json = std::string(message);
  return reply;
}

GameReply Fault(ErrorCodes code, std::string_view message) {
  return Fault(static_cast<int32_t>(code), message);
}

GameReply Answer(std::string json) {
  GameReply reply;
  reply.json = std::move(json);
  return reply;
}

// The account named "um<id>"; none for any other text.
std::optional<int64_t> AccountIdOf(const std::optional<std::string>& socialId) {
  if (!socialId || socialId->size() <= 2 || !socialId->starts_with("um")) return std::nullopt;
  int64_t id = 0;
  const char* begin = socialId->data() + 2;
  const char* end = socialId->data() + socialId->size();
  auto [last, error] = std::from_chars(begin, end, id);
  if (error != std::errc() || last != end) return std::nullopt;
  return id;
}

// Milliseconds since the Unix epoch on the 100 ms grid, as the records' times are written; the
// next step of the grid with `up`.
int64_t NowOnGrid(bool up = false) {
  const int64_t ms = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
  const int64_t floor = ms - ms % 100;
  return up && floor != ms ? floor + 100 : floor;
}

// The sound package section: the CDN's one package, downloaded from the server at `address`.
std::string SoundPackageSettingsJson(std::string_view address) {
  return R"({"u":)" + json::ToJsonStr("http://" + std::string(address) + "/sounds") +
         R"(,"p":[{"n":)" + json::ToJsonStr(std::string(Cdn::kSoundPackageName)) + R"(,"v":[)" +
         json::ToJsonStr(std::string(Cdn::kSoundPackageVersion)) + "]}]}";
}

// The game settings; the billing addresses are on the server at `address` (host:port), and so
// are the sound packages when `soundPackages`. Every section of the client's records is served
// but those of the social and quests models, of which the ratings, the raids, the alliances, the
// daily quests, the challenges, the factions and the adviser are.
std::string GameSettingsJson(std::string_view address, bool isDevServer, bool soundPackages) {
  std::string json =
      R"({"c":{"t":)" + std::string(isDevServer ? "1" : "0") + R"(,"a":"test-app"},"b":)" +
      BillingSettingsJson(address) + R"(,"f":)" + NetworkFailoverSettingsJson() +
      R"(,"n":{"x":60},"l":{"s":["en-US","de-DE"]},"k":{"a":0},)"
      R"("e":{"f":0,"t":)" +
      (kTreasureOpeningFixEnabled ? "1" : "0") + R"(},)" +
      R"("a":{"w":1,"d":0,"a":0},"j":{"c":1},"i":{"b":1},"o":{"c":0,"h":0},)"
      R"("m":{"l":1,"t":10,"r":1,"n":0,"p":1},"t":{"l":64},"x":{"e":1,"f":1},)"
      R"("y":{"e":1,"w":1},"q":{"e":1},"ad":{"d":[]},)"
      // The bank's tabs in the form's order; the app-rating prompt from level 10,
      // due again 3 days after a Later; no long-poll change limit, no analytics of
      // the polls; the bad-connection warning off.
      R"("g":{"t":[0,1,2,4,5,101,102]},"u":{"e":1,"d":2592000000000,"l":10},)"
      R"("p":{"e":0,"s":0,"f":0},"bc":{"l":0},)"
      // The ratings, the raids and the alliances with their missions switched on;
      // an alliance a leader leaves is deleted a day later. The challenges with their
      // new daily category, and the factions.
      R"("z":{"e":1},"ra":{"e":1},"r":{"m":{"e":1},"e":1,"h":)" +
      std::to_string(kAllianceDeletionPeriodHours) + R"(},"h":{"e":1,"c":1},"fa":{"e":1})";
  // The daily quests, as their rules judge them.
  json += std::string(R"(,"d":{"e":)") + (kDailyQuestsEnabled ? "1" : "0") + "}";
  // The adviser's hints up to level 30, without the movement, attack, pickup and mining hints.
  json += R"(,"w":{"e":1,"l":30,"mv":0,"mvd":0,"ah":0,"ph":0,"mh":0})";
  if (soundPackages) json += R"(,"s":)" + SoundPackageSettingsJson(address);
  return json + "}";
}

// The user commands whose rules the local server keeps.
bool IsRuledCommand(std::string_view method) {
  return IsSceneCommand(method) || IsMapCommand(method) || IsHeroCommand(method) ||
         IsTransportCommand(method) || IsInventoryCommand(method) || IsSkillCommand(method) ||
         IsBankCommand(method) || IsCraftingCommand(method) || IsRewardCommand(method) ||
         IsShopCommand(method) || IsLoyaltyCommand(method) || IsAdsCommand(method) ||
         IsRaidCommand(method) || IsChallengeCommand(method) || IsDailyQuestCommand(method) ||
         IsAllianceUserCommand(method) || IsFactionCommand(method) ||
         IsAllianceMissionCommand(method) || IsAdventureQuestCommand(method);
}

CommandAnswer ApplyRuledCommand(World& world, PlayerState& state, Account& account,
                                std::string_view method, const RawJson& input, int64_t now) {
  const int64_t accountId = account.Id;
  if (IsAllianceUserCommand(method)) {
    return ApplyAllianceUserCommand(world, state, accountId, method, input, now);
  }
  // The account's draws, seeded at the first command that rolls.
  const auto draws = [&account, accountId]() -> ServerDraws& {
    if (!account.Draws) account.Draws = ServerDraws::Seeded(accountId);
    return *account.Draws;
  };
  if (IsRewardCommand(method)) return ApplyRewardCommand(state, draws(), method, input, now);
  if (IsShopCommand(method)) return ApplyShopCommand(state, draws(), method, input, now);
  if (IsLoyaltyCommand(method)) return ApplyLoyaltyCommand(state, draws(), method, input, now);
  if (IsAdsCommand(method)) return ApplyAdsCommand(state, accountId, draws(), method, input, now);
  if (IsMapCommand(method)) return ApplyMapCommand(state, accountId, method, input, now);
  if (method == "Raids.RaidUser") {
    return RaidUser(state, accountId, world.Neighbours, world.NeighbourCamps, world.Alliances,
                    input, now);
  }
  if (IsRaidCommand(method)) return ApplyRaidCommand(state, accountId, method, input, now);
  if (IsChallengeCommand(method)) {
    const auto& rows = Rows().Challenges;
    return ApplyChallengeCommand(state, rows ? &*rows : nullptr, draws(), method, input, now);
  }
  if (IsAllianceMissionCommand(method)) {
    return ApplyAllianceMissionCommand(state, TheMissionRows(), method, input, now);
  }
  if (IsFactionCommand(method)) {
    const auto& rows = Rows().Factions;
    return ApplyFactionCommand(state, rows ? &*rows : nullptr, method, input, now);
  }
  if (IsAdventureQuestCommand(method)) {
    const auto& rows = Rows().AdventureQuests;
    return ApplyAdventureQuestCommand(state, rows ? &*rows : nullptr, method, input);
  }
  if (IsDailyQuestCommand(method)) {
    const auto& rows = Rows().DailyQuests;
    return ApplyDailyQuestCommand(state, rows ? &*rows : nullptr, draws(), method, input, now);
  }
  if (method == "Hero.Revive") return ReviveHero(state, accountId, input, now);
  if (method == "Hero.ChangeAppearance") {
    // Each confirmed choice of the hero's look counts: the start's hero selection opens only for
    // a player who never made one.
    CommandAnswer answer = ApplyHeroCommand(state.Hero, state.Map.Energy, method, input);
    ++state.Stats.GenderChanges;
    return answer;
  }
  if (IsHeroCommand(method)) return ApplyHeroCommand(state.Hero, state.Map.Energy, method, input);
  if (IsInventoryCommand(method)) {
    return ApplyInventoryCommand(state, accountId, method, input, state.NormalizationTime);
  }
  if (IsSkillCommand(method)) return ApplySkillCommand(state, method);
  if (IsBankCommand(method)) return ApplyBankCommand(state, method, input);
  if (IsCraftingCommand(method)) return ApplyCraftingCommand(state, accountId, method, input);
  if (IsTransportCommand(method)) {
    return ApplyTransportCommand(state, accountId, method, input, state.NormalizationTime);
  }
  return ApplySceneCommand(state, accountId, method, input, now);
}

bool IsUserCommand(std::string_view method) {
  return method == "AutoRefresh" || method == "ConfirmActivity" ||
         method == "DailyUpdates.Process" || method == "Reports.Clear" ||
         method == "Reports.Remove";
}

// Methods whose call the server only records for its statistics ("LogOpenBank": the bank form
// opened, and why): an empty good reply, and the player's record unchanged.
// Answered with an empty reply, nothing of the player changing: the logged bank opening, and the
// developers' hang test (whose reply the serving side holds first: HoldFor).
bool IsLoggedOnly(std::string_view method) {
  return method == "LogOpenBank" || method == "User.Hang";
}

// The developers' admin methods, which only a development server serves; elsewhere they are
// refused with the servers' code 6.
bool IsAdminMethod(std::string_view method) {
  return method == "Scene.Admin.SwitchScene" || method == "Scene.Admin.AddObject" ||
         method == "Inventory.Admin.AddItem";
}
constexpr int32_t kMethodDisabledCode = 6;

// "Popups.LogOnShow": the popup type shown, {"i": type}.
struct PopupShownRecord {
  int32_t TypeId = 0;
  JSON_RECORD(PopupShownRecord, JF(TypeId, "i"));
};

std::optional<PopupShownRecord> ReadPopupShown(const std::string& body) {
  try {
    return json::FromJsonStr<PopupShownRecord>(body);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// "SetUserFullSocialData" ({"s": social data}) and "Facebook.SetBusinessIds" (a text) keep
// what they send on the account; false for a body that is not of that form.
struct FullSocialDataRecord {
  std::optional<game::UserSocialData> SocialData;
  JSON_RECORD(FullSocialDataRecord, JF(SocialData, "s"));
};

bool StoreFacebookProfile(Account& account, const std::string& method, const std::string& body) {
  try {
    if (method == "SetUserFullSocialData") {
      const auto record = json::FromJsonStr<FullSocialDataRecord>(body);
      if (!record || !record->SocialData) return false;
      account.SocialData = record->SocialData;
      return true;
    }
    const auto ids = json::FromJsonStr<std::string>(body);
    if (!ids) return false;
    account.FacebookBusinessIds = *ids;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Lists(const std::vector<std::string>& hashes, const std::string& hash) {
  return std::find(hashes.begin(), hashes.end(), hash) != hashes.end();
}

PlayerState& KeptPlayer(Account& account, int64_t now) {
  if (!account.Player) account.Player = NewPlayerState(account.Id, now);
  // Kept data of an older world has no generator yet.
  if (!account.Player->Random) account.Player->Random = NewPlayerState(account.Id, now).Random;
  return *account.Player;
}

// Applies the request's preliminary actions to `state`, each at its own time after the state was
// brought forward to it; false when one is refused (stale, unknown or failing its rules). An
// action whose id was applied already is skipped: the client keeps an action queued until a reply
// confirms it, so a request sent while an earlier one is under way carries it again.
bool ApplyPreliminaryActions(PlayerState& state, int64_t accountId,
                             const std::vector<RawJson>& actions) {
  for (const RawJson& action : actions) {
    std::optional<ActionTimeRecord> time;
    try {
      time = json::FromJsonStr<ActionTimeRecord>(action.Text);
    } catch (const std::exception&) {
      return false;
    }
    if (time && time->Id <= state.Preliminary.LastAppliedId) continue;
    if (!time || time->Time < state.NormalizationTime) return false;
    AdvanceTo(state, accountId, time->Time);
    try {
      if (!ApplyScenePreliminaryAction(state, accountId, action) &&
          !ApplyInventoryPreliminaryAction(state, accountId, action) &&
          !ApplyBankPreliminaryAction(state.Bank, action) &&
          !ApplyOffersPreliminaryAction(state.Offers, action, time->Time)) {
        return false;
      }
    } catch (const RuleFault&) {
      return false;
    }
    state.Preliminary.LastAppliedId = time->Id;
  }
  return true;
}

// A user command's reply: the server time, the revision ("v", 0 when nothing of the user
// changed), the normalization time, and the command's output or the whole data.
std::string UserReply(const PlayerState& state, int64_t now, bool changed,
                      const std::optional<std::string>& output, std::optional<FullReason> full,
                      bool actionsAnswered) {
  std::string json = R"({"t":)" + std::to_string(now) + R"(,"v":)" +
                     std::to_string(changed || full ? state.Revision : 0);
  if (changed || full) json += R"(,"n":)" + std::to_string(state.NormalizationTime);
  if (actionsAnswered) json += R"(,"u":{"a":[]})";
  if (full) {
    json +=
        R"(,"g":)" + json::ToJsonStr(state) + R"(,"f":)" + std::to_string(static_cast<int>(*full));
  }
  if (output) json += R"(,"o":)" + *output;
  return json + "}";
}

GameReply HandleUserCommand(World& world, Account& account, const GameRequest& request) {
  std::optional<UserRequestRecord> envelope;
  try {
    envelope = json::FromJsonStr<UserRequestRecord>(request.body);
  } catch (const std::exception& e) {
    return Fault(ErrorCodes::UnknownCode, std::string("Malformed request: ") + e.what());
  }
  if (!envelope) envelope.emplace();
  // Rounded up: the client warns of a server time behind the time it keeps.
  const int64_t now = NowOnGrid(true);
  PlayerState& kept = KeptPlayer(account, now);
  // What the alliances changed of the player's membership since its last request comes whole.
  if (SettleAllianceMembership(world, account.Id, kept)) ++kept.Revision;
  if (SettleAllianceChatRoom(world, kept)) ++kept.Revision;
  if (SettleAllianceMissions(world.Alliances, TheMissionRows(), account.Id, kept, now)) {
    ++kept.Revision;
  }
  const std::vector<RawJson> noActions;
  const std::vector<RawJson>& actions =
      envelope->Changes ? envelope->Changes->PreliminaryActions : noActions;
  // The adviser's counts stand with every answered request and go with a refused one: its
  // client hands them over again.
  const std::vector<WizardCountsRecord> noCounts;
  const std::vector<WizardCountsRecord>& wizardCounts =
      envelope->Changes ? envelope->Changes->WizardTriggers : noCounts;
  // The news the player read leave its unread ones, as they left the client's, also with a
  // refused batch.
  const std::vector<int32_t> noReadNews;
  const std::vector<int32_t>& readNews =
      envelope->Changes ? envelope->Changes->ReadNewsIds : noReadNews;
  try {
    CheckWizardCounts(wizardCounts);
  } catch (const RuleFault& fault) {
    return Fault(fault.Code(), fault.what());
  }
  // The client's state is behind the kept one when something changed without it.
  const bool behind = envelope->KnownUserRevision && *envelope->KnownUserRevision < kept.Revision;
  PlayerState state = kept;
  if (!ApplyPreliminaryActions(state, account.Id, actions)) {
    // The batch is refused whole: the kept data, brought forward, replaces the client's.
    AdvanceTo(kept, account.Id, now);
    ApplyWizardCounts(kept, wizardCounts);
    TakeReadNews(kept, readNews);
    ++kept.Revision;
    return Answer(
        UserReply(kept, now, true, std::nullopt, FullReason::InvalidPreliminaryActions, true));
  }
  // The kept state as far as the request's actions brought it, at the last one's time. A reply
  // that carries a command's changes or the whole state keeps the state at the reply's time; any
  // other reply keeps this, so that an action the client makes while the request is held (a long
  // poll is held before it is answered) is not older than the state it comes to. Without actions
  // it is the kept state as it was, which needs no copy.
  const bool ruled = IsRuledCommand(request.serverMethod);
  std::optional<PlayerState> applied;
  if (!ruled && !actions.empty()) applied = state;
  // A whole state asked for is brought to the client's own time when it can be, so that both
  // sides show one moment. A client whose time is behind the kept data's (a request sent before
  // a command's answer came) gets the kept data at its own time: brought to the answer's time,
  // it would make an action the client takes before this answer comes older than the data.
  const bool wholeAsked = (envelope->FullRefreshRequired || behind) && !ruled;
  const int64_t known = NormalizeTime(envelope->KnownServerTime);
  AdvanceTo(state, account.Id,
            wholeAsked
                ? std::clamp(known, state.NormalizationTime, std::max(now, state.NormalizationTime))
                : now);
  bool changed = !actions.empty();
  CommandAnswer answer;
  if (ruled) {
    // A rule may refuse after an earlier step changed something: the command then applies to a
    // copy, kept only when it passes.
    PlayerState commanded = state;
    try {
      answer =
          ApplyRuledCommand(world, commanded, account, request.serverMethod, envelope->Value, now);
      state = std::move(commanded);
    } catch (const RuleFault& fault) {
      // The refused command changes nothing; what came before it in the request stands.
      if (changed) ++state.Revision;
      kept = std::move(state);
      return Fault(fault.Code(), fault.what());
    }
    changed = true;
  }
  ApplyWizardCounts(state, wizardCounts);
  if (applied) ApplyWizardCounts(*applied, wizardCounts);
  changed = changed || !wizardCounts.empty();
  if (applied) TakeReadNews(*applied, readNews);
  changed = TakeReadNews(state, readNews) || changed;
  if (changed) ++state.Revision;
  std::optional<FullReason> full;
  if (answer.full) full = FullReason::Update;
  if (behind || account.FullUpdateDue) full = FullReason::Update;
  account.FullUpdateDue = answer.fullNext;
  if (envelope->FullRefreshRequired) full = FullReason::ClientRequest;
  // An answered request keeps the player active for another window, as the client counts it.
  state.Common.LastActivityTime = state.NormalizationTime;
  std::string json = UserReply(state, now, changed, answer.output, full, !actions.empty());
  if (!ruled && !full) {
    if (applied) {
      kept = std::move(*applied);
    } else {
      ApplyWizardCounts(kept, wizardCounts);
      TakeReadNews(kept, readNews);
    }
    kept.Revision = state.Revision;
    kept.Common.LastActivityTime = state.Common.LastActivityTime;
  } else {
    kept = std::move(state);
  }
  // A command whose whole state follows with the next request leaves a revision the client has
  // not seen, so that it takes that state.
  if (answer.fullNext) ++kept.Revision;
  if (envelope->MapRefresh && !envelope->MapRefresh->Text.empty() &&
      envelope->MapRefresh->Text != "null") {
    try {
      json.insert(json.size() - 1,
                  R"(,"map":)" + MapBlocksAnswer(world.Neighbours, PlayerCampNotes(world.Accounts),
                                                 envelope->MapRefresh->Text, now));
    } catch (const RuleFault&) {
      // A map part the server cannot read gets no map answer; the rest of the reply stands.
    }
  }
  if (envelope->AllianceRefresh && !envelope->AllianceRefresh->Text.empty()) {
    if (auto alliance = AllianceRefreshAnswer(world.Alliances, envelope->AllianceRefresh->Text)) {
      json.insert(json.size() - 1, R"(,"alliance":)" + *alliance);
    }
  }
  return Answer(std::move(json));
}

}  // namespace

std::string StaticDataJson() { return StaticDataText(); }

std::string NetworkFailoverSettingsJson() { return R"({"b":[180,300],"i":[3000],"s":0,"p":10})"; }

// The long poll's "chat" part, read apart from the user envelope.
struct ChatPollRecord {
  std::optional<RawJson> ChatRefresh;
  JSON_RECORD(ChatPollRecord, JF(ChatRefresh, "chat"));
};

// Adds the "chat" part to a long poll's answer when its request carries one.
void AnswerChatPoll(const World& world, const Account& account, const std::string& body,
                    GameReply& reply) {
  if (reply.isFault || reply.json.empty() || reply.json.back() != '}') return;
  std::optional<ChatPollRecord> poll;
  try {
    poll = json::FromJsonStr<ChatPollRecord>(body);
  } catch (const std::exception&) {
    return;  // the envelope's own reading answers a malformed request
  }
  if (!poll || !poll->ChatRefresh || poll->ChatRefresh->Text.empty() ||
      poll->ChatRefresh->Text == "null") {
    return;
  }
  const std::vector<ChatRoomKey> playerRooms =
      account.Player ? account.Player->Chat.AvailableRooms : std::vector<ChatRoomKey>{};
  reply.json.insert(
      reply.json.size() - 1,
      R"(,"chat":)" + ChatRefreshAnswer(world.Chat, poll->ChatRefresh->Text, playerRooms));
}

GameHandlers::GameHandlers(WorldStore& world) : _world(world) {
  _world.Change([](World& kept) { StartChatSession(kept.Chat); });
}

std::chrono::milliseconds GameHandlers::HoldFor(std::string_view serverMethod) const {
  if (serverMethod != "User.Hang") return std::chrono::milliseconds(0);
  const int32_t hang = _world.Read([](const World& world) { return world.HangMilliseconds; });
  return std::chrono::milliseconds(std::max(hang, 0));
}

GameReply GameHandlers::Handle(const GameRequest& request) {
  const std::optional<int64_t> accountId = AccountIdOf(request.userId);
  return _world.Change([&](World& world) -> GameReply {
    Account* account = accountId ? world.Find(*accountId) : nullptr;
    if (!account || !request.authKey || *request.authKey != account->GameAuthKey) {
      return Fault(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
    }
    const bool validToken = request.agreementToken && account->AgreementToken &&
                            !request.agreementToken->empty() &&
                            *request.agreementToken == *account->AgreementToken;
    // The alliances whose deletion time has come go before any request reads them.
    DeleteDueAlliances(world, NowOnGrid());
    GameReply reply;
    if (request.serverMethod == "SignIn") {
      if (world.AgreementRequired && !validToken) {
        return Fault(ErrorCodes::UserAgreementIsNotAccepted, "User agreement is not accepted");
      }
      std::optional<SignInRequestRecord> known;
      try {
        known = json::FromJsonStr<SignInRequestRecord>(request.body);
      } catch (const std::exception&) {
        known.reset();  // a request without readable hashes gets the tables
      }
      const std::vector<std::string> hashes =
          known ? known->KnownStaticDataHashes : std::vector<std::string>();
      account->Session = "sess-" + std::to_string(world.NextSession++);
      const bool isNew = !account->SignedIn;
      account->SignedIn = true;
      const int64_t now = NowOnGrid();
      const std::vector<std::string>& segments = world.ClusterOf(*account).SegmentAddresses;
      const std::string address = segments.empty() ? std::string() : segments.front();
      // The kept data as it is: the client brings it forward to the sign-in itself, with its
      // membership as the alliances hold it.
      PlayerState& player = KeptPlayer(*account, now);
      FixLastWeekRatings(world, now);
      if (isNew) InviteNewPlayer(world, account->Id, now);
      RenewNeighbourRequest(world, account->Id, now);
      // A new player's state is made at this sign-in: its first revision holds the invitation.
      if (SettleAllianceMembership(world, account->Id, player) && !isNew) ++player.Revision;
      if (SettleAllianceChatRoom(world, player)) ++player.Revision;
      if (SettleAllianceMissions(world.Alliances, TheMissionRows(), account->Id, player, now)) {
        ++player.Revision;
      }
      reply.json = R"({"l":{"k":")" + *account->Session + R"(","c":"en-US","s":")" +
                   StaticDataHash() + R"(","i":0,"t":)" + std::to_string(now) + R"(,"u":{"i":)" +
                   std::to_string(account->Id) + R"(,"s":{"i":")" + account->SocialId() +
                   R"("},"g":)" + json::ToJsonStr(player) + R"(},"n":)" + (isNew ? "1" : "0") +
                   R"(,"v":0,"lv":0,"f":)" +
                   GameSettingsJson(address, world.IsDevServer, _servesSoundPackages) +
                   R"(,"q":"gs1","ce":[],"b":)" + BillingDataJson() + "}";
      // The player's own ratings and the record holders.
      reply.json.insert(reply.json.size() - 1, R"(,"z":)" + OwnRatingsJson(world, account->Id) +
                                                   R"(,"rr":)" + RecordHoldersJson(world));
      // The served news, in the player's language.
      reply.json.insert(reply.json.size() - 1,
                        R"(,"x":)" + NewsJson(player, now, world.AnnouncementUntil));
      // The public records of the other players and of their alliances.
      reply.json.insert(
          reply.json.size() - 1,
          "," + SignInNotesMembers(world.Neighbours, world.Alliances,
                                   player.Alliance ? player.Alliance->AllianceId : std::nullopt));
      if (!Lists(hashes, StaticDataHash())) reply.json += R"(,"s":)" + StaticDataJson();
      reply.json += "}";
    } else if (request.serverMethod == "UserAgreement.Accept") {
      account->AgreementToken = "tok-" + std::to_string(world.NextAgreementToken++);
      reply.json = R"({"t":")" + *account->AgreementToken + R"("})";
      return reply;
    } else {
      if (!account->Session || !request.session || *request.session != *account->Session) {
        // A fault is a reply as well: it echoes the token, which the client drops otherwise.
        GameReply fault = Fault(ErrorCodes::InvalidSessionId, "Invalid session id");
        if (validToken) fault.agreementToken = account->AgreementToken;
        return fault;
      }
      if (request.serverMethod == "GetMapBlocks") {
        try {
          reply.json = MapBlocksAnswer(world.Neighbours, PlayerCampNotes(world.Accounts),
                                       request.body, NowOnGrid());
        } catch (const RuleFault& fault) {
          return Fault(fault.Code(), fault.what());
        }
      } else if (request.serverMethod == "GetMapSize") {
        reply.json = MapSizeAnswer();
      } else if (request.serverMethod == "GetAllianceNotes" ||
                 request.serverMethod == "Notes.GetNotes" ||
                 request.serverMethod == "GetUserNotes") {
        try {
          reply.json = request.serverMethod == "GetAllianceNotes"
                           ? AllianceNotesAnswer(world.Alliances, request.body)
                       : request.serverMethod == "Notes.GetNotes"
                           ? NotesAnswer(WithAccountNotes(world.Neighbours, world.Accounts),
                                         world.Alliances, request.body)
                           : UserNotesAnswer(WithAccountNotes(world.Neighbours, world.Accounts),
                                             request.body);
        } catch (const RuleFault& fault) {
          return Fault(fault.Code(), fault.what());
        }
      } else if (IsRatingMethod(request.serverMethod)) {
        try {
          reply.json = ApplyRatingMethod(world, request.serverMethod, request.body);
        } catch (const RuleFault& fault) {
          return Fault(fault.Code(), fault.what());
        }
      } else if (IsChatMethod(request.serverMethod)) {
        try {
          KeptPlayer(*account, NowOnGrid());
          reply.json =
              ApplyChatMethod(world, *account, request.serverMethod, request.body, NowOnGrid());
        } catch (const RuleFault& fault) {
          return Fault(fault.Code(), fault.what());
        }
      } else if (IsAllianceMethod(request.serverMethod)) {
        try {
          const int64_t now = NowOnGrid();
          KeptPlayer(*account, now);
          reply.json =
              ApplyAllianceMethod(world, *account, request.serverMethod, request.body, now);
        } catch (const RuleFault& fault) {
          return Fault(fault.Code(), fault.what());
        }
      } else if (IsAdminMethod(request.serverMethod) && !world.IsDevServer) {
        return Fault(kMethodDisabledCode, "Method is disabled.");
      } else if (IsUserCommand(request.serverMethod) || IsRuledCommand(request.serverMethod)) {
        reply = HandleUserCommand(world, *account, request);
        // The neighbours' notes follow the raids the world's players run.
        std::vector<int64_t> defenders;
        for (const Account& each : world.Accounts) {
          if (each.Player && each.Player->Raids.Outcome) {
            defenders.push_back(each.Player->Raids.Outcome->DefenderId);
          }
        }
        MarkRaidedNeighbours(world.Neighbours, defenders);
        if (request.serverMethod == "AutoRefresh")
          AnswerChatPoll(world, *account, request.body, reply);
      } else if (IsLoggedOnly(request.serverMethod)) {
        reply.json = "{}";
      } else if (IsSettingsCommand(request.serverMethod)) {
        try {
          ApplySettingsCommand(KeptPlayer(*account, NowOnGrid()), request.serverMethod,
                               RawJson{request.body});
        } catch (const RuleFault& fault) {
          return Fault(fault.Code(), fault.what());
        }
        reply.json = "{}";
      } else if (request.serverMethod == "SetUserFullSocialData" ||
                 request.serverMethod == "Facebook.SetBusinessIds") {
        if (!StoreFacebookProfile(*account, request.serverMethod, request.body)) {
          return Fault(ErrorCodes::UnknownCode, "Malformed request: " + request.serverMethod);
        }
        reply.json = "{}";
      } else if (request.serverMethod == "Popups.LogOnShow") {
        const std::optional<PopupShownRecord> shown = ReadPopupShown(request.body);
        if (!shown) return Fault(ErrorCodes::UnknownCode, "Malformed request: no popup type");
        base::Dictionary<int32_t, int32_t>& shows =
            KeptPlayer(*account, NowOnGrid()).Stats.PopupShows;
        int32_t count = 0;
        shows.TryGetValue(shown->TypeId, count);
        shows.Set(shown->TypeId, count + 1);
        reply.json = "{}";
      } else {
        // A method the server does not serve fails, as the servers' own dispatch does: a client
        // that calls it learns so instead of taking a success.
        return Fault(ErrorCodes::UnknownCode, "Unknown method '" + request.serverMethod + "'");
      }
    }
    if (validToken) reply.agreementToken = account->AgreementToken;
    return reply;
  });
}

}  // namespace local_server
