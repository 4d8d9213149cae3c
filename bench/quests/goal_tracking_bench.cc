// A stream of 10,000 game events (40 % kills in the home sector with the stone axe, 20 % crafts,
// mostly of items of one upgrade chain, 20 % collected resources, 15 % online seconds, 5 %
// experience gains) reported as the callers report them: each kill to the daily quests, the
// challenges and the factions' achievements, each craft and collect to the challenges and the
// daily quests, each online second to both through a sink, each gain to the challenges; every
// undo state goes into one recording sink, as a command's would, and the model's events into the
// application's event queue, as a command's do (an event raised again before the next dispatch is
// kept once, in place of the recording queue of the tests). The player holds 40 challenges
// (ten of each category, one to three entries each), six opened daily cards of three challenges,
// six daily quests at rank Bronze, and three factions with three achievements of ten levels
// each (notes, medals and kills, as the game names them).
//
// The baseline does the same matching and additions on plain structs: vectors of entries, the
// matching rules as plain comparisons and an upgrade-chain table, without undo, events or static
// lookups. The player is written from the baseline's structs, with the required counts set from a
// first plain run so that no goal completes before the last tenth of the stream (the walks stay
// full) and most complete within it. Before timing, both must reach the same counters, levels,
// completions and payments. Between iterations, with the clock paused, the sink's state is undone
// and the queued events and notices are let go of.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/events/event_queue.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_settings.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_sink.h"
#include "json/json_main.h"
#include "support/fake_composite_model.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace {

using game::IGameplayModel;
using game::UndoSink;

constexpr int32_t kStreamEvents = 10'000;
constexpr int32_t kLastTenth = kStreamEvents - kStreamEvents / 10;

// Two mobs (their own prototypes), the stone axe, a forest's scene type, an upgrade chain of three
// items and three resources (the last one gathered only, never crafted).
constexpr int32_t kMobA = 9201;
constexpr int32_t kMobB = 9202;
constexpr int32_t kWeapon = 11;
constexpr int32_t kForest = 1;
constexpr int32_t kChain[] = {9101, 9102, 9103};
constexpr int32_t kCrafted[] = {9101, 9102, 9103, 3};
constexpr int32_t kResources[] = {3, 6, 9104};

enum class EventKind { Kill, Craft, Collect, Online, Xp };

struct GameEvent {
  EventKind kind = EventKind::Kill;
  int32_t type = 0;
  int32_t count = 0;
};

std::vector<GameEvent> Stream() {
  std::vector<GameEvent> events;
  events.reserve(kStreamEvents);
  uint32_t x = 12345;
  const auto next = [&x](uint32_t range) {
    x = x * 1664525u + 1013904223u;
    return static_cast<int32_t>((x >> 16) % range);
  };
  for (int32_t i = 0; i < kStreamEvents; ++i) {
    const int32_t slot = i % 20;
    if (slot < 8) {
      events.push_back({EventKind::Kill, next(3) == 0 ? kMobB : kMobA, 1});
    } else if (slot < 12) {
      events.push_back({EventKind::Craft, kCrafted[next(4)], 1 + next(2)});
    } else if (slot < 16) {
      events.push_back({EventKind::Collect, kResources[next(3)], 1 + next(3)});
    } else if (slot < 19) {
      events.push_back({EventKind::Online, 0, 1});
    } else {
      events.push_back({EventKind::Xp, 0, 1 + next(10)});
    }
  }
  return events;
}

// ---- The plain player ----

enum class Goal { Build, Craft, Kill, Collect, Online, Xp };

struct PlainEntry {
  PlainEntry() = default;
  explicit PlainEntry(int32_t typeId) : type(typeId) {}

  int32_t type = 0;  // 0: any creature
  std::optional<int32_t> weapon;
  std::optional<std::vector<int32_t>> scenes;
  int32_t required = INT_MAX;
  int32_t completed = 0;
};

struct PlainChallenge {
  int32_t id = 0;
  int32_t typeId = 0;
  Goal goal = Goal::Build;
  bool daily = false;
  bool paid = false;
  std::vector<PlainEntry> entries;   // the build, craft, kill and collect goals
  int32_t requiredAmount = INT_MAX;  // the online and experience goals
  double amount = 0;

  bool Completed() const {
    if (goal == Goal::Online || goal == Goal::Xp) return amount >= requiredAmount;
    return std::all_of(entries.begin(), entries.end(),
                       [](const PlainEntry& e) { return e.completed >= e.required; });
  }
};

struct PlainQuest {
  int32_t id = 0;
  int32_t typeId = 0;
  EventKind kind = EventKind::Kill;
  std::vector<PlainEntry> entries;  // type, required, completed; online: one entry of seconds
  double seconds = 0;
  int32_t requiredSeconds = INT_MAX;

  bool Completed() const {
    if (kind == EventKind::Online) return seconds >= requiredSeconds;
    return std::all_of(entries.begin(), entries.end(),
                       [](const PlainEntry& e) { return e.completed >= e.required; });
  }
};

// One achievement: its kind's enemies (none: a notes or medals achievement), the counts of its
// ten levels, the counter and the level reached.
struct PlainAchievement {
  int32_t typeId = 0;
  int32_t faction = 0;
  char kind = 'k';  // 'c' notes, 'g' medals, 'k' kills
  std::vector<int32_t> enemies;
  std::vector<int32_t> levels = std::vector<int32_t>(10, INT_MAX);
  int32_t counter = 0;
  int32_t level = 0;
};

struct PlainPlayer {
  int32_t sector = 0;
  int32_t points = 0;
  std::vector<PlainChallenge> challenges;
  std::vector<std::vector<PlainChallenge>> cards;
  std::vector<PlainQuest> quests;
  std::vector<PlainAchievement> achievements;  // by faction, in the factions' order
  std::unordered_map<int32_t, int32_t> chain;  // item type -> its chain (absent: none)

  bool SameChain(int32_t a, int32_t b) const {
    if (a == b) return true;
    const auto ca = chain.find(a);
    const auto cb = chain.find(b);
    return ca != chain.end() && cb != chain.end() && ca->second == cb->second;
  }
};

bool KillSuits(const PlainPlayer& p, const PlainEntry& e, int32_t mob) {
  if (e.type != 0 && e.type != mob) return false;
  if (e.scenes && std::find(e.scenes->begin(), e.scenes->end(), p.sector) == e.scenes->end()) {
    return false;
  }
  return !e.weapon || p.SameChain(*e.weapon, kWeapon);
}

// The challenges' rules: a walk over the open ones, cards paid at once by the kill and collect
// walks.
template <class Advance>
bool Walk(PlainPlayer& p, bool payCards, Advance&& advance) {
  bool completedOne = false;
  const auto visit = [&](PlainChallenge& c, bool onCard) {
    if (c.Completed()) return;
    if (!advance(c)) return;
    if (!c.Completed()) return;
    completedOne = true;
    if (payCards && onCard && !c.paid) {
      c.paid = true;
      p.points += 5;
    }
  };
  for (PlainChallenge& c : p.challenges) visit(c, false);
  for (auto& card : p.cards) {
    for (PlainChallenge& c : card) visit(c, true);
  }
  return completedOne;
}

template <class Match>
bool AddEntries(PlainChallenge& c, int32_t count, Match&& match) {
  bool touched = false;
  for (PlainEntry& e : c.entries) {
    if (!match(e)) continue;
    e.completed += count;
    touched = true;
  }
  return touched;
}

template <class Match>
bool TrackQuests(PlainPlayer& p, EventKind kind, Match&& add) {
  bool completedOne = false;
  for (PlainQuest& q : p.quests) {
    if (q.kind != kind || q.Completed()) continue;
    add(q);
    completedOne = completedOne || q.Completed();
  }
  return completedOne;
}

bool AddToFirst(PlainQuest& q, int32_t type, int32_t count) {
  for (PlainEntry& e : q.entries) {
    if (e.type == type) {
      e.completed += count;
      return true;
    }
  }
  return false;
}

// Answers whether a goal completed (an achievement's last level counts as its completion).
bool Apply(PlainPlayer& p, const GameEvent& event) {
  bool completed = false;
  switch (event.kind) {
    case EventKind::Kill: {
      const int32_t mob = event.type;
      completed |=
          TrackQuests(p, EventKind::Kill, [&](PlainQuest& q) { AddToFirst(q, mob, event.count); });
      const auto kill = [&](PlainChallenge& c) {
        return AddEntries(c, 1, [&](const PlainEntry& e) { return KillSuits(p, e, mob); });
      };
      completed |= Walk(
          p, false, [&](PlainChallenge& c) { return !c.daily && c.goal == Goal::Kill && kill(c); });
      completed |= Walk(
          p, true, [&](PlainChallenge& c) { return c.daily && c.goal == Goal::Kill && kill(c); });
      for (PlainAchievement& a : p.achievements) {
        if (a.level >= 10 || a.kind != 'k') continue;
        if (std::find(a.enemies.begin(), a.enemies.end(), mob) == a.enemies.end()) continue;
        int32_t total = a.counter + event.count;
        while (a.level < 10 && total >= a.levels[static_cast<size_t>(a.level)]) {
          if (a.level == 9) total = a.levels[9];
          ++a.level;
        }
        a.counter = total;
        completed |= a.level == 10;
      }
      break;
    }
    case EventKind::Craft:
      completed |= Walk(p, false, [&](PlainChallenge& c) {
        return c.goal == Goal::Craft && AddEntries(c, event.count, [&](const PlainEntry& e) {
                 return p.SameChain(e.type, event.type);
               });
      });
      completed |= TrackQuests(p, EventKind::Craft,
                               [&](PlainQuest& q) { AddToFirst(q, event.type, event.count); });
      break;
    case EventKind::Collect:
      completed |= Walk(p, true, [&](PlainChallenge& c) {
        return c.goal == Goal::Collect && AddEntries(c, event.count, [&](const PlainEntry& e) {
                 return e.type == event.type;
               });
      });
      completed |= TrackQuests(p, EventKind::Collect,
                               [&](PlainQuest& q) { AddToFirst(q, event.type, event.count); });
      break;
    case EventKind::Online:
      completed |= Walk(p, false, [&](PlainChallenge& c) {
        if (c.goal != Goal::Online) return false;
        c.amount += event.count;
        return true;
      });
      completed |= TrackQuests(p, EventKind::Online, [&](PlainQuest& q) { q.seconds += 1; });
      break;
    case EventKind::Xp:
      completed |= Walk(p, false, [&](PlainChallenge& c) {
        if (c.goal != Goal::Xp) return false;
        c.amount += event.count;
        return true;
      });
      break;
  }
  return completed;
}

// The kill entries in turn: the mob with the axe in the sector, the other mob in the sector, the
// mob anywhere, any creature with the axe in the sector or the forest, and the mob in the forest
// only (never met: the kills are in the sector).
PlainEntry KillEntry(int32_t variant, int32_t sector) {
  PlainEntry e;
  switch (variant % 5) {
    case 0:
      e.type = kMobA;
      e.weapon = kWeapon;
      e.scenes = std::vector<int32_t>{sector};
      break;
    case 1:
      e.type = kMobB;
      e.scenes = std::vector<int32_t>{sector};
      break;
    case 2:
      e.type = kMobA;
      break;
    case 3:
      e.weapon = kWeapon;
      e.scenes = std::vector<int32_t>{kForest, sector};
      break;
    default:
      e.type = kMobA;
      e.scenes = std::vector<int32_t>{kForest};
      break;
  }
  return e;
}

PlainChallenge DailyChallenge(int32_t id, int32_t variant, int32_t sector) {
  PlainChallenge c;
  c.id = id;
  c.typeId = 9004;
  c.daily = true;
  const int32_t entries = 1 + variant % 3;
  switch (variant % 4) {
    case 0:
      c.goal = Goal::Collect;
      for (int32_t e = 0; e < entries; ++e) {
        PlainEntry entry;
        entry.type = kResources[(variant + e) % 3];
        c.entries.push_back(entry);
      }
      break;
    case 1:
      c.goal = Goal::Kill;
      for (int32_t e = 0; e < entries; ++e) c.entries.push_back(KillEntry(variant + e, sector));
      break;
    case 2:
      c.goal = Goal::Online;
      break;
    default:
      c.goal = Goal::Xp;
      break;
  }
  return c;
}

// The player before the required counts are set: every count out of reach.
PlainPlayer OpenPlayer(int32_t sector) {
  PlainPlayer p;
  p.sector = sector;
  for (const int32_t item : kChain) p.chain[item] = 1;
  int32_t id = 1;
  for (int32_t j = 0; j < 10; ++j) {
    const int32_t entries = 1 + j % 3;
    PlainChallenge build;
    build.id = id++;
    build.typeId = 9001;
    build.goal = Goal::Build;
    for (int32_t e = 0; e < entries; ++e) build.entries.emplace_back(9401 + j + e);
    for (PlainEntry& entry : build.entries) entry.required = 1;
    p.challenges.push_back(build);

    PlainChallenge craft;
    craft.id = id++;
    craft.typeId = 9002;
    craft.goal = Goal::Craft;
    for (int32_t e = 0; e < entries; ++e) craft.entries.emplace_back(kCrafted[(j + e) % 4]);
    p.challenges.push_back(craft);

    PlainChallenge kill;
    kill.id = id++;
    kill.typeId = 9003;
    kill.goal = Goal::Kill;
    for (int32_t e = 0; e < entries; ++e) kill.entries.push_back(KillEntry(j + e, sector));
    p.challenges.push_back(kill);

    p.challenges.push_back(DailyChallenge(id++, j, sector));
  }
  for (int32_t card = 0; card < 6; ++card) {
    std::vector<PlainChallenge> challenges;
    challenges.reserve(3);
    for (int32_t k = 0; k < 3; ++k)
      challenges.push_back(DailyChallenge(id++, card * 3 + k, sector));
    p.cards.push_back(challenges);
  }
  const auto quest = [&](int32_t n, EventKind kind, const std::vector<int32_t>& types) {
    PlainQuest q;
    q.id = n;
    q.typeId = 9500 + n;
    q.kind = kind;
    for (const int32_t type : types) q.entries.emplace_back(type);
    p.quests.push_back(q);
  };
  quest(1, EventKind::Collect, {3, 6});
  quest(2, EventKind::Online, {});
  quest(3, EventKind::Kill, {kMobA});
  quest(4, EventKind::Kill, {kMobA, kMobB});
  quest(5, EventKind::Craft, {9101});
  quest(6, EventKind::Craft, {9102, 3});
  // Each faction's notes, medals and kill achievements, with the type ids the game names.
  const int32_t ids[3][3] = {{1001, 1002, 1003}, {1, 2, 3}, {2001, 2003, 2004}};
  const std::vector<int32_t> enemies[3] = {{kMobA}, {kMobB}, {kMobA, kMobB}};
  for (int32_t f = 0; f < 3; ++f) {
    for (int32_t k = 0; k < 3; ++k) {
      PlainAchievement a;
      a.typeId = ids[f][k];
      a.faction = f + 1;
      a.kind = "cgk"[k];
      if (a.kind == 'k') a.enemies = enemies[f];
      p.achievements.push_back(a);
    }
  }
  return p;
}

// A count reached after the first nine tenths and at or before the end; 1 for a count that stays
// at 0 (never met).
int32_t RequiredBetween(int64_t atLastTenth, int64_t atEnd) {
  if (atEnd == 0) return 1;
  return static_cast<int32_t>(atLastTenth + 1 + (atEnd - atLastTenth) / 2);
}

// The player with every count set from a run of the open player over the stream.
PlainPlayer Player(int32_t sector, const std::vector<GameEvent>& stream) {
  PlainPlayer open = OpenPlayer(sector);
  PlainPlayer early = open;
  for (int32_t i = 0; i < kLastTenth; ++i) Apply(early, stream[static_cast<size_t>(i)]);
  PlainPlayer late = early;
  for (int32_t i = kLastTenth; i < kStreamEvents; ++i) Apply(late, stream[static_cast<size_t>(i)]);

  const auto setChallenge = [](PlainChallenge& c, const PlainChallenge& e,
                               const PlainChallenge& l) {
    if (c.goal == Goal::Online || c.goal == Goal::Xp) {
      c.requiredAmount =
          RequiredBetween(static_cast<int64_t>(e.amount), static_cast<int64_t>(l.amount));
      return;
    }
    for (size_t at = 0; at < c.entries.size(); ++at) {
      if (c.goal == Goal::Build) continue;
      c.entries[at].required = RequiredBetween(e.entries[at].completed, l.entries[at].completed);
    }
  };
  for (size_t at = 0; at < open.challenges.size(); ++at) {
    setChallenge(open.challenges[at], early.challenges[at], late.challenges[at]);
  }
  for (size_t card = 0; card < open.cards.size(); ++card) {
    for (size_t at = 0; at < open.cards[card].size(); ++at) {
      setChallenge(open.cards[card][at], early.cards[card][at], late.cards[card][at]);
    }
  }
  for (size_t at = 0; at < open.quests.size(); ++at) {
    PlainQuest& q = open.quests[at];
    if (q.kind == EventKind::Online) {
      q.requiredSeconds = RequiredBetween(static_cast<int64_t>(early.quests[at].seconds),
                                          static_cast<int64_t>(late.quests[at].seconds));
    }
    for (size_t e = 0; e < q.entries.size(); ++e) {
      q.entries[e].required = RequiredBetween(early.quests[at].entries[e].completed,
                                              late.quests[at].entries[e].completed);
    }
  }
  for (size_t at = 0; at < open.achievements.size(); ++at) {
    PlainAchievement& a = open.achievements[at];
    const int32_t last = a.kind == 'k' ? RequiredBetween(early.achievements[at].counter,
                                                         late.achievements[at].counter)
                                       : 10;
    for (int32_t level = 0; level < 10; ++level) {
      a.levels[static_cast<size_t>(level)] = std::max(level + 1, last * (level + 1) / 10);
    }
  }
  return open;
}

// ---- The player's records written from the plain player ----

std::string Ids(const std::vector<int32_t>& ids) {
  std::string text = "[";
  for (size_t at = 0; at < ids.size(); ++at) text += (at ? "," : "") + std::to_string(ids[at]);
  return text + "]";
}

std::string NpcJson(const PlainEntry& e) {
  std::string text = "{";
  if (e.type != 0) text += R"("t":)" + std::to_string(e.type) + ",";
  if (e.weapon) text += R"("w":)" + std::to_string(*e.weapon) + ",";
  if (e.scenes) text += R"("s":)" + Ids(*e.scenes) + ",";
  return text + R"("r":)" + std::to_string(e.required) + "}";
}

std::string EntriesJson(const PlainChallenge& c) {
  std::string text = "[";
  for (size_t at = 0; at < c.entries.size(); ++at) {
    const PlainEntry& e = c.entries[at];
    if (at) text += ",";
    if (c.goal == Goal::Kill) {
      text += NpcJson(e);
    } else if (c.goal == Goal::Build) {
      text += R"({"t":)" + std::to_string(e.type) + "}";
    } else {
      text += R"({"t":)" + std::to_string(e.type) + R"(,"r":)" + std::to_string(e.required) + "}";
    }
  }
  return text + "]";
}

std::string ChallengeJson(const PlainChallenge& c) {
  std::string goal;
  switch (c.goal) {
    case Goal::Build:
      goal = R"("b":{"g":{"o":)" + EntriesJson(c) + "}}";
      break;
    case Goal::Craft:
      goal = R"("c":{"g":{"i":)" + EntriesJson(c) + "}}";
      break;
    case Goal::Kill:
      goal = c.daily ? R"("d":{"g":{"k":{"n":)" + EntriesJson(c) + "}}}"
                     : R"("k":{"g":{"n":)" + EntriesJson(c) + "}}";
      break;
    case Goal::Collect:
      goal = R"("d":{"g":{"c":{"i":)" + EntriesJson(c) + "}}}";
      break;
    case Goal::Online:
      goal = R"("d":{"g":{"o":{"r":)" + std::to_string(c.requiredAmount) + "}}}";
      break;
    case Goal::Xp:
      goal = R"("d":{"g":{"x":{"r":)" + std::to_string(c.requiredAmount) + "}}}";
      break;
  }
  return R"({"i":)" + std::to_string(c.id) + R"(,"t":)" + std::to_string(c.typeId) + "," + goal +
         "}";
}

std::string ChallengesJson(const PlainPlayer& p) {
  std::string text = R"({"n":100,"p":0,"c":[)";
  for (size_t at = 0; at < p.challenges.size(); ++at) {
    text += (at ? "," : "") + ChallengeJson(p.challenges[at]);
  }
  text += R"(],"d":{"c":[)";
  for (size_t card = 0; card < p.cards.size(); ++card) {
    text += (card ? "," : "") + std::string(R"({"i":)") + std::to_string(200 + card) +
            R"(,"o":1,"c":[)";
    for (size_t at = 0; at < p.cards[card].size(); ++at) {
      text += (at ? "," : "") + ChallengeJson(p.cards[card][at]);
    }
    text += "]}";
  }
  return text + "]}}";
}

// The daily quests' static rows (one tier, one type per quest, the Bronze requirement) and the
// player's quests.
std::string QuestTypesJson(const PlainPlayer& p) {
  std::string types;
  for (const PlainQuest& q : p.quests) {
    std::string requirement;
    std::string list;
    for (const PlainEntry& e : q.entries) {
      list += (list.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(e.type) +
              R"(,"c":)" + std::to_string(e.required) + "}";
    }
    int32_t category = 0;
    switch (q.kind) {
      case EventKind::Collect:
        category = 1;
        requirement = R"("c":{"i":[)" + list + "]}";
        break;
      case EventKind::Online:
        category = 2;
        requirement = R"("o":{"s":)" + std::to_string(q.requiredSeconds) + "}";
        break;
      case EventKind::Craft:
        category = 4;
        requirement = R"("f":{"i":[)" + list + "]}";
        break;
      default:
        category = 5;
        requirement = R"("k":{"b":[)" + list + "]}";
        break;
    }
    types += (types.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(q.typeId) +
             R"(,"t":)" + std::to_string(category) + R"(,"a":[{"i":1,)" + requirement + "}]}";
  }
  return R"({"c":6,"m":3,"p":{"g":5},"t":[{"i":1,"n":1,"x":99,"t":[)" + types + "]}]}";
}

std::string QuestsJson(const PlainPlayer& p) {
  std::string quests;
  for (const PlainQuest& q : p.quests) {
    std::string list;
    for (const PlainEntry& e : q.entries) {
      list += (list.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(e.type) +
              R"(,"c":0})";
    }
    std::string progress;
    switch (q.kind) {
      case EventKind::Collect:
        progress = R"("c":{"i":[)" + list + "]}";
        break;
      case EventKind::Online:
        progress = R"("o":{"s":0})";
        break;
      case EventKind::Craft:
        progress = R"("f":{"i":[)" + list + "]}";
        break;
      default:
        progress = R"("k":{"k":[)" + list + "]}";
        break;
    }
    quests += (quests.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(q.id) +
              R"(,"t":)" + std::to_string(q.typeId) + "," + progress + "}";
  }
  return R"({"t":1,"a":1,"q":[)" + quests + "]}";
}

std::string AchievementTypesJson(const PlainPlayer& p) {
  std::string types;
  for (const PlainAchievement& a : p.achievements) {
    std::string levels;
    for (const int32_t count : a.levels) {
      std::string part;
      if (a.kind == 'k') {
        part = R"("k":{"i":)" + Ids(a.enemies) + R"(,"c":)" + std::to_string(count) + "}";
      } else if (a.kind == 'c') {
        part = R"("c":{"i":60002,"c":)" + std::to_string(count) + "}";
      } else {
        part = R"("g":{"t":60001,"c":)" + std::to_string(count) + "}";
      }
      levels += (levels.empty() ? "{" : ",{") + part + "}";
    }
    types += (types.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(a.typeId) +
             R"(,"f":)" + std::to_string(a.faction) + R"(,"l":[)" + levels + "]}";
  }
  return R"({"a":[)" + types + "]}";
}

std::string AchievementsJson(const PlainPlayer& p, int32_t faction) {
  std::string list;
  for (const PlainAchievement& a : p.achievements) {
    if (a.faction != faction) continue;
    list += (list.empty() ? "" : ",") + std::string(R"({"t":)") + std::to_string(a.typeId) +
            R"(,"l":0,"m":0,")" + a.kind + R"(":{"c":0}})";
  }
  return "[" + list + "]";
}

// ---- The digest both sides are compared by ----

void Push(std::vector<int64_t>& digest, double amount) {
  digest.push_back(static_cast<int64_t>(std::llround(amount * 1000)));
}

std::vector<int64_t> PlainDigest(const PlainPlayer& p) {
  std::vector<int64_t> digest{p.points};
  const auto challenge = [&](const PlainChallenge& c) {
    digest.push_back(c.Completed() ? 1 : 0);
    digest.push_back(c.paid ? 1 : 0);
    if (c.goal == Goal::Build) return;
    if (c.goal == Goal::Online || c.goal == Goal::Xp) {
      Push(digest, c.amount);
      return;
    }
    for (const PlainEntry& e : c.entries) digest.push_back(e.completed);
  };
  for (const PlainChallenge& c : p.challenges) challenge(c);
  for (const auto& card : p.cards) {
    for (const PlainChallenge& c : card) challenge(c);
  }
  for (const PlainQuest& q : p.quests) {
    digest.push_back(q.Completed() ? 1 : 0);
    if (q.kind == EventKind::Online) Push(digest, q.seconds);
    for (const PlainEntry& e : q.entries) digest.push_back(e.completed);
  }
  for (const PlainAchievement& a : p.achievements) {
    digest.push_back(a.counter);
    digest.push_back(a.level);
  }
  return digest;
}

void ChallengeDigest(std::vector<int64_t>& digest, const game::Challenge& c) {
  digest.push_back(c.TryIsCompleted().value_or(false) ? 1 : 0);
  digest.push_back(c.IsRewardTaken ? 1 : 0);
  if (c.Build) return;
  if (c.Craft) {
    for (const auto& item : c.Craft->Goal->Items) digest.push_back(item->CompletedCount);
    return;
  }
  const game::KillChallengeGoal* kill = c.Kill ? c.Kill->Goal.get() : c.Daily->Goal->Kill.get();
  if (kill) {
    for (const auto& npc : kill->Npcs) digest.push_back(npc->CompletedCount);
    return;
  }
  const game::DailyChallengeGoal& goal = *c.Daily->Goal;
  if (goal.Collect) {
    for (const auto& resource : goal.Collect->Resources) digest.push_back(resource->CompletedCount);
  } else if (goal.BeOnline) {
    Push(digest, goal.BeOnline->CompletedAmount);
  } else {
    Push(digest, goal.GainXp->CompletedAmount);
  }
}

// ---- The bed ----

struct TrackingBed : game::test::PlayerWorld {
  TrackingBed() {
    auto enabled = std::make_shared<game::DailyQuestsSettings>();
    enabled->Enabled = true;
    serverSettings->Put(enabled);
    sector = static_cast<int32_t>(Sector().TypeId());
    plain = Player(sector, stream);

    auto rows = game::test::ServedStaticData();
    rows->Inventory->Items.push_back(
        json::FromJsonStr<std::shared_ptr<game::InventoryItemType>>(R"({"i":9101,"x":9102})"));
    rows->Inventory->Items.push_back(json::FromJsonStr<std::shared_ptr<game::InventoryItemType>>(
        R"({"i":9102,"p":9101,"x":9103})"));
    rows->Inventory->Items.push_back(
        json::FromJsonStr<std::shared_ptr<game::InventoryItemType>>(R"({"i":9103,"p":9102})"));
    rows->Inventory->Items.push_back(
        json::FromJsonStr<std::shared_ptr<game::InventoryItemType>>(R"({"i":9104})"));
    for (int32_t category = 1; category <= 4; ++category) {
      rows->Challenges->All.push_back(json::FromJsonStr<std::shared_ptr<game::ChallengeType>>(
          R"({"i":)" + std::to_string(9000 + category) + R"(,"g":)" + std::to_string(category) +
          R"(,"r":{"p":5}})"));
    }
    rows->DailyQuests = *json::FromJsonStr<game::StaticDailyQuestData>(QuestTypesJson(plain));
    rows->Factions->Achievements =
        *json::FromJsonStr<game::StaticFactionsAchievementsData>(AchievementTypesJson(plain));
    statics->Set(rows);

    data->ChallengesData =
        json::FromJsonStr<std::shared_ptr<game::UserChallengesData>>(ChallengesJson(plain));
    data->DailyQuestData =
        json::FromJsonStr<std::shared_ptr<game::UserDailyQuestData>>(QuestsJson(plain));
    for (const auto& faction : *data->Factions->All) {
      faction->Achievements =
          *json::FromJsonStr<std::vector<std::shared_ptr<game::FactionAchievement>>>(
              AchievementsJson(plain, static_cast<int32_t>(faction->Type)));
    }
    Rebuild();
    Forget();
  }

  // One event as its callers report it, its undo states into the sink.
  void Report(const GameEvent& event, UndoSink<IGameplayModel>& sink) {
    game::SpChallengesWrapper& challenges = Challenges();
    game::DailyQuestsWrapper& quests = DailyQuests();
    switch (event.kind) {
      case EventKind::Kill: {
        const auto mob = static_cast<game::SceneObjectTypeId>(event.type);
        const auto weapon = static_cast<game::InventoryItemTypeId>(kWeapon);
        game::SceneWrapper& scene = Sector();
        sink.Save(quests.TrackKill(mob, event.count));
        sink.Save(
            challenges.Track([&](game::Tracking& t) { return t.Killed(scene, mob, weapon); }));
        sink.Save(Factions().Track(
            [&](game::SpFactionsWrapper::PointsTrack& t) { return t.Kill(mob, event.count); }));
        break;
      }
      case EventKind::Craft:
        sink.Save(challenges.Track(
            [&](game::Tracking& t) { return t.Crafted(event.type, event.count); }));
        sink.Save(quests.TrackCraft(event.type, event.count));
        break;
      case EventKind::Collect:
        sink.Save(challenges.Track(
            [&](game::Tracking& t) { return t.Collected(event.type, event.count); }));
        sink.Save(quests.TrackCollectedResources(event.type, event.count));
        break;
      case EventKind::Online:
        challenges.Track(
            [&](game::Tracking& t, UndoSink<IGameplayModel>& s) { t.Online(event.count, s); },
            sink);
        quests.TrackOnline(event.count, sink);
        break;
      case EventKind::Xp:
        sink.Save(challenges.Track([&](game::Tracking& t) { return t.GainedXp(event.count); }));
        break;
    }
  }

  // The stream reported; answers its undo state.
  game::UndoStatePtr<IGameplayModel> Run() {
    UndoSink<IGameplayModel> sink;
    for (const GameEvent& event : stream) Report(event, sink);
    return sink.Take();
  }

  // The queued events and notices let go of.
  void Forget() {
    (void)appEvents->TryDispatch();
    events->Deliver();
    while (player->Notifications()->Dequeue()) {
    }
  }

  std::vector<int64_t> Digest() const {
    std::vector<int64_t> digest{data->ChallengesData->Points};
    for (const auto& c : *data->ChallengesData->All) ChallengeDigest(digest, *c);
    for (const auto& card : data->ChallengesData->OldDaily->Cards) {
      for (const auto& c : card->Challenges) ChallengeDigest(digest, *c);
    }
    const auto staticsNow = statics->Data();
    for (const auto& q : *data->DailyQuestData->ActiveQuests) {
      digest.push_back(
          q->TryIsCompleted(*staticsNow->DailyQuests, game::DailyQuestRankTypeId::Bronze)
                  .value_or(false)
              ? 1
              : 0);
      if (q->BeOnlineInfo) Push(digest, q->BeOnlineInfo->Seconds);
      if (q->CollectResourcesInfo) {
        for (const auto& e : q->CollectResourcesInfo->CollectedResources)
          digest.push_back(e->Count);
      }
      if (q->KillInfo) {
        for (const auto& e : q->KillInfo->KilledCreatures) digest.push_back(e->Count);
      }
      if (q->CraftInfo) {
        for (const auto& e : q->CraftInfo->CraftedItems) digest.push_back(e->Count);
      }
    }
    for (const auto& faction : *data->Factions->All) {
      for (const auto& a : *faction->Achievements) {
        const int32_t counter = a->KillEnemies    ? a->KillEnemies->Count
                                : a->CollectNotes ? a->CollectNotes->Count
                                                  : a->UseMedals->Count;
        digest.push_back(counter);
        digest.push_back(a->Level);
      }
    }
    return digest;
  }

  // The application's model event queue, in place of the recording one for the player the bed
  // rebuilds; it dispatches, outside the timing, under the read guard of a model of its own (the
  // bench subscribes nothing).
  game::test::CallLog appLog;
  std::shared_ptr<core::EventQueue<game::IGameplayModelReadonly>> appEvents =
      std::make_shared<core::EventQueue<game::IGameplayModelReadonly>>(
          std::make_shared<game::test::FakeCompositeModelService>(appLog));
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> appEventsSlot{
      appEvents};
  std::shared_ptr<game::ServerSettingsService> serverSettings =
      game::ServerSettingsService::Create();
  core::test::ScopedService<game::ServerSettingsService> serverSettingsSlot{serverSettings};
  std::vector<GameEvent> stream = Stream();
  int32_t sector = 0;
  PlainPlayer plain;
};

// The plain run: no goal completes before the last tenth and some complete in it.
bool PlainRunHolds(PlainPlayer& p, const std::vector<GameEvent>& stream) {
  int32_t first = -1;
  for (int32_t i = 0; i < kStreamEvents; ++i) {
    if (Apply(p, stream[static_cast<size_t>(i)]) && first < 0) first = i;
  }
  return first >= kLastTenth;
}

// Whether the model and the baseline agree after the stream, and the undo brings the model back.
bool Agree(TrackingBed& bed, PlainPlayer& after) {
  const std::vector<int64_t> before = bed.Digest();
  if (before != PlainDigest(bed.plain) || !PlainRunHolds(after, bed.stream)) return false;
  const auto undo = bed.Run();
  const bool same = bed.Digest() == PlainDigest(after);
  undo->Undo(bed.model);
  bed.Forget();
  return same && bed.Digest() == before;
}

// The check before timing; false (the benchmark skipped with the error) when it fails.
bool Checked(TrackingBed& bed, benchmark::State& state) {
  PlainPlayer after = bed.plain;
  if (Agree(bed, after)) return true;
  state.SkipWithError("the tracking and its baseline reach other counters");
  return false;
}

void BM_GoalTrackingStream(benchmark::State& state) {
  TrackingBed bed;
  if (!Checked(bed, state)) return;
  for (auto _ : state) {
    auto undo = bed.Run();
    state.PauseTiming();
    undo->Undo(bed.model);
    undo.reset();
    bed.Forget();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kStreamEvents);
}
BENCHMARK(BM_GoalTrackingStream)->Unit(benchmark::kMillisecond);

void BM_GoalTrackingStreamBaseline(benchmark::State& state) {
  TrackingBed bed;
  if (!Checked(bed, state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    PlainPlayer p = bed.plain;
    state.ResumeTiming();
    for (const GameEvent& event : bed.stream) benchmark::DoNotOptimize(Apply(p, event));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kStreamEvents);
}
BENCHMARK(BM_GoalTrackingStreamBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
