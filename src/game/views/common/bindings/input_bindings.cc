/*
 * Pushes input text to a bound property, either as a string or as a parsed 32-bit integer, and
 * filters the characters entered in chat. The string and integer bindings first write the text
 * back to the field without notification, while the chat binding leaves the field alone. Chat
 * filtering is separate from pushing: a validator added in OnStarting judges one UTF-16 unit at a
 * time by a binary search in a constant range table.
 */
#include "game/views/common/bindings/input_bindings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "base/int_parse.h"

namespace game {

namespace {

// The distinct UTF-16 units of the emoji list as sorted, disjoint [first, last] ranges: the
// keycap characters ("#", "*", the digits), the basic-plane symbols, the high surrogates that
// start the list's supplementary code points and the low surrogates that end them.
constexpr std::array<std::pair<char16_t, char16_t>, 123> kChatBlockedUnits{{
    {0x0023, 0x0023}, {0x002A, 0x002A}, {0x0030, 0x0039}, {0x00A9, 0x00A9}, {0x00AE, 0x00AE},
    {0x200D, 0x200D}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x20E3, 0x20E3}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x2328, 0x2328},
    {0x23CF, 0x23CF}, {0x23E9, 0x23F3}, {0x23F8, 0x23FA}, {0x24C2, 0x24C2}, {0x25AA, 0x25AB},
    {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x2604}, {0x260E, 0x260E},
    {0x2611, 0x2611}, {0x2614, 0x2615}, {0x2618, 0x2618}, {0x261D, 0x261D}, {0x2620, 0x2620},
    {0x2622, 0x2623}, {0x2626, 0x2626}, {0x262A, 0x262A}, {0x262E, 0x262F}, {0x2638, 0x263A},
    {0x2640, 0x2640}, {0x2642, 0x2642}, {0x2648, 0x2653}, {0x2660, 0x2660}, {0x2663, 0x2663},
    {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B}, {0x267F, 0x267F}, {0x2692, 0x2697},
    {0x2699, 0x2699}, {0x269B, 0x269C}, {0x26A0, 0x26A1}, {0x26AA, 0x26AB}, {0x26B0, 0x26B1},
    {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26C8, 0x26C8}, {0x26CE, 0x26CF}, {0x26D1, 0x26D1},
    {0x26D3, 0x26D4}, {0x26E9, 0x26EA}, {0x26F0, 0x26F5}, {0x26F7, 0x26FA}, {0x26FD, 0x26FD},
    {0x2702, 0x2702}, {0x2705, 0x2705}, {0x2708, 0x270D}, {0x270F, 0x270F}, {0x2712, 0x2712},
    {0x2714, 0x2714}, {0x2716, 0x2716}, {0x271D, 0x271D}, {0x2721, 0x2721}, {0x2728, 0x2728},
    {0x2733, 0x2734}, {0x2744, 0x2744}, {0x2747, 0x2747}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2763, 0x2764}, {0x2795, 0x2797}, {0x27A1, 0x27A1},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297},
    {0x3299, 0x3299}, {0xD83C, 0xD83E}, {0xDB40, 0xDB40}, {0xDC00, 0xDCFD}, {0xDCFF, 0xDD3E},
    {0xDD40, 0xDD45}, {0xDD47, 0xDD4E}, {0xDD50, 0xDD6B}, {0xDD6F, 0xDD71}, {0xDD73, 0xDD7A},
    {0xDD7E, 0xDD9A}, {0xDDA4, 0xDDA5}, {0xDDA8, 0xDDA8}, {0xDDB1, 0xDDB2}, {0xDDBC, 0xDDBC},
    {0xDDC0, 0xDDC0}, {0xDDC2, 0xDDC4}, {0xDDD0, 0xDE51}, {0xDE80, 0xDEC5}, {0xDECB, 0xDED2},
    {0xDEE0, 0xDEE5}, {0xDEE9, 0xDEE9}, {0xDEEB, 0xDEEC}, {0xDEF0, 0xDEF0}, {0xDEF3, 0xDEF8},
    {0xDF00, 0xDF21}, {0xDF24, 0xDF93}, {0xDF96, 0xDF97}, {0xDF99, 0xDF9B}, {0xDF9E, 0xDFF0},
    {0xDFF3, 0xDFF5}, {0xDFF7, 0xDFFF}, {0xFE0F, 0xFE0F},
}};

// Requires each range to run upwards and to start after the previous one ends, which the search in
// IsBlockedUnit relies on. After a range ending at 0x2199, a start of 0x2199 is refused and 0x219A
// is accepted.
constexpr bool ChatBlockedUnitsAreSorted() {
  for (std::size_t i = 0; i < kChatBlockedUnits.size(); ++i) {
    if (kChatBlockedUnits[i].first > kChatBlockedUnits[i].second) return false;
    if (i > 0 && kChatBlockedUnits[i - 1].second >= kChatBlockedUnits[i].first) return false;
  }
  return true;
}
// An entry added out of order stops the build instead of making lookups miss.
static_assert(ChatBlockedUnitsAreSorted());

}  // namespace

void StringInputBinding::OnChange(const std::string& text) {
  auto field = InputReceiver.Get();
  if (!field) return;
  // Writing without notification keeps this assignment from raising another change for the same
  // text.
  field->SetTextWithoutNotify(text);
  if (Property) Property->Push(text);
}

void IntInputBinding::OnChange(const std::string& text) {
  auto field = InputReceiver.Get();
  if (!field) return;
  field->SetTextWithoutNotify(text);
  // Empty or unparsable text stays visible in the field while the property keeps its last number,
  // so a half-typed value is not pushed as 0.
  if (!Property || text.empty()) return;
  int32_t value = 0;
  if (base::TryParseInt32(text, value) != base::IntParseResult::Ok) return;
  Property->Push(value);
}

void ChatInputBinding::OnStarting() {
  StringInputBinding::OnStarting();
  if (auto field = InputReceiver.Get()) field->AddValidator(&ChatInputBinding::OnValidateInput);
}

void ChatInputBinding::OnChange(const std::string& text) {
  if (!InputReceiver.Get()) return;
  if (Property) Property->Push(text);
}

bool ChatInputBinding::IsBlockedUnit(char16_t unit) {
  // Finds the first range that starts after unit, so the one before it is the only range that can
  // hold it. For 0x2195 the search stops at 0x21A9 and steps back to 0x2194–0x2199, a hit; 0x21A0
  // reaches the same range but lies past its end.
  auto range = std::upper_bound(
      kChatBlockedUnits.begin(), kChatBlockedUnits.end(), unit,
      [](char16_t value, const std::pair<char16_t, char16_t>& item) { return value < item.first; });
  // A unit below 0x0023 precedes every range, and stepping back from the beginning would leave the
  // array.
  if (range == kChatBlockedUnits.begin()) return false;
  --range;
  return unit <= range->second;
}

int ChatInputBinding::BlockedUnitCount() {
  int count = 0;
  // Both ends are inclusive, hence the 1: 0x0030 to 0x0039 counts as 10.
  for (const auto& [first, last] : kChatBlockedUnits) count += last - first + 1;
  return count;
}

char16_t ChatInputBinding::OnValidateInput(const std::string& /*text*/, int /*index*/,
                                           char16_t addedChar) {
  // Decimal digits of other scripts lie outside the emoji set, so they pass below as well.
  if ((addedChar >= u'0' && addedChar <= u'9') || addedChar == u'#' || addedChar == u'*') {
    // The table lists these characters as parts of keycap emoji, so without this early return
    // ordinary digits, # and * would turn into question marks.
    return addedChar;
  }
  // Surrogates are judged singly: 0xD83D and 0xDE00 each fall in a range, so that pair becomes two
  // question marks.
  return IsBlockedUnit(addedChar) ? u'?' : addedChar;
}

}  // namespace game
