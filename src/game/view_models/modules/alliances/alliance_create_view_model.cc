/*
 * Runs the alliance creation form from opening to the server's answer. OnEnabled loads the
 * player's language, the price and the lowest level; OnAllianceCreate passes the input through
 * PassesChecks, sends the command, and OnCreateFailed turns a refusal into a hint, a popup or a
 * report. Two pieces of state tie this together: _enabling marks which opening a late reply
 * belongs to, and _creating keeps a second command from starting while one runs. OnDisabled
 * empties texts and hints, so the next opening starts without them.
 */
#include "game/view_models/modules/alliances/alliance_create_view_model.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/utf16.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/language.h"
#include "game/models/common/localization/language_file.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AllianceCreateLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceCreateViewModel");
  return log;
}

// Returns a reference, so an unset property needs a string that outlives the call; the static one
// serves for that.
const std::string& CreateFormText(const core::StringProperty& property) {
  static const std::string empty;
  const auto& value = property.Value();
  return value ? *value : empty;
}

// The length the input field counts: UTF-16 units without white space at either end.
size_t TrimmedLength(const std::string& text) {
  return base::Utf16Length(LanguageFile::Trim(text));
}

// The server's codes that name a field.
constexpr int32_t kNotEnoughResources = 5;
constexpr int32_t kInvalidName = 900;
constexpr int32_t kInvalidShortName = 901;
constexpr int32_t kNameAlreadyTaken = 904;
constexpr int32_t kShortNameAlreadyTaken = 905;

}  // namespace

// The count rises first, so replies meant for an earlier opening no longer match. Language, price
// and, when the static data has it, the level are set again at each opening.
void AllianceCreateViewModel::OnEnabled() {
  ++_enabling;
  {
    // The inner block releases the login guard before the static data is read.
    const auto login = _login->ReadOrUseCurrent();
    const auto& locale = login.Model()->LocalGameSettings().Locale();
    ShowLanguage(LanguageExtensions::ToLanguage(locale.value_or(std::string())));
  }
  const auto data = _staticData->Data();
  if (data && data->Alliance) {
    _creationPrice = data->Alliance->CreationPrice;
    _minLevel = data->Alliance->MinLevel;
    // The field starts at the lowest allowed level, so an untouched form passes the level check.
    MinLevel.Set(*_minLevel);
  } else {
    // Without the section the server judges the level alone.
    AllianceCreateLog().Warn("No alliance static data: price 0 and no minimum level");
    _creationPrice = Resources();
    _minLevel.reset();
  }
  Price.Set(_creationPrice.Crystals);
}

// IsOpen and the emblem are not reset here and keep the player's last choice.
void AllianceCreateViewModel::OnDisabled() {
  Title.Set(std::string());
  TitleShort.Set(std::string());
  Description.Set(std::string());
  OnAttentionReset();
}

void AllianceCreateViewModel::OnAttentionReset() {
  AttentionTextTitle.Set(std::string());
  AttentionTextTitleShort.Set(std::string());
  AttentionTextDescription.Set(std::string());
  AttentionTextMinLevel.Set(std::string());
}

void AllianceCreateViewModel::ShowLanguage(Language language) {
  LanguageItemViewModel::Params params;
  params.Index = language;
  SelectedLanguage->Set(params);
}

void AllianceCreateViewModel::OnLanguageChange() {
  const std::string locale =
      LanguageExtensions::ToLocale(SelectedLanguage->Id()).value_or(std::string());
  auto navigation = std::make_shared<LanguagePopupNavigation>(locale);
  auto weak = WeakFrom(this);
  // The opening's number is captured with the weak pointer: a pick made after the form was closed,
  // or closed and reopened, must not change the language now shown.
  const int64_t enabling = _enabling;
  navigation->IfApply([weak, enabling](LanguagePopupNavigation&, int32_t index) {
    auto self = weak.lock();
    if (!self || !self->Enabled() || self->_enabling != enabling) return;
    self->ShowLanguage(static_cast<Language>(index));
  });
  navigation->Open();
}

// Works in stages: within a stage each field is tested, so several hints can appear together, but
// a failed stage ends the check and later ones do not overwrite its hints. Hints are written here
// and not cleared; OnAttentionReset does that.
bool AllianceCreateViewModel::PassesChecks() {
  const std::string& title = CreateFormText(Title);
  const std::string& shortName = CreateFormText(TitleShort);
  const std::string& description = CreateFormText(Description);

  bool failed = false;
  // Sets `failed` but never clears it; the return after each stage is what lets the next one start
  // from false.
  const auto failIf = [&failed](bool condition, core::StringProperty& hint, const char* key) {
    if (!condition) return;
    hint.SetLocalizedValue(std::optional<std::string>(key));
    failed = true;
  };
  failIf(title.empty(), AttentionTextTitle, AttentionFieldIsEmptyKey);
  failIf(shortName.empty(), AttentionTextTitleShort, AttentionFieldIsEmptyKey);
  failIf(description.empty(), AttentionTextDescription, AttentionFieldIsEmptyKey);
  if (failed) return false;

  // Emptiness was tested on the raw text, so a title of three spaces gets past that stage and
  // stops here with a trimmed length of 0. "ab " counts as 2 and fails, "abc" counts as 3 and
  // passes.
  failIf(TrimmedLength(title) < static_cast<size_t>(TitleMinLength), AttentionTextTitle,
         AttentionTitleShortKey);
  failIf(TrimmedLength(shortName) < static_cast<size_t>(AbbreviationLength),
         AttentionTextTitleShort, AttentionTitleShortIsShortKey);
  if (failed) return false;

  failIf(_profanityFilter->Censored(std::string_view(title)), AttentionTextTitle,
         AttentionTitleInappropriateContentKey);
  failIf(_profanityFilter->Censored(std::string_view(shortName)), AttentionTextTitleShort,
         AttentionTitleInappropriateContentKey);
  failIf(_profanityFilter->Censored(std::string_view(description)), AttentionTextDescription,
         AttentionTitleInappropriateContentKey);
  if (failed) return false;

  // Skipped when the static data gave no minimum. With a minimum of 5, level 4 gets the hint
  // naming 5, and level 5 passes.
  if (_minLevel && MinLevel.Value() < *_minLevel) {
    AttentionTextMinLevel.SetLocalizedValue(AttentionMinLevelKey, *_minLevel);
    return false;
  }
  return true;
}

void AllianceCreateViewModel::OnAllianceCreate() {
  if (_creating) return;
  if (!PassesChecks()) return;
  const std::string locale =
      LanguageExtensions::ToLocale(SelectedLanguage->Id()).value_or(std::string());
  auto cmd = std::make_shared<CreateAllianceCmd>(CreateFormText(Title), CreateFormText(TitleShort),
                                                 CreateFormText(Description), locale,
                                                 ClanLogoConstructor->Logo->Get());
  cmd->SetNewMembersEnabled(IsOpen.Value()).SetRequiredMemberLevel(MinLevel.Value());
  // Silent because OnCreateFailed decides what the player sees; another policy here could show the
  // same failure twice.
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  // The command reports its failure to the error service itself (silently); a form closed or
  // opened anew since shows nothing for it.
  cmd->IfError([weak, enabling](auto& c) {
       auto self = weak.lock();
       if (self && self->Enabled() && self->_enabling == enabling) {
         self->OnCreateFailed(c.Exception());
       }
     })
      .IfFinished([weak] {
        // Unlike the error handler, this ignores _enabling: the flag must fall even if the form
        // was closed meanwhile, or the reopened form would refuse every press.
        if (auto self = weak.lock()) self->_creating = false;
      });
  // Raised before Execute, so that a command finishing inside that call still leaves the flag
  // down. Setting it afterwards would leave it raised for good.
  _creating = true;
  cmd->Execute();
}

// The exception arrives as a pointer, so it is thrown again here to learn its type and code.
void AllianceCreateViewModel::OnCreateFailed(const std::exception_ptr& e) {
  // No case has the value -1, so an exception other than a LogicException ends in the default
  // branch.
  int32_t code = -1;
  try {
    std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    code = logic.Code();
  } catch (...) {
  }
  switch (code) {
    case kNotEnoughResources:
      // Opens the minibank with the price read when the form was enabled, the same one Price
      // shows.
      std::make_shared<MinibankPopupNavigation>(_creationPrice,
                                                PurchaseReason::NotEnoughAllianceCreate())
          ->Open();
      return;
    case kNameAlreadyTaken:
      AttentionTextTitle.SetLocalizedValue(
          std::optional<std::string>(AttentionTitleNameAlreadyTakenKey));
      return;
    case kInvalidName:
      AttentionTextTitle.SetLocalizedValue(
          std::optional<std::string>(AttentionTitleInappropriateContentKey));
      return;
    // Both name fields use the same "already taken" text, but an invalid short name has its own
    // text, unlike an invalid title.
    case kShortNameAlreadyTaken:
      AttentionTextTitleShort.SetLocalizedValue(
          std::optional<std::string>(AttentionTitleNameAlreadyTakenKey));
      return;
    case kInvalidShortName:
      AttentionTextTitleShort.SetLocalizedValue(
          std::optional<std::string>(AttentionTitleWrongContentKey));
      return;
    default:
      // The command itself was silent, so unknown failures are handed over again under the Default
      // policy to reach the player.
      _errorService->Handle(core::ErrorSource::Game("CreateAlliance"), e,
                            core::ErrorHandlePolicy::Default);
  }
}

}  // namespace game
