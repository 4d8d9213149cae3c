#pragma once

// The localization service: texts of the player's language by key, and durations, clock times
// and large numbers for display. The table comes from the language file "Strings/<code>" of the
// engine's resources (see language_file.h), chosen once per start from the local game settings'
// locale, "en" when the player's file is missing; sign-in appends the static data's client text
// table. Without a table (before the start, after the stop) every lookup is an
// InvalidOperationException "Localization is not initialized.".
//
// Lookups may come from any thread: the table, code, culture and time pattern are one state
// replaced or changed under the lock; texts are copied out and warnings logged after unlocking.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/culture_info.h"
#include "base/dictionary.h"
#include "core/app/localization.h"
#include "core/app/service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/localization/language_file.h"
#include "game/models/common/localization/localization_policy.h"
#include "game/models/login/login_model.h"
#include "plugins/localization/localization_storage.h"

namespace game {

class Localization final : public core::Service,
                           public core::ILocalization,
                           public plugins::ILocalizationStorage {
 public:
  // The language whose file must exist.
  static constexpr std::string_view DefoultLocaleFileName = "en";
  static constexpr std::string_view kDefaultTimePattern = "H:mm";
  static constexpr std::string_view kFileFolder = "Strings/";

  Localization(std::shared_ptr<core::IMainThread> mainThread,
               std::shared_ptr<ILocalizationPolicy> policy);

  std::string Locale() const override;
  base::CultureInfo CurrentCulture() const override;
  uint64_t Revision() const override { return _revision.load(); }
  std::string Localize(std::string_view key) override;
  std::string Localize(std::string_view key, std::initializer_list<base::FormatArg> args) override;
  std::string LocalizeTime(double seconds, core::DateFormatSize size, bool appendZero) override;
  std::string GetLocalTime(base::DateTime dateTime) override;
  std::string FormatNumber(double count, int32_t multiplier, core::FormatRanges range) override;
  // An absent table is an ArgumentNullException ("additional").
  void Append(const std::optional<base::Dictionary<std::string, std::string>>& additional) override;

  // Loads the language of `locale` (its first two letters, lower-cased). False, with nothing
  // changed, for a locale shorter than two characters or not starting with two ASCII letters,
  // or a language without a file (warned); the "en" file failing ReadDefaultLanguageFile is its
  // InvalidOperationException. Main thread only.
  bool Set(std::string_view locale);

  // The table of the "en" file, which every other language falls back to: an
  // InvalidOperationException naming the file when it is missing, cannot be read or holds no
  // texts (then no dialog would have a button). Any thread.
  static LocalizationTable ReadDefaultLanguageFile();

  // The clock time pattern of a language code: "H:mm" for the languages whose pattern is fixed
  // ("ms-MY", "th-TH"), the culture's short time pattern otherwise.
  static std::string TimePatternFor(std::string_view code, const base::CultureInfo& culture);
  // `dateTime`'s clock fields in a pattern of H, HH, h, hh, m, mm, s, ss, t, tt and literals
  // (quoted or not) with the culture's designators.
  static std::string FormatTime(base::DateTime dateTime, std::string_view pattern,
                                const base::CultureInfo& culture);

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  base::Task OnUninitialize() override;

 private:
  struct State {
    LocalizationTable table;
    std::string code;
    base::CultureInfo culture;
    std::string timePattern;
  };

  static LocalizationTable ParseLanguageFile(const std::string& path, std::string_view text);
  // The key's text, or none for an absent key (no table: the failure).
  std::optional<std::string> Find(std::string_view key) const;

  const std::shared_ptr<core::IMainThread> _mainThread;
  const std::shared_ptr<ILocalizationPolicy> _policy;
  core::Dep<core::IGuardService<ILoginModel>> _loginModel;
  mutable std::mutex _locker;
  std::unique_ptr<State> _state;       // under _locker; empty without a table
  std::atomic<uint64_t> _revision{0};  // raised after each change of _state's table
};

}  // namespace game
