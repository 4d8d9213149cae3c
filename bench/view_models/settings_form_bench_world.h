#pragma once

// The settings form benchmark's world: its static data, the player's sign-in and the sector's
// growth, compiled apart from the benchmark's unit so that the player's wrappers compile on their
// own.

#include <cstdint>
#include <memory>

namespace game {
class CompositeModel;
struct StaticData;
}  // namespace game

namespace game::bench {

// The served static data with the home sector's type applying four effects (attack, energy
// consumption, challenge points and health recovery, none of them a premium effect) and both
// development tables reaching three levels past the new player's sector: the technology's next
// level asks for twelve buildings of the world, the protection's for four.
std::shared_ptr<StaticData> SettingsBenchStaticData();

// The stand-in's new player signed in with `news` news items, the first `unread` of them unread,
// a status offer bought (Premium30D, its five effects on the hero for its 30 days), the home
// sector's effects on the hero, and the device's switches as the account stores them (so that
// the settings form counts no edit). Under the model's edit guard; `statics` is the static data
// service's (the offer's effects come from it).
void SignInNewPlayerWithNews(CompositeModel& model, const StaticData& statics, int32_t news,
                             int32_t unread);

// Copies of the current scene's first bench added beside it until it holds `benches`; nothing
// without a bench. Under the model's edit guard.
void AddBenchCopies(CompositeModel& model, int32_t benches);

}  // namespace game::bench
