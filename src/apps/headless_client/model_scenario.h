#pragma once

// The built-in scenario of --until model-synced: once the signed-in player stands in its scene,
// commands run one at a time through the client's model against the server (items moved, split,
// stacked, swapped and equipped, food eaten, the horse charged, the hero renamed, a ride out to
// the first PvE location, or the nearest forest tile, and back home), each step printed on its own
// status line. A full update that dropped preliminary actions the server never took sends the
// scenario back to the step that made the first of them. Then the client asks for the whole state,
// and the run reaches its target when the model's digest before and after that refresh is the same.
// Run by the scripted player.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"
#include "json/value.h"

namespace apps {

// The part of the player's model that does not drift in a short run, section by section, as
// canonical JSON texts: every item container; the hero's name, appearance, level, experience and
// dead flag; the map state records, cells and traces; the transports without their energy; the
// skills; the effects without their tick times; the opened forms; the crafting orders without the
// seconds their running iterations have spent; the open recipes; the learnt blueprints; the two
// currencies; the home sector's objects but its mobs and heroes (type, place, bench, upgrade,
// recycler, trader). Doubles are rounded to six decimals. None while another thread holds the
// model.
struct ModelDigest {
  std::vector<std::pair<std::string, std::string>> sections;  // (name, text), in a fixed order
  // The name of the first section that differs from `other`; empty when both are equal.
  std::string FirstDifference(const ModelDigest& other) const;
  // Where that section first differs: the path below it (members by name, list entries by
  // position) with this digest's value and `other`'s; empty when both are equal.
  std::string DifferenceDetail(const ModelDigest& other) const;
};
std::optional<ModelDigest> CurrentModelDigest();
// The same digest of the player's data in its wire form.
ModelDigest PlayerDataDigest(const json::Value& data);
// The player's data members `keys` ("ld", "ra", ...), one section each, in that order, as
// canonical JSON texts; an absent member is null. None while another thread holds the model.
std::optional<ModelDigest> PlayerPartsDigest(const std::vector<std::string>& keys);

// The player's long-term goals, section by section as canonical JSON texts: the challenges
// ("ch"), the daily quests ("dq"), the factions ("fc"), the adventure quests ("aq") and the
// adviser's counts ("wz"), without the seconds the online goals keep counting and the server's
// own counters (the faction quests' revision, the adventure quests' next id). None while another
// thread holds the model.
std::optional<ModelDigest> QuestsModelDigest();

// A scenario's end on the whole state: once the last steps' preliminary actions are taken (with
// `rewind`, a step whose actions a full update dropped goes again first), the digest is taken,
// `asking` printed and the whole state asked for; the run reaches its target, `reached` printed,
// when the digest after that refresh is the same, and fails with `differs` and the first section
// that is not, the place where it differs printed on a line before. With `absentComesWithIt`, a
// section the player held none of before ("{}") is not compared: it comes with the whole state.
struct WholeStateCheck {
  std::function<std::optional<ModelDigest>()> digest;
  std::string asking;
  std::string reached;
  std::string differs;
  bool rewind = false;
  bool absentComesWithIt = false;
};
ScriptedPlayer::Finish WholeStateFinish(WholeStateCheck check);

ScriptedPlayer MakeModelScenario(ConsoleOutput& output);

}  // namespace apps
