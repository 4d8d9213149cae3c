/*
 * Holds the current language as one State and answers lookups and display formatting from it.
 * OnInitialize picks the language through Set, which builds a full State before swapping it in
 * under _locker; Append then changes the table in place. Both Localize overloads go through Find
 * and turn to the policy when there is no usable text. The duration and number formatters take
 * their labels from the same table, while clock times use the State's pattern and culture.
 */
#include "game/models/common/localization/localization.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/threads/main_thread_extensions.h"
#include "game/models/common/language.h"
#include "game/models/common/localization/formatted_date_builder.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "logging/log_manager.h"
#include "platform/engine/resource_folder.h"
#include "platform/engine/text_asset.h"
#include "platform/text/culture_facts.h"

namespace game {
namespace {

logging::ILog& LocalizationLog() {
  // The function-local static looks the logger up once, on first use, so this does not depend on
  // the initialization order of other globals.
  static logging::ILog& log = logging::LogManager::GetLogger("Localization");
  return log;
}

constexpr std::string_view kNotInitialized = "Localization is not initialized.";
constexpr std::string_view kOddLanguages[] = {"ms-MY", "th-TH"};
constexpr std::string_view kThousandKey = "l10n:common/shortening-thousand#label";
constexpr std::string_view kMillionKey = "l10n:common/shortening-million#label";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ToLowerAsciiLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Expects a value from 0 to 99: 7 gives "07" with pad and "7" without, while 12 gives "12" either
// way.
void AppendTwoDigits(std::string& out, int value, bool pad) {
  if (pad || value >= 10) out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

Localization::Localization(std::shared_ptr<core::IMainThread> mainThread,
                           std::shared_ptr<ILocalizationPolicy> policy)
    : _mainThread(std::move(mainThread)), _policy(std::move(policy)) {}

void Localization::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_loginModel);
}

base::Task Localization::OnInitialize() {
  std::optional<std::string> locale;
  {
    // The inner scope releases the read guard before Set starts loading a file.
    auto guard = _loginModel->Read();
    locale = guard.Model()->LocalGameSettings().Locale();
  }
  // A missing locale becomes the empty text, which Set refuses by its length, so "en" is loaded
  // next. The second result needs no check: for "en", Set either succeeds or throws.
  if (!Set(locale.value_or(std::string()))) Set(DefoultLocaleFileName);
  return Service::OnInitialize();
}

base::Task Localization::OnUninitialize() {
  {
    // From here on Find throws, while Locale, CurrentCulture and GetLocalTime still answer with
    // their defaults.
    std::lock_guard lock(_locker);
    _state.reset();
  }
  return Service::OnUninitialize();
}

bool Localization::Set(std::string_view locale) {
  if (locale.size() < 2) return false;
  core::CheckCurrent(*_mainThread);
  // Only two ASCII letters name a language file; anything else would reach the file's path.
  if (!IsAsciiLetter(locale[0]) || !IsAsciiLetter(locale[1])) return false;
  // Only the first two letters count: "en-US" and "EN" both give "en".
  const std::string code{ToLowerAsciiLetter(locale[0]), ToLowerAsciiLetter(locale[1])};
  // The new state is filled without the lock, so lookups go on using the old one during the load,
  // and a failure on the way leaves it in place.
  auto state = std::make_unique<State>();
  if (code == DefoultLocaleFileName) {
    state->table = ReadDefaultLanguageFile();
  } else {
    const std::string path = std::string(kFileFolder) + code;
    auto file = platform::engine::TextAsset::Load(path);
    if (!file) {
      LocalizationLog().Warn(base::Format("Localization file {0} does not exist", path));
      return false;
    }
    state->table = ParseLanguageFile(path, file->Text());
  }
  state->code = code;
  state->culture = platform::text::CultureFacts::For(code);
  state->timePattern = TimePatternFor(code, state->culture);
  std::lock_guard lock(_locker);
  // The whole table is replaced, so texts added by Append to the previous one are gone and must be
  // appended again.
  _state = std::move(state);
  ++_revision;
  return true;
}

LocalizationTable Localization::ParseLanguageFile(const std::string& path, std::string_view text) {
  // The callback holds path by reference, which is enough because Parse calls it only while
  // running.
  return LanguageFile::Parse(text, [&path](size_t line) {
    LocalizationLog().DebugFormat("Localization: {0} line {1} has no key and text", path, line);
  });
}

LocalizationTable Localization::ReadDefaultLanguageFile() {
  const std::string path = std::string(kFileFolder) + std::string(DefoultLocaleFileName);
  // The file itself when there is one, for the message.
  std::optional<std::filesystem::path> found;
  for (std::string_view extension : {".txt", ".json"}) {
    if ((found = platform::engine::ResourceFolder::Find(path, extension))) break;
  }
  const std::string named = found ? found->string() : path + ".txt";
  auto file = platform::engine::TextAsset::Load(path);
  // The search by extension separates the two failures: nothing loaded and nothing found means a
  // missing file, while a file found but not loaded is reported as unreadable under its own name.
  if (!file && !found) {
    throw base::InvalidOperationException(
        base::Format("Localization file {0} does not exist", path));
  }
  if (!file) {
    throw base::InvalidOperationException(
        base::Format("Localization file {0} cannot be read", named));
  }
  LocalizationTable table = ParseLanguageFile(path, file->Text());
  if (table.empty()) {
    throw base::InvalidOperationException(
        base::Format("Localization file {0} holds no texts", named));
  }
  return table;
}

std::string Localization::TimePatternFor(std::string_view code, const base::CultureInfo& culture) {
  // The code has two letters but kOddLanguages holds full locales, so the code is normalized
  // before the comparison.
  const auto normalized = LanguageExtensions::ToNormalizedLocale(code);
  for (auto odd : kOddLanguages) {
    if (normalized == odd) return std::string(kDefaultTimePattern);
  }
  return culture.ShortTimePattern;
}

std::string Localization::Locale() const {
  std::lock_guard lock(_locker);
  return _state ? _state->code : std::string();
}

base::CultureInfo Localization::CurrentCulture() const {
  std::lock_guard lock(_locker);
  return _state ? _state->culture : base::CultureInfo();
}

std::optional<std::string> Localization::Find(std::string_view key) const {
  std::lock_guard lock(_locker);
  if (!_state) throw base::InvalidOperationException(std::string(kNotInitialized));
  // The file spells '=' inside a key as "%3D" and the table keeps that spelling, so such a key is
  // respelled first. Other keys are looked up directly, without building a string.
  auto found = key.find('=') == std::string_view::npos
                   ? _state->table.find(key)
                   : _state->table.find(LanguageFile::KeyInFile(key));
  if (found == _state->table.end()) return std::nullopt;
  // Returns a copy, since Set or Append may replace the text as soon as the lock is released.
  return found->second;
}

std::string Localization::Localize(std::string_view key) {
  if (auto text = Find(key)) return std::move(*text);
  LocalizationLog().WarnFormat("Localization: cannot find localize key '{0}'", key);
  return _policy->OnKeyNotFoundHandler(key);
}

std::string Localization::Localize(std::string_view key,
                                   std::initializer_list<base::FormatArg> args) {
  const std::string text = Localize(key);
  // An empty text counts as not found, whether the table holds it or the policy returned it. In
  // the latter case the policy is asked a second time.
  if (text.empty()) return _policy->OnKeyNotFoundHandler(key);
  try {
    return base::FormatErased(text, args);
  } catch (const base::FormatException&) {
    LocalizationLog().WarnFormat("Localization: invalid format. key: '{0}'", key);
    return _policy->OnKeyNotFoundHandler(key);
  }
}

std::string Localization::LocalizeTime(double seconds, core::DateFormatSize size, bool appendZero) {
  int64_t milliseconds = 0;
  const double scaled = seconds * 1000.0;
  // 2^63 is the first double past int64_t's range.
  if (std::isfinite(scaled) && std::fabs(scaled) < 9223372036854775808.0) {
    // Rounding to whole milliseconds first keeps the units consistent: 59.9996 s becomes 60000 ms,
    // which is 1 minute and 0 seconds. A time that cannot be converted is shown as zero.
    milliseconds = std::llround(scaled);
  } else {
    LocalizationLog().WarnFormat("Localization: time {0} s cannot be shown", seconds);
  }
  constexpr int64_t kPerDay = 86400000;
  FormattedDateBuilder builder(size, appendZero);
  // Each remainder drops what the larger unit already holds: 90061.5 s is 90061500 ms, giving 1
  // day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 90061 % 60 = 1 second. All four labels are
  // looked up, even those the builder leaves out.
  builder.AppendDays(milliseconds / kPerDay, Localize(FormattedDateBuilder::DaysKey))
      .AppendHours(milliseconds / 3600000 % 24, Localize(FormattedDateBuilder::HoursKey))
      .AppendMinutes(milliseconds / 60000 % 60, Localize(FormattedDateBuilder::MinutesKey))
      .AppendSeconds(milliseconds / 1000 % 60, Localize(FormattedDateBuilder::SecondsKey));
  return builder.ToString();
}

std::string Localization::GetLocalTime(base::DateTime dateTime) {
  base::CultureInfo culture;
  std::string pattern;
  {
    // Pattern and culture are copied under one lock, so they belong to the same language;
    // formatting runs after it is released.
    std::lock_guard lock(_locker);
    pattern = _state ? _state->timePattern : std::string(kDefaultTimePattern);
    if (_state) culture = _state->culture;
  }
  return FormatTime(dateTime, pattern, culture);
}

// Reads the pattern as quoted literals and runs of one repeated character. With the designator
// "PM", "h:mm tt" at 13:05 gives "1:05 PM".
std::string Localization::FormatTime(base::DateTime dateTime, std::string_view pattern,
                                     const base::CultureInfo& culture) {
  std::string out;
  const int hour = dateTime.Hour();
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const size_t close = pattern.find(c, i + 1);
      // A quote that is not closed takes the rest of the pattern as literal text, and the loop
      // then ends.
      const size_t end = close == std::string_view::npos ? pattern.size() : close;
      out.append(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'H':
        AppendTwoDigits(out, hour, run > 1);
        break;
      case 'h':
        // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
        AppendTwoDigits(out, hour % 12 == 0 ? 12 : hour % 12, run > 1);
        break;
      case 'm':
        AppendTwoDigits(out, dateTime.Minute(), run > 1);
        break;
      case 's':
        AppendTwoDigits(out, dateTime.Second(), run > 1);
        break;
      case 't': {
        const std::string& designator = hour < 12 ? culture.AMDesignator : culture.PMDesignator;
        if (run > 1) {
          out += designator;
        } else if (!designator.empty()) {
          out.push_back(designator.front());
        }
        break;
      }
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

std::string Localization::FormatNumber(double count, int32_t multiplier, core::FormatRanges range) {
  const double a = std::fabs(count);
  // Products in 64 bits: no wrap for large multipliers.
  const int64_t wide = multiplier;
  // Moves to millions once the count reaches multiplier million: with multiplier 10, from 10000000
  // on. The call repeats at most once, because the range is then Million.
  if (range == core::FormatRanges::Thousand && a >= static_cast<double>(wide * 1000000)) {
    return FormatNumber(count, multiplier, core::FormatRanges::Million);
  }
  const auto key = range == core::FormatRanges::Thousand ? kThousandKey : kMillionKey;
  const auto divisor = static_cast<int64_t>(range);
  // A count below multiplier times the divisor is written in full, without a suffix text.
  if (a < static_cast<double>(wide * divisor)) return base::Format("{0}", count);
  const double q = a / static_cast<double>(divisor);
  const double r = std::nearbyint(q * 10.0) / 10.0;
  // Lowers the quotient by its distance to the nearest tenth: with a divisor of 1000, 12360 gives
  // q = 12.36, r = 12.4 and v = 12.32. The sign comes from count, since q is built from the
  // absolute value.
  const double v = count / static_cast<double>(divisor) - std::fabs(r - q);
  const std::string shortened = base::Format("{0:#.#}", v);
  return Localize(key, {base::MakeFormatArg(shortened)});
}

void Localization::Append(
    const std::optional<base::Dictionary<std::string, std::string>>& additional) {
  if (!additional) throw base::ArgumentNullException("additional");
  std::lock_guard lock(_locker);
  if (!_state) throw base::InvalidOperationException(std::string(kNotInitialized));
  // An appended text replaces the one already stored under the same key.
  for (const auto& [key, text] : *additional) _state->table.insert_or_assign(key, text);
  ++_revision;
}

}  // namespace game
