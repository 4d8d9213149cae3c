#pragma once

// The rules of a hero name: the one it is sent by, and the live check while it is typed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class IProfanityFilterService;

inline constexpr std::string_view HeroNameShortKey =
    "l10n:settings-form/username/characters-limit#message";
inline constexpr std::string_view HeroNameProfanityKey =
    "l10n:settings-form/username/profanity-contains#message";

// Sent only when not empty or only white space, `shortest` to `longest` UTF-16 units, and without
// "#" or the numero sign U+2116.
bool PassesHeroNameRule(const std::optional<std::string>& name, int32_t shortest, int32_t longest);

// The warning key while `name` is typed: HeroNameShortKey below `shortest` UTF-16 units, else
// HeroNameProfanityKey when the filter censors it; none for a name that passes both.
std::optional<std::string_view> TypedHeroNameWarning(std::string_view name, int32_t shortest,
                                                     const IProfanityFilterService& profanity);

}  // namespace game
