// The signed-in assembly's readings that write the two sides' records as JSON and compare them
// (signed_in_assembly.h).
#include "support/signed_in_assembly.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "json/value.h"

namespace game::test {
namespace {

// A value as the difference names it: a leaf's text, a composite's size.
std::string AssemblyValueText(const json::Value* value) {
  if (!value) return "(none)";
  // The kinds have no separate number: a number arrives as Text and is compared by its characters
  // first, by value only afterwards.
  switch (value->GetKind()) {
    case json::Value::Kind::Null:
      return "null";
    case json::Value::Kind::Bool:
      return value->AsBool() ? "true" : "false";
    case json::Value::Kind::Text:
      // The text goes out without quotes, so the string "null" and a real null read alike in the
      // message. The kind check in AssemblyDifference still tells them apart.
      return value->AsText();
    case json::Value::Kind::Array:
      return "[" + std::to_string(value->AsArray().size()) + " items]";
    case json::Value::Kind::Object:
      return "{" + std::to_string(value->AsObject().size()) + " members}";
  }
  return "?";
}

// A number's text with a fraction or an exponent, read whole; none for any other text.
std::optional<double> AssemblyReal(const std::string& text) {
  // Whole numbers stop here and get no tolerance, so ids and counts must match exactly. A word
  // such as "hero" gets past this filter through its "e" and is turned away by the end check
  // below.
  if (text.empty() || text.find_first_of(".eE") == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use: "1.5 kg" would give 1.5 with `end` short of
  // the text's end, so it counts as plain text.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

// Equal texts agree at once; otherwise both must be reals within 1e-6. "0.30000000000000004"
// agrees with "0.3", but "3" and "3.0" differ, since "3" has no fraction and so gives no value.
bool AssemblyTextsAgree(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::optional<double> x = AssemblyReal(a);
  const std::optional<double> y = AssemblyReal(b);
  return x && y && std::fabs(*x - *y) <= 1e-6;
}

// The result points into `object`, so the parsed tree must outlive it. Null means the key is
// absent, which AssemblyDifference takes as a missing side.
const json::Value* AssemblyMember(const json::Value& object, const std::string& key) {
  for (const auto& [name, member] : object.AsObject()) {
    if (name == key) return &member;
  }
  return nullptr;
}

// The first difference of `a` (the client's) and `b` (the stand-in's) below `path`.
std::string AssemblyDifference(const json::Value* a, const json::Value* b, const std::string& path,
                               const std::set<std::string>& skipped = {}) {
  // Tested before anything else, so a skipped path drops its whole subtree, even when one side
  // lacks it. The match is exact: a path reads like "scenes.a[0].b", with array elements named by
  // index.
  if (skipped.count(path) > 0) return "";
  const auto differs = [&] {
    return path + ": client " + AssemblyValueText(a) + ", stand-in " + AssemblyValueText(b);
  };
  if (!a && !b) return "";  // absent on both sides
  // A member missing on one side differs from one that is present and null: the first has no value
  // at all, the second has the kind Null.
  if (!a || !b || a->GetKind() != b->GetKind()) return differs();
  switch (a->GetKind()) {
    case json::Value::Kind::Null:
      return "";
    case json::Value::Kind::Bool:
      return a->AsBool() == b->AsBool() ? "" : differs();
    case json::Value::Kind::Text:
      return AssemblyTextsAgree(a->AsText(), b->AsText()) ? "" : differs();
    case json::Value::Kind::Array: {
      // Unequal lengths are reported as the two sizes, and no element is looked at; skipping an
      // element's path doesn't help here.
      if (a->AsArray().size() != b->AsArray().size()) return differs();
      for (size_t i = 0; i < a->AsArray().size(); ++i) {
        std::string found = AssemblyDifference(&a->AsArray()[i], &b->AsArray()[i],
                                               path + "[" + std::to_string(i) + "]", skipped);
        if (!found.empty()) return found;
      }
      return "";
    }
    case json::Value::Kind::Object: {
      // The union of both sides' keys finds members that only one side has. The set's sorting
      // makes the first reported difference independent of the order in which either side wrote
      // its members.
      std::set<std::string> keys;
      for (const auto& member : a->AsObject()) keys.insert(member.first);
      for (const auto& member : b->AsObject()) keys.insert(member.first);
      for (const std::string& key : keys) {
        std::string found = AssemblyDifference(AssemblyMember(*a, key), AssemblyMember(*b, key),
                                               path + "." + key, skipped);
        if (!found.empty()) return found;
      }
      return "";
    }
  }
  return "";
}

}  // namespace

// The newest account is taken as the player's: the last in the world's list, or 0 while the list
// is empty.
int64_t SignedInAssembly::AccountId() {
  return auth.World().Read([](const local_server::World& world) {
    return world.Accounts.empty() ? int64_t{0} : world.Accounts.back().Id;
  });
}

std::string SignedInAssembly::ClientScenes() {
  std::string text = "(no player)";
  ReadPlayer([&](const SpUserWrapper& user) {
    if (user.Data()->SceneData) text = json::ToJsonStr(*user.Data()->SceneData);
  });
  return text;
}

std::string SignedInAssembly::StandInScenes(int64_t ms) {
  const int64_t account = AccountId();
  std::optional<local_server::PlayerState> kept = StandInPlayer();
  if (!kept) return "(no kept player)";
  // State already at or past `ms` is written as it stands, because time is only ever moved
  // forward. `kept` is a copy, so the world's own record doesn't move.
  if (kept->NormalizationTime < ms) local_server::AdvanceTo(*kept, account, ms);
  return json::ToJsonStr(kept->Scenes);
}

std::string SignedInAssembly::SceneDifference() {
  // The scenes and the time of one read: the user thread may move both between two reads.
  std::string client = "(no player)";
  int64_t ms = 0;
  ReadPlayer([&](const SpUserWrapper& user) {
    ms = user.Data()->NormalizationTime.ToUnixTimeMilliseconds();
    if (user.Data()->SceneData) client = json::ToJsonStr(*user.Data()->SceneData);
  });
  const std::string standIn = StandInScenes(ms);
  // The placeholders for a missing player differ between the sides, so two absent players never
  // pass as equal here.
  if (client == standIn) return "";
  try {
    const json::Value clientTree = json::Parse(client);
    const json::Value standInTree = json::Parse(standIn);
    return AssemblyDifference(&clientTree, &standInTree, "scenes");
  } catch (const std::exception& e) {
    // A parse failure becomes a non-empty result, so a test expecting "" fails and shows the
    // reason.
    return std::string("unreadable scenes: ") + e.what();
  }
}

std::string SignedInAssembly::SectionDifference(const std::string& key,
                                                const std::set<std::string>& skipped) {
  std::string client;
  ReadPlayer([&](const SpUserWrapper& user) { client = json::ToJsonStr(*user.Data()); });
  const int64_t ms = ClientTime();
  const int64_t account = AccountId();
  std::optional<local_server::PlayerState> kept = StandInPlayer();
  // `client` stays empty when ReadPlayer found no player to hand to the callback.
  if (client.empty() || !kept) return "(no player on a side)";
  if (kept->NormalizationTime < ms) local_server::AdvanceTo(*kept, account, ms);
  try {
    const json::Value clientTree = json::Parse(client);
    const json::Value standInTree = json::Parse(json::ToJsonStr(*kept));
    // Paths start at the section's key, so entries in `skipped` must too, as in "in.x". A section
    // absent on both sides counts as equal.
    return AssemblyDifference(AssemblyMember(clientTree, key), AssemblyMember(standInTree, key),
                              key, skipped);
  } catch (const std::exception& e) {
    return std::string("unreadable section: ") + e.what();
  }
}

int32_t SignedInAssembly::ClientHash() {
  // 0 is also the answer when no player could be read.
  int32_t hash = 0;
  ReadPlayer([&](const SpUserWrapper& user) { hash = user.CalcHash(); });
  return hash;
}

std::string SignedInAssembly::ClientSectorObject(int32_t id) {
  std::string text;
  ReadPlayer([&](const SpUserWrapper& user) {
    const Scene& sector = *user.Data()->SceneData->SectorScene;
    // An id the sector doesn't hold leaves the text empty; the lookup runs only after the key is
    // known to exist.
    if (sector.SceneObjects->ContainsKey(id)) text = json::ToJsonStr(*(*sector.SceneObjects)[id]);
  });
  return text;
}

const SceneObject* SignedInAssembly::HeldSectorObject(int32_t id) {
  const SceneObject* held = nullptr;
  ReadPlayer([&](const SpUserWrapper& user) {
    const Scene& sector = *user.Data()->SceneData->SectorScene;
    if (sector.SceneObjects->ContainsKey(id)) held = (*sector.SceneObjects)[id].get();
  });
  return held;
}

std::string SignedInAssembly::ClientData() {
  std::string text = "(no player)";
  ReadPlayer([&](const SpUserWrapper& user) { text = json::ToJsonStr(*user.Data()); });
  return text;
}

std::string SignedInAssembly::JsonDifference(const std::string& a, const std::string& b,
                                             const std::string& root,
                                             const std::set<std::string>& skipped) {
  // Identical texts agree without being parsed, so even two equal texts that aren't JSON give "".
  if (a == b) return "";
  try {
    const json::Value aTree = json::Parse(a);
    const json::Value bTree = json::Parse(b);
    return AssemblyDifference(&aTree, &bTree, root, skipped);
  } catch (const std::exception& e) {
    return std::string("unreadable data: ") + e.what();
  }
}

std::optional<local_server::PlayerState> SignedInAssembly::StandInPlayer() {
  const int64_t account = AccountId();
  return auth.World().Read([account](const local_server::World& world) {
    for (const local_server::Account& each : world.Accounts) {
      // The copy is made inside the read. An account that has no player yet gives an empty
      // optional, the same as no account at all.
      if (each.Id == account) return each.Player;
    }
    return std::optional<local_server::PlayerState>();
  });
}

void SignedInAssembly::ChangeStandInPlayer(
    const std::function<void(local_server::PlayerState&)>& change) {
  // The id is read before Change starts, so the world's Read is not nested inside its Change.
  const int64_t account = AccountId();
  auth.World().Change([&](local_server::World& world) {
    local_server::Account* found = world.Find(account);
    // Without an account or a kept player `change` is never called, and the caller isn't told.
    if (found && found->Player) change(*found->Player);
  });
}

}  // namespace game::test
