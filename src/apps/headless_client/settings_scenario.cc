#include "apps/headless_client/settings_scenario.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/common/language.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "game/view_models/modules/settings/settings_tabs.h"
#include "game/view_models/modules/settings_form/settings_form_view_model.h"
#include "platform/engine/application.h"
#include "platform/engine/screen_text.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using SettingsRule = std::optional<std::string>;

constexpr const char* kSettingsForm = "SettingsForm";
constexpr const char* kSettingsBanner = "TopNotificationPopup";
constexpr const char* kSettingsSupportForm = "SupportForm";
constexpr const char* kSettingsTicketSubject = "The kiln stops";
constexpr const char* kSettingsTicketText = "My kiln stops after one batch of charcoal.";
constexpr const char* kSettingsAnswer = "Thank you, it works again.";
constexpr const char* kSettingsSignIn = "VelmoraSignInPopup";
constexpr const char* kSettingsSignUp = "VelmoraSignUpPopup";
// The password a run signs up to the maker's account with.
constexpr const char* kSettingsPassword = "Kiln4Batch7";
constexpr const char* kSettingsLanguagePopup = "LanguagePopup";
// The two names a run renames the hero to: the one the hero does not bear.
constexpr const char* kSettingsNames[] = {"Wayfarer Ansel", "Wayfarer Brena"};

std::string SettingsQuoted(std::string_view text) {
  return platform::engine::ScreenText::Quoted(std::string(text));
}

// The members' values as the form shows them, by path; or, while one of them shows none, the
// check's answer: none while it may show later, else its problem.
struct SettingsShown {
  std::map<std::string, std::string, std::less<>> values;
  std::optional<SettingsRule> answer;

  const std::string& operator[](std::string_view path) const { return values.find(path)->second; }
};
SettingsShown SettingsReadIn(const std::string& window,
                             std::initializer_list<std::string_view> paths) {
  SettingsShown shown;
  for (std::string_view path : paths) {
    ShownMember member = ReadMember(window, path);
    if (!member.value) {
      shown.answer = member.later ? SettingsRule() : SettingsRule(member.problem);
      return shown;
    }
    shown.values.emplace(std::string(path), std::move(*member.value));
  }
  return shown;
}
SettingsShown SettingsRead(std::initializer_list<std::string_view> paths) {
  return SettingsReadIn(kSettingsForm, paths);
}

// Shows the parts of a window as their views do once it is open; the check's answer while
// one of them cannot be shown yet.
std::optional<SettingsRule> SettingsShowPartsIn(const std::string& window,
                                                std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    const Gesture shown = ShowPart(window, part);
    if (!shown.problem.empty()) {
      return shown.later ? SettingsRule() : SettingsRule(shown.problem);
    }
  }
  return std::nullopt;
}
std::optional<SettingsRule> SettingsShowParts(std::initializer_list<std::string_view> parts) {
  return SettingsShowPartsIn(kSettingsForm, parts);
}

// The form's view model; null while the form is not open.
game::SettingsFormViewModel* SettingsFormShown() {
  return dynamic_cast<game::SettingsFormViewModel*>(WindowViewModel(kSettingsForm));
}

std::string SettingsText(std::string_view key) {
  auto localization = core::App::Get<core::ILocalization>();
  return localization ? localization->Localize(key) : std::string();
}

// The form opened with the HUD's avatar button, at the player information: the hero's name and
// level, the sector's benches with their statuses in the panel's order and the sector's level,
// worded on the step's line.
ScriptedPlayer::Step SettingsOpenStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "open the settings form", kHudWindow, "OnAvatarClick",
      [detail](const SpUserWrapper& user) -> SettingsRule {
        if (!WindowViewModel(kSettingsForm)) return std::nullopt;
        if (std::optional<SettingsRule> later =
                SettingsShowParts({"EffectTab", "ProfileTab", "SettingsTab", "NewsTab", "AboutTab",
                                   "InfoTabViewModel", "InfoTabViewModel.Crafting"})) {
          return *later;
        }
        const SettingsShown shown = SettingsRead(
            {"TabIndex", "InfoTabViewModel.HeroInfo.HeroName", "InfoTabViewModel.HeroInfo.Level",
             "InfoTabViewModel.SectorLevel.CurrentLevel.Level",
             "InfoTabViewModel.SectorLevel.RequiredBuildings"});
        if (shown.answer) return *shown.answer;
        const game::IUserHeroWrapperReadonly* hero = user.Hero();
        if (!hero) return std::nullopt;
        if (shown["TabIndex"] != "0") return "the form opened at tab " + shown["TabIndex"];
        if (shown["InfoTabViewModel.HeroInfo.HeroName"] != SettingsQuoted(hero->Name()) ||
            shown["InfoTabViewModel.HeroInfo.Level"] == SettingsQuoted("")) {
          return std::nullopt;
        }
        const int32_t benches =
            ShownRows(kSettingsForm, "InfoTabViewModel.Crafting.BenchesInSector");
        if (benches <= 0) return std::nullopt;
        std::string listed;
        for (int32_t i = 0; i < benches; ++i) {
          const std::string row =
              "InfoTabViewModel.Crafting.BenchesInSector[" + std::to_string(i) + "]";
          const SettingsShown bench = SettingsRead({row + ".BenchName", row + ".CraftingStatus"});
          if (bench.answer) return *bench.answer;
          // A name the language's table lacks reads empty; none: the row is not filled yet.
          if (bench[row + ".BenchName"] == "none") return std::nullopt;
          listed += (i == 0 ? "" : ", ") + bench[row + ".BenchName"] + " status " +
                    bench[row + ".CraftingStatus"];
        }
        *detail = "open the settings form: " + shown["InfoTabViewModel.HeroInfo.HeroName"] + ", " +
                  shown["InfoTabViewModel.HeroInfo.Level"] + ", benches " + listed +
                  ", sector level " + shown["InfoTabViewModel.SectorLevel.CurrentLevel.Level"] +
                  " with " + shown["InfoTabViewModel.SectorLevel.RequiredBuildings"] +
                  " required for the next";
        return "";
      });
  step.detail = detail;
  return step;
}

// The Settings tab opened by its button: the stored switches, the quality, the notification rows
// and the language, worded on the step's line.
ScriptedPlayer::Step SettingsReadTabStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "read the settings tab", kSettingsForm, "SettingsTab.OnTabClick",
      [detail](const SpUserWrapper& user) -> SettingsRule {
        if (std::optional<SettingsRule> later = SettingsShowParts({"SettingsInfo"})) return *later;
        const SettingsShown shown =
            SettingsRead({"TabIndex", "SettingsInfo.Music.IsOn", "SettingsInfo.Sounds.IsOn",
                          "SettingsInfo.Blood.IsOn", "SettingsInfo.CurrentQualityLevel",
                          "SettingsInfo.QualityMaxLevel", "SettingsInfo.NotificationGroupItems",
                          "SettingsInfo.SelectedLanguage.LanguageName"});
        if (shown.answer) return *shown.answer;
        const game::GameSettingsWrapper* stored = user.Settings();
        if (shown["TabIndex"] != "2" || !stored) return std::nullopt;
        if (shown["SettingsInfo.SelectedLanguage.LanguageName"] == SettingsQuoted("") ||
            shown["SettingsInfo.QualityMaxLevel"] == "0") {
          return std::nullopt;
        }
        const std::string music = stored->RawMusicEnabled() ? "true" : "false";
        if (shown["SettingsInfo.Music.IsOn"] != music) {
          return "music shows " + shown["SettingsInfo.Music.IsOn"] + ", stored " + music;
        }
        *detail = "read the settings tab: music " + shown["SettingsInfo.Music.IsOn"] + ", sounds " +
                  shown["SettingsInfo.Sounds.IsOn"] + ", blood " +
                  shown["SettingsInfo.Blood.IsOn"] + ", quality " +
                  shown["SettingsInfo.CurrentQualityLevel"] + " of " +
                  shown["SettingsInfo.QualityMaxLevel"] + ", notification groups " +
                  shown["SettingsInfo.NotificationGroupItems"] + ", language " +
                  shown["SettingsInfo.SelectedLanguage.LanguageName"];
        return "";
      });
  step.detail = detail;
  return step;
}

// The edits of the settings change and what they should give.
struct SettingsChange {
  bool music = false;
  int32_t quality = 0;
  bool bannerSeen = false;
};

// Whether the banner of a saved change is showing.
bool SettingsBannerShows() {
  const ShownMember message = ReadMember(kSettingsBanner, "Message");
  return message.value &&
         *message.value ==
             SettingsQuoted(SettingsText(game::SettingsTabViewModel::NotificationKey));
}

// Music flipped, the quality moved to the next level, the first notification row switched and
// Apply pressed: it holds once the banner showed, the model holds the new music switch, the tab
// counts nothing as changed and shows the applied quality.
ScriptedPlayer::Step SettingsChangeStep() {
  auto change = std::make_shared<SettingsChange>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "change the game settings",
      [change, detail]() -> Gesture {
        const SettingsShown shown =
            SettingsRead({"SettingsInfo.Music.IsOn", "SettingsInfo.CurrentQualityLevel",
                          "SettingsInfo.QualityMaxLevel", "SettingsInfo.NotificationGroupItems"});
        if (shown.answer) {
          if (!*shown.answer) return {"the settings tab is not shown yet", true};
          return {**shown.answer};
        }
        change->music = shown["SettingsInfo.Music.IsOn"] != "true";
        const int32_t quality = std::stoi(shown["SettingsInfo.CurrentQualityLevel"]);
        change->quality = (quality + 1) % (std::stoi(shown["SettingsInfo.QualityMaxLevel"]) + 1);
        *detail = std::string("change the game settings: music ") + (change->music ? "on" : "off") +
                  ", quality " + std::to_string(quality) + " to " + std::to_string(change->quality);
        for (Gesture pushed :
             {PressMember(kSettingsForm, "SettingsInfo.Music.OnSwitch"),
              WriteMember<int32_t>(kSettingsForm, "SettingsInfo.CurrentQualityLevel",
                                   change->quality)}) {
          if (!pushed.problem.empty()) return pushed;
        }
        if (ShownRows(kSettingsForm, "SettingsInfo.NotificationGroupItems") > 0) {
          const ShownMember active =
              ReadMember(kSettingsForm, "SettingsInfo.NotificationGroupItems[0].Active");
          Gesture pushed =
              PressMember(kSettingsForm, "SettingsInfo.NotificationGroupItems[0].OnClick");
          if (!pushed.problem.empty()) return pushed;
          *detail += ", the first notification group " +
                     std::string(active.value && *active.value == "true" ? "off" : "on");
        }
        return PressMember(kSettingsForm, "SettingsInfo.OnApply");
      },
      [change](const SpUserWrapper& user) -> SettingsRule {
        if (SettingsBannerShows()) change->bannerSeen = true;
        const game::GameSettingsWrapper* stored = user.Settings();
        const game::SettingsFormViewModel* form = SettingsFormShown();
        if (!form) return "the form closed";
        if (!change->bannerSeen || !stored || stored->RawMusicEnabled() != change->music) {
          return std::nullopt;
        }
        if (form->SettingsInfo->HasChanging()) return "the applied settings still count as changed";
        if (form->SettingsInfo->CurrentActiveLevel.Value() != change->quality) {
          return "the quality applied is " +
                 std::to_string(form->SettingsInfo->CurrentActiveLevel.Value());
        }
        return "";
      });
  step.detail = detail;
  return step;
}

// Blood flipped and the form closed: the question comes and is answered Cancel by the scenario's
// rule, and the form stays open with the edit. It holds once the question came and went.
ScriptedPlayer::Step SettingsLeaveEditedStep() {
  struct Leave {
    bool blood = false;
    bool asked = false;
  };
  auto leave = std::make_shared<Leave>();
  return GestureStep(
      "leave with an unsaved edit",
      [leave]() -> Gesture {
        const ShownMember blood = ReadMember(kSettingsForm, "SettingsInfo.Blood.IsOn");
        if (!blood.value) return {blood.problem, blood.later};
        leave->blood = *blood.value != "true";
        Gesture pushed = PressMember(kSettingsForm, "SettingsInfo.Blood.OnSwitch");
        if (!pushed.problem.empty()) return pushed;
        return PressMember(kSettingsForm, "Close");
      },
      [leave](const SpUserWrapper&) -> SettingsRule {
        const game::SettingsFormViewModel* form = SettingsFormShown();
        if (!form) return "the form closed without asking";
        if (WindowViewModel("AlertPopup")) {
          leave->asked = true;
          return std::nullopt;
        }
        if (!leave->asked) return std::nullopt;
        if (form->SettingsInfo->Blood->IsOn.Value() != leave->blood) {
          return "the blood switch lost its edit";
        }
        return "";
      });
}

// Blood flipped back and the form closed: nothing is asked.
ScriptedPlayer::Step SettingsCloseStep() {
  return GestureStep(
      "close the form unchanged",
      [] {
        Gesture pushed = PressMember(kSettingsForm, "SettingsInfo.Blood.OnSwitch");
        if (!pushed.problem.empty()) return pushed;
        return PressMember(kSettingsForm, "Close");
      },
      [closed = WindowClosed(kSettingsForm)](const SpUserWrapper& user) -> SettingsRule {
        if (WindowViewModel("AlertPopup")) return "the form asked about an edit undone";
        return closed(user);
      });
}

// The form reopened at the profile tab, as the avatar's other buttons open it: the hero's name in
// the name field.
ScriptedPlayer::Step SettingsOpenProfileStep() {
  return OpenWindowStep(
      "reopen at the profile tab", kSettingsForm,
      [] { std::make_shared<game::SettingsFormNavigation>(game::SettingsTabs::Profile)->Open(); },
      [](const SpUserWrapper& user) -> SettingsRule {
        if (std::optional<SettingsRule> later =
                SettingsShowParts({"EffectTab", "ProfileTab", "SettingsTab", "NewsTab", "AboutTab",
                                   "HeroTabViewModel", "InfoTabViewModel"})) {
          return *later;
        }
        const SettingsShown shown = SettingsRead({"TabIndex", "HeroTabViewModel.Name"});
        if (shown.answer) return *shown.answer;
        const game::IUserHeroWrapperReadonly* hero = user.Hero();
        if (!hero || shown["HeroTabViewModel.Name"] != SettingsQuoted(hero->Name())) {
          return std::nullopt;
        }
        if (shown["TabIndex"] != "1") return "the form opened at tab " + shown["TabIndex"];
        return "";
      });
}

// A two-letter name typed: the warning shows and the name is not valid.
ScriptedPlayer::Step SettingsShortNameStep() {
  return WriteStep<std::optional<std::string>>(
      "type a too short name", kSettingsForm, "HeroTabViewModel.Name", std::string("Wa"),
      [](const SpUserWrapper&) -> SettingsRule {
        const SettingsShown shown =
            SettingsRead({"HeroTabViewModel.Warning", "HeroTabViewModel.NameValid"});
        if (shown.answer) return *shown.answer;
        if (shown["HeroTabViewModel.NameValid"] != "false" ||
            shown["HeroTabViewModel.Warning"] == SettingsQuoted("")) {
          return std::nullopt;
        }
        return "";
      });
}

// The run's name typed (the one of the two the hero does not bear), the portrait after the
// selected one picked and Apply pressed: it holds once the model and the player information show
// the new name and portrait.
ScriptedPlayer::Step SettingsRenameStep() {
  struct Rename {
    std::string name;
    int32_t avatar = -1;
  };
  auto rename = std::make_shared<Rename>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "rename and pick a portrait",
      [rename, detail]() -> Gesture {
        std::optional<std::string> current =
            ReadPlayer([](const SpUserWrapper& user) -> std::string {
              const game::IUserHeroWrapperReadonly* hero = user.Hero();
              return hero ? hero->Name() : std::string();
            });
        if (!current) return {"the model is busy", true};
        rename->name = *current == kSettingsNames[0] ? kSettingsNames[1] : kSettingsNames[0];
        const int32_t avatars = ShownRows(kSettingsForm, "HeroTabViewModel.Avatars");
        if (avatars <= 1)
          return {"the profile shows " + std::to_string(avatars) + " portraits", avatars < 0};
        int32_t selected = -1;
        for (int32_t i = 0; i < avatars; ++i) {
          const ShownMember shown = ReadMember(
              kSettingsForm, "HeroTabViewModel.Avatars[" + std::to_string(i) + "].IsSelected");
          if (!shown.value) return {shown.problem, shown.later};
          if (*shown.value == "true") selected = i;
        }
        const int32_t next = (selected + 1) % avatars;
        const std::string cell = "HeroTabViewModel.Avatars[" + std::to_string(next) + "]";
        const ShownMember icon = ReadMember(kSettingsForm, cell + ".AvatarIconIndex");
        if (!icon.value) return {icon.problem, icon.later};
        rename->avatar = std::stoi(*icon.value);
        *detail = "rename and pick a portrait: " + SettingsQuoted(rename->name) + ", portrait " +
                  *icon.value;
        for (Gesture pushed : {WriteMember<std::optional<std::string>>(
                                   kSettingsForm, "HeroTabViewModel.Name", rename->name),
                               PressMember(kSettingsForm, cell + ".Select")}) {
          if (!pushed.problem.empty()) return pushed;
        }
        return PressMember(kSettingsForm, "HeroTabViewModel.OnApply");
      },
      [rename](const SpUserWrapper& user) -> SettingsRule {
        const game::IUserHeroWrapperReadonly* hero = user.Hero();
        if (!hero || hero->Name() != rename->name ||
            static_cast<int32_t>(hero->Avatar()) != rename->avatar) {
          return std::nullopt;
        }
        const SettingsShown shown = SettingsRead(
            {"InfoTabViewModel.HeroInfo.HeroName", "InfoTabViewModel.HeroInfo.AvatarIconIndex"});
        if (shown.answer) return *shown.answer;
        if (shown["InfoTabViewModel.HeroInfo.HeroName"] != SettingsQuoted(rename->name) ||
            shown["InfoTabViewModel.HeroInfo.AvatarIconIndex"] != std::to_string(rename->avatar)) {
          return std::nullopt;
        }
        return "";
      });
  step.detail = detail;
  return step;
}

// The news tab opened by its button: its count is the unread items the list shows; the first
// unread item unfolded shows its full text, reads it and drops the count by one; the discussion
// button of the first item that has one opens exactly that item's link (recorded by the engine,
// never launched). The rows are the model's news items in their order.
ScriptedPlayer::Step SettingsNewsStep() {
  struct News {
    int32_t unread = -1;     // the tab's count before the unfolding
    int32_t row = -1;        // the row unfolded
    int32_t discussed = -1;  // the row whose discussion was opened
    size_t opened = 0;
  };
  auto news = std::make_shared<News>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "read the news", kSettingsForm, "NewsTab.OnTabClick",
      [news, detail](const SpUserWrapper& user) -> SettingsRule {
        if (std::optional<SettingsRule> later = SettingsShowParts({"News"})) return *later;
        const SettingsShown shown = SettingsRead({"TabIndex", "NewsTab.Count"});
        if (shown.answer) return *shown.answer;
        if (shown["TabIndex"] != "3") return std::nullopt;
        const game::NewsWrapperReadonly* model = user.News();
        if (!model) return "the player's model has no news";
        const game::NewsWrapperReadonly::NewsList items = model->GetNews();
        if (items.empty()) return "the server sent no news item";
        if (ShownRows(kSettingsForm, "News.NewsCollection") != static_cast<int32_t>(items.size())) {
          return std::nullopt;
        }
        const auto row = [](int32_t i) { return "News.NewsCollection[" + std::to_string(i) + "]"; };
        std::vector<int32_t> unread;
        for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i) {
          const ShownMember isNew = ReadMember(kSettingsForm, row(i) + ".IsNew");
          if (!isNew.value) return isNew.later ? SettingsRule() : isNew.problem;
          if (*isNew.value == "true") unread.push_back(i);
        }
        const std::string count = std::to_string(unread.size());
        if (news->row < 0) {
          if (shown["NewsTab.Count"] != count) return std::nullopt;
          if (unread.empty()) return "no news item is unread";
          news->unread = static_cast<int32_t>(unread.size());
          news->row = unread.front();
          const Gesture pressed =
              PressMember(kSettingsForm, row(news->row) + ".GetFullDescription");
          if (!pressed.problem.empty()) return pressed.problem;
          return std::nullopt;
        }
        const ShownMember full = ReadMember(kSettingsForm, row(news->row) + ".ShowFullDescription");
        if (!full.value) return full.later ? SettingsRule() : full.problem;
        if (*full.value != "true" || static_cast<int32_t>(unread.size()) != news->unread - 1 ||
            shown["NewsTab.Count"] != count) {
          return std::nullopt;
        }
        if (news->discussed < 0) {
          for (int32_t i = 0; i < static_cast<int32_t>(items.size()) && news->discussed < 0; ++i) {
            const ShownMember enabled = ReadMember(kSettingsForm, row(i) + ".IsDiscussionEnabled");
            if (!enabled.value) return enabled.later ? SettingsRule() : enabled.problem;
            if (*enabled.value == "true") news->discussed = i;
          }
          if (news->discussed < 0) return "no news item has a discussion";
          news->opened = platform::engine::Application::OpenedUrls().size();
          const Gesture pressed = PressMember(kSettingsForm, row(news->discussed) + ".GoToDiscuss");
          if (!pressed.problem.empty()) return pressed.problem;
          return std::nullopt;
        }
        const std::vector<std::string> urls = platform::engine::Application::OpenedUrls();
        if (urls.size() <= news->opened) return std::nullopt;
        const auto& item = items[static_cast<size_t>(news->discussed)];
        const std::string link = item && item->Details && item->Details->Discussion
                                     ? item->Details->Discussion->DiscussionLink
                                     : std::string();
        if (urls.size() != news->opened + 1 || urls.back() != link) {
          return "the discussion button opened " + urls.back() + ", not " + link;
        }
        *detail = "read the news: " + std::to_string(news->unread) + " of " +
                  std::to_string(items.size()) + " unread, row " + std::to_string(news->row) +
                  " unfolded and read, the count now " + count + ", the discussion at " + link;
        return "";
      });
  step.detail = detail;
  return step;
}

// The about tab opened by its button: the version and the player's identifiers read, and the
// FAQ button opening the localized FAQ address (recorded by the engine, never launched).
ScriptedPlayer::Step SettingsAboutStep() {
  struct About {
    size_t opened = 0;
    bool pressed = false;
  };
  auto about = std::make_shared<About>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "read the about tab", kSettingsForm, "AboutTab.OnTabClick",
      [about, detail](const SpUserWrapper& user) -> SettingsRule {
        if (std::optional<SettingsRule> later = SettingsShowParts({"HelpInfo"})) return *later;
        const SettingsShown shown =
            SettingsRead({"TabIndex", "HelpInfo.ClientVersionInfo", "HelpInfo.UserDebugInfo"});
        if (shown.answer) return *shown.answer;
        if (shown["TabIndex"] != "4") return std::nullopt;
        const std::string& version = shown["HelpInfo.ClientVersionInfo"];
        if (version.rfind("\"v", 0) != 0 || version.size() <= 3) {
          return "the version reads " + version;
        }
        const std::string& ids = shown["HelpInfo.UserDebugInfo"];
        if (ids.find("[UserId = " + std::to_string(user.Id()) + "]") == std::string::npos) {
          return "the identifiers read " + ids;
        }
        if (!about->pressed) {
          about->opened = platform::engine::Application::OpenedUrls().size();
          const Gesture pressed = PressMember(kSettingsForm, "HelpInfo.OnFAQClick");
          if (!pressed.problem.empty()) return pressed.problem;
          about->pressed = true;
          return std::nullopt;
        }
        const std::vector<std::string> urls = platform::engine::Application::OpenedUrls();
        if (urls.size() <= about->opened) return std::nullopt;
        const std::string faq = SettingsText(game::AboutTabViewModel::FaqKey);
        if (urls.size() != about->opened + 1 || urls.back() != faq) {
          return "the FAQ button opened " + urls.back() + ", not " + faq;
        }
        *detail = "read the about tab: " + version + ", " + ids + ", the FAQ at " + faq;
        return "";
      });
  step.detail = detail;
  return step;
}

// The about tab's support button: the support form opens over the settings form with the
// player's tickets, counted on the step's line.
ScriptedPlayer::Step SettingsOpenSupportStep(const std::shared_ptr<int32_t>& tickets) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "open the support form", kSettingsForm, "HelpInfo.OnSupportClick",
      [tickets, detail](const SpUserWrapper&) -> SettingsRule {
        if (!WindowViewModel(kSettingsSupportForm)) return std::nullopt;
        if (std::optional<SettingsRule> later =
                SettingsShowPartsIn(kSettingsSupportForm, {"NewTicket", "SelectedItemFull"})) {
          return *later;
        }
        const ShownMember have = ReadMember(kSettingsSupportForm, "HaveTickets");
        if (!have.value) return have.later ? SettingsRule() : have.problem;
        *tickets = *have.value == "true" ? ShownRows(kSettingsSupportForm, "Items") : 0;
        if (*tickets < 0) return std::nullopt;
        *detail = "open the support form: " + std::to_string(*tickets) + " tickets listed";
        return "";
      });
  step.detail = detail;
  return step;
}

// The new-ticket mode: the form's ticket types, one of them selected, worded on the step's line.
ScriptedPlayer::Step SettingsNewTicketStep(const std::shared_ptr<int32_t>& selectedType) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "start a new ticket", kSettingsSupportForm, "CreateTicket",
      [selectedType, detail](const SpUserWrapper&) -> SettingsRule {
        const ShownMember select = ReadMember(kSettingsSupportForm, "IsSelect");
        if (!select.value) return select.later ? SettingsRule() : select.problem;
        if (*select.value != "false") return std::nullopt;
        const int32_t types = ShownRows(kSettingsSupportForm, "NewTicket.TicketTypeButtons");
        if (types <= 0) return std::nullopt;
        std::string listed;
        *selectedType = -1;
        for (int32_t i = 0; i < types; ++i) {
          const std::string row = "NewTicket.TicketTypeButtons[" + std::to_string(i) + "]";
          const ShownMember name = ReadMember(kSettingsSupportForm, row + ".TypeName");
          const ShownMember selected = ReadMember(kSettingsSupportForm, row + ".IsSelected");
          if (!name.value || !selected.value) return std::nullopt;
          if (*selected.value == "true") *selectedType = i;
          listed +=
              (i == 0 ? "" : ", ") + *name.value + (*selected.value == "true" ? " (selected)" : "");
        }
        if (*selectedType < 0) return "no ticket type is selected";
        *detail = "start a new ticket: " + std::to_string(types) + " types " + listed;
        return "";
      });
  step.detail = detail;
  return step;
}

// A subject naming the hero (so that each run's ticket has its own) and a text written, another
// type selected and the ticket sent: it holds once the form lists one ticket more, selected with
// its dialogue.
ScriptedPlayer::Step SettingsSendTicketStep(const std::shared_ptr<int32_t>& tickets,
                                            const std::shared_ptr<int32_t>& selectedType,
                                            const std::shared_ptr<std::string>& subject) {
  return GestureStep(
      "send a ticket",
      [selectedType, subject]() -> Gesture {
        std::optional<std::string> hero = ReadPlayer([](const SpUserWrapper& user) -> std::string {
          const game::IUserHeroWrapperReadonly* bearer = user.Hero();
          return bearer ? bearer->Name() : std::string();
        });
        if (!hero) return {"the model is busy", true};
        *subject = std::string(kSettingsTicketSubject) + " for " + *hero;
        const int32_t types = ShownRows(kSettingsSupportForm, "NewTicket.TicketTypeButtons");
        if (types <= 1) return {"the form offers " + std::to_string(types) + " ticket types"};
        const int32_t other = (*selectedType + 1) % types;
        for (Gesture pushed :
             {WriteMember<std::optional<std::string>>(kSettingsSupportForm,
                                                      "NewTicket.FeedbackSubject", *subject),
              WriteMember<std::optional<std::string>>(
                  kSettingsSupportForm, "NewTicket.FeedbackText", std::string(kSettingsTicketText)),
              PressMember(kSettingsSupportForm,
                          "NewTicket.TicketTypeButtons[" + std::to_string(other) + "].OnSelect")}) {
          if (!pushed.problem.empty()) return pushed;
        }
        return PressMember(kSettingsSupportForm, "NewTicket.OnSend");
      },
      [tickets](const SpUserWrapper&) -> SettingsRule {
        const ShownMember select = ReadMember(kSettingsSupportForm, "IsSelect");
        if (!select.value) return select.later ? SettingsRule() : select.problem;
        if (*select.value != "true" || ShownRows(kSettingsSupportForm, "Items") != *tickets + 1) {
          return std::nullopt;
        }
        if (ShownRows(kSettingsSupportForm, "SelectedItemFull.Messages") <= 0) return std::nullopt;
        ++*tickets;
        return "";
      });
}

// The row of the run's ticket in the support form's list; -1 while the list does not show it.
int32_t SettingsTicketRow(const std::string& subject) {
  const int32_t rows = ShownRows(kSettingsSupportForm, "Items");
  for (int32_t i = 0; i < rows; ++i) {
    const ShownMember title =
        ReadMember(kSettingsSupportForm, "Items[" + std::to_string(i) + "].Title");
    if (title.value && *title.value == SettingsQuoted(subject)) return i;
  }
  return -1;
}

// The count of the settings form's about tab button, as the button's view shows it: the settings
// form is hidden while the support form is open over it, which disables the button, and its view
// enables it again once the form shows; none while the count cannot be read yet.
std::optional<int32_t> SettingsAboutCount(std::string& problem) {
  const WindowTarget button = FindInWindow(kSettingsForm, "AboutTab");
  const bool hidden = button.viewModel && !button.viewModel->Enabled();
  if (std::optional<SettingsRule> later = SettingsShowParts({"AboutTab"})) {
    if (*later) problem = **later;
    return std::nullopt;
  }
  // Shown again just now: its first refresh comes with the next frame.
  if (hidden) return std::nullopt;
  const ShownMember count = ReadMember(kSettingsForm, "AboutTab.Count");
  if (!count.value) {
    if (!count.later) problem = count.problem;
    return std::nullopt;
  }
  return std::stoi(*count.value);
}

// The support button pressed again until the agent's reply has come (the help desk answers after
// a delay of its own): each try opens the support form from the about tab, and while the run's
// ticket is not unread there, closes it and tries again a second later. It holds once the form's
// first display shows the ticket's row as new and the about tab's button counts the reply; that
// count is worded on the step's line and kept in `aboutCount`.
ScriptedPlayer::Step SettingsReplyStep(const std::shared_ptr<std::string>& subject,
                                       const std::shared_ptr<int32_t>& aboutCount) {
  struct Reply {
    int32_t tries = 0;
    bool opening = false;
    bool closing = false;
    std::chrono::steady_clock::time_point closedAt;
  };
  auto reply = std::make_shared<Reply>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "see the reply arrive as unread";
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [reply, detail, subject, aboutCount](const SpUserWrapper&) -> SettingsRule {
    const bool open = WindowViewModel(kSettingsSupportForm) != nullptr;
    if (reply->closing) {
      if (open) return std::nullopt;
      reply->closing = false;
      reply->closedAt = std::chrono::steady_clock::now();
      return std::nullopt;
    }
    if (!open) {
      if (reply->opening) return std::nullopt;
      if (reply->tries > 0 &&
          std::chrono::steady_clock::now() - reply->closedAt < std::chrono::seconds(1)) {
        return std::nullopt;
      }
      const Gesture pressed = PressMember(kSettingsForm, "HelpInfo.OnSupportClick");
      if (!pressed.problem.empty()) return pressed.later ? SettingsRule() : pressed.problem;
      reply->opening = true;
      ++reply->tries;
      return std::nullopt;
    }
    reply->opening = false;
    const int32_t row = SettingsTicketRow(*subject);
    if (row < 0) return std::nullopt;
    const ShownMember state =
        ReadMember(kSettingsSupportForm, "Items[" + std::to_string(row) + "].StateIndex");
    if (!state.value) return std::nullopt;
    if (*state.value != "0") {
      const Gesture closed = PressMember(kSettingsSupportForm, "Close");
      if (!closed.problem.empty()) return closed.problem;
      reply->closing = true;
      return std::nullopt;
    }
    std::string problem;
    const std::optional<int32_t> count = SettingsAboutCount(problem);
    if (!problem.empty()) return problem;
    if (!count || *count < 1) return std::nullopt;
    *aboutCount = *count;
    *detail = "see the reply arrive as unread: after " + std::to_string(reply->tries) +
              " tries, the about tab counting " + std::to_string(*count);
    return "";
  };
  return step;
}

// The run's ticket read: tapped in the list, its dialogue shows the agent's message, the row
// shows it read, and the about tab's button counts less than it did with the reply unread; that
// count is worded on the step's line.
ScriptedPlayer::Step SettingsReadReplyStep(const std::shared_ptr<std::string>& subject,
                                           const std::shared_ptr<int32_t>& aboutCount) {
  auto tapped = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "read the dialogue";
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [subject, tapped, detail, aboutCount](const SpUserWrapper&) -> SettingsRule {
    const int32_t row = SettingsTicketRow(*subject);
    if (row < 0) return "the form lost the ticket";
    const std::string item = "Items[" + std::to_string(row) + "]";
    if (!*tapped) {
      const Gesture pressed = PressMember(kSettingsSupportForm, item + ".OnClick");
      if (!pressed.problem.empty()) return pressed.later ? SettingsRule() : pressed.problem;
      *tapped = true;
      return std::nullopt;
    }
    const int32_t messages = ShownRows(kSettingsSupportForm, "SelectedItemFull.Messages");
    if (messages < 2) return std::nullopt;
    int32_t agent = -1;
    for (int32_t i = 0; i < messages && agent < 0; ++i) {
      const ShownMember admin =
          ReadMember(kSettingsSupportForm,
                     "SelectedItemFull.Messages[" + std::to_string(i) + "].IsAdminMessage");
      if (!admin.value) return std::nullopt;
      if (*admin.value == "true") agent = i;
    }
    const ShownMember state = ReadMember(kSettingsSupportForm, item + ".StateIndex");
    if (!state.value) return std::nullopt;
    if (agent < 0) return "no message of the dialogue is the agent's";
    if (*state.value != "2") return std::nullopt;
    std::string problem;
    const std::optional<int32_t> count = SettingsAboutCount(problem);
    if (!problem.empty()) return problem;
    if (!count || *count >= *aboutCount) return std::nullopt;
    *detail = "read the dialogue: the agent's answer in row " + std::to_string(agent) + " of " +
              std::to_string(messages) + " messages, the about tab counting " +
              std::to_string(*count);
    return "";
  };
  return step;
}

// An answer typed and sent in the dialogue once it takes one: it holds once the field is empty
// again, the answer listed and the ticket still read.
ScriptedPlayer::Step SettingsAnswerStep(const std::shared_ptr<std::string>& subject) {
  auto before = std::make_shared<int32_t>(0);
  return GestureStep(
      "answer the agent",
      [before]() -> Gesture {
        // The send button does nothing while the dialogue is not ready for a message.
        const ShownMember can = ReadMember(kSettingsSupportForm, "SelectedItemFull.CanSendMessage");
        if (!can.value) return {can.problem, can.later};
        if (*can.value != "true") return {"the dialogue takes no message yet", true};
        *before = ShownRows(kSettingsSupportForm, "SelectedItemFull.Messages");
        Gesture written = WriteMember<std::optional<std::string>>(
            kSettingsSupportForm, "SelectedItemFull.InputMessage", std::string(kSettingsAnswer));
        if (!written.problem.empty()) return written;
        return PressMember(kSettingsSupportForm, "SelectedItemFull.SendMessage");
      },
      [before, subject](const SpUserWrapper&) -> SettingsRule {
        const SettingsShown shown =
            SettingsReadIn(kSettingsSupportForm,
                           {"SelectedItemFull.InputMessage", "SelectedItemFull.CanSendMessage"});
        if (shown.answer) return *shown.answer;
        if (shown["SelectedItemFull.InputMessage"] != SettingsQuoted("") ||
            shown["SelectedItemFull.CanSendMessage"] != "true" ||
            ShownRows(kSettingsSupportForm, "SelectedItemFull.Messages") <= *before) {
          return std::nullopt;
        }
        const int32_t row = SettingsTicketRow(*subject);
        const ShownMember state =
            ReadMember(kSettingsSupportForm, "Items[" + std::to_string(row) + "].StateIndex");
        // The post counts the comment at once and its read mark a refresh later.
        if (!state.value || *state.value != "2") return std::nullopt;
        return "";
      });
}

// The Facebook row on the Settings tab: linked with its button (the success alert answered by the
// scenario's rule the first time; a row already linked says nothing), showing the profile's name,
// then logged out.
ScriptedPlayer::Step SettingsFacebookStep(bool socialLogins) {
  struct Link {
    int phase = 0;
    bool alerted = false;
    std::string shown;
  };
  auto link = std::make_shared<Link>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "link and unlink Facebook";
  step.detail = detail;
  step.skip = [socialLogins](const SpUserWrapper&) -> SettingsRule {
    if (socialLogins) return std::nullopt;
    return "no social-login layer";
  };
  step.start = [] { return FinishedPending(true); };
  step.check = [link, detail](const SpUserWrapper&) -> SettingsRule {
    // The row is on the Settings tab, opened by its button first.
    const ShownMember tab = ReadMember(kSettingsForm, "TabIndex");
    if (!tab.value) return tab.later ? SettingsRule() : tab.problem;
    if (*tab.value != "2") {
      if (link->phase == 0 && !link->alerted) {
        const Gesture pressed = PressMember(kSettingsForm, "SettingsTab.OnTabClick");
        if (!pressed.problem.empty()) return pressed.problem;
      }
      return std::nullopt;
    }
    if (std::optional<SettingsRule> later =
            SettingsShowParts({"SettingsInfo", "SettingsInfo.Facebook", "SettingsInfo.Velmora"})) {
      return *later;
    }
    if (WindowViewModel("AlertPopup")) link->alerted = true;
    const SettingsShown shown = SettingsRead(
        {"SettingsInfo.Facebook.IsFacebookAvailable", "SettingsInfo.Facebook.IsLoggedIn",
         "SettingsInfo.Facebook.Connected", "SettingsInfo.Facebook.UserFacebookInfo"});
    if (shown.answer) return *shown.answer;
    switch (link->phase) {
      case 0: {
        if (shown["SettingsInfo.Facebook.IsFacebookAvailable"] != "true") return std::nullopt;
        const Gesture pressed = PressMember(kSettingsForm, "SettingsInfo.Facebook.LoginAndConnect");
        if (!pressed.problem.empty()) return pressed.problem;
        link->phase = 1;
        return std::nullopt;
      }
      case 1: {
        const std::string& info = shown["SettingsInfo.Facebook.UserFacebookInfo"];
        if (shown["SettingsInfo.Facebook.Connected"] != "true" || info == "none" ||
            info == SettingsQuoted("") || WindowViewModel("AlertPopup")) {
          return std::nullopt;
        }
        link->shown = info;
        const Gesture pressed = PressMember(kSettingsForm, "SettingsInfo.Facebook.LogOut");
        if (!pressed.problem.empty()) return pressed.problem;
        link->phase = 2;
        return std::nullopt;
      }
      default:
        if (shown["SettingsInfo.Facebook.IsLoggedIn"] != "false") return std::nullopt;
        *detail = "link and unlink Facebook: " + link->shown +
                  (link->alerted ? ", the success alert answered" : ", already linked") +
                  ", logged out";
        return "";
    }
  };
  return step;
}

// The games service's row: its connect button, the connection under way and then done.
ScriptedPlayer::Step SettingsGamesServiceStep(bool socialLogins) {
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "link the games service";
  step.detail = detail;
  step.skip = [socialLogins](const SpUserWrapper&) -> SettingsRule {
    if (socialLogins) return std::nullopt;
    return "no social-login layer";
  };
  step.start = [] { return FinishedPending(true); };
  step.check = [pressed, detail](const SpUserWrapper&) -> SettingsRule {
    if (std::optional<SettingsRule> later = SettingsShowParts({"SettingsInfo.SocialPlatforms"})) {
      return *later;
    }
    const SettingsShown shown = SettingsRead({"SettingsInfo.SocialPlatforms.ShowSocialServices",
                                              "SettingsInfo.SocialPlatforms.ConnectInProcess",
                                              "SettingsInfo.SocialPlatforms.IsConnected"});
    if (shown.answer) return *shown.answer;
    if (!*pressed) {
      if (shown["SettingsInfo.SocialPlatforms.ShowSocialServices"] != "true") return std::nullopt;
      const Gesture press =
          PressMember(kSettingsForm, "SettingsInfo.SocialPlatforms.OnSocialPlatformConnect");
      if (!press.problem.empty()) return press.problem;
      *pressed = true;
      return std::nullopt;
    }
    if (shown["SettingsInfo.SocialPlatforms.ConnectInProcess"] != "false" ||
        shown["SettingsInfo.SocialPlatforms.IsConnected"] != "true") {
      return std::nullopt;
    }
    *detail = "link the games service: connected";
    return "";
  };
  return step;
}

// The maker's account linked by e-mail and password: the row's button opens the sign-in popup, its
// sign-up button the sign-up popup, where an e-mail under ".invalid" and a password are signed up
// with. A run that finds the account linked skips the three steps.
void SettingsMakersAccountSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto linked = std::make_shared<bool>(false);
  const auto skip = [linked](const SpUserWrapper&) -> SettingsRule {
    if (*linked) return "the maker's account is linked";
    return std::nullopt;
  };
  ScriptedPlayer::Step open =
      PressStep("open the maker's sign-in", kSettingsForm, "SettingsInfo.Velmora.Connect",
                [](const SpUserWrapper&) -> SettingsRule {
                  if (!WindowViewModel(kSettingsSignIn)) return std::nullopt;
                  return "";
                });
  open.skip = [linked](const SpUserWrapper&) -> SettingsRule {
    const ShownMember connected = ReadMember(kSettingsForm, "SettingsInfo.Velmora.Connected");
    *linked = connected.value && *connected.value == "true";
    if (*linked) return "the maker's account is linked";
    return std::nullopt;
  };
  steps.push_back(std::move(open));

  ScriptedPlayer::Step signUp = PressStep(
      "switch to sign-up", kSettingsSignIn, "SignUp", [](const SpUserWrapper&) -> SettingsRule {
        if (!WindowViewModel(kSettingsSignUp) || WindowViewModel(kSettingsSignIn)) {
          return std::nullopt;
        }
        return "";
      });
  signUp.skip = skip;
  steps.push_back(std::move(signUp));

  ScriptedPlayer::Step send = GestureStep(
      "sign up with the maker",
      [] {
        std::optional<std::string> email = ReadPlayer([](const SpUserWrapper& user) -> std::string {
          return "wayfarer" + std::to_string(user.Id()) + "@players.invalid";
        });
        if (!email) return Gesture{"the model is busy", true};
        for (Gesture pushed :
             {WriteMember<std::optional<std::string>>(kSettingsSignUp, "Email", *email),
              WriteMember<std::optional<std::string>>(kSettingsSignUp, "Password",
                                                      std::string(kSettingsPassword)),
              WriteMember<std::optional<std::string>>(kSettingsSignUp, "ConfirmPassword",
                                                      std::string(kSettingsPassword))}) {
          if (!pushed.problem.empty()) return pushed;
        }
        return PressMember(kSettingsSignUp, "SignUp");
      },
      [](const SpUserWrapper&) -> SettingsRule {
        if (WindowViewModel(kSettingsSignUp)) {
          const ShownMember warning = ReadMember(kSettingsSignUp, "Warning");
          if (warning.value && *warning.value != SettingsQuoted("") && *warning.value != "none") {
            return "the sign-up warns " + *warning.value;
          }
          return std::nullopt;
        }
        const ShownMember connected = ReadMember(kSettingsForm, "SettingsInfo.Velmora.Connected");
        if (!connected.value) return connected.later ? SettingsRule() : connected.problem;
        if (*connected.value != "true") return std::nullopt;
        return "";
      });
  send.skip = skip;
  steps.push_back(std::move(send));
}

// What the form showed before the language switch, and the locales of the switch.
struct SettingsLanguage {
  std::string from;
  std::string to;
  std::string name;
  std::string level;
  std::string description;
  std::string news;  // the header of the player's first news item
};

// The header of the player's first news item, as the server sent it; empty without one.
std::string SettingsFirstNewsHeader(const SpUserWrapper& user) {
  const game::NewsWrapperReadonly* news = user.News();
  if (!news) return {};
  const game::NewsWrapperReadonly::NewsList items = news->GetNews();
  if (items.empty() || !items.front() || !items.front()->Details ||
      !items.front()->Details->Header) {
    return {};
  }
  return items.front()->Details->Header->ToString();
}

// The player's locale ("en-US"); empty without a localization.
std::string SettingsLocale() {
  auto localization = core::App::Get<core::ILocalization>();
  return localization ? localization->Locale() : std::string();
}

bool SettingsSameLanguage(std::string_view locale, std::string_view other) {
  return locale.size() >= 2 && other.size() >= 2 && locale.substr(0, 2) == other.substr(0, 2);
}

// The language switched to the one not in use on the Settings tab: the language popup lists the
// languages, the other one is selected and applied, the relogin alert answered with its first
// button by the scenario's rule, and the client restarts. The texts the form showed are kept to
// compare after the restart. It holds once the restarted client speaks the other language.
ScriptedPlayer::Step SettingsSwitchLanguageStep(const std::shared_ptr<SettingsLanguage>& language) {
  auto phase = std::make_shared<int>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "switch the language";
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [phase, language, detail](const SpUserWrapper& user) -> SettingsRule {
    switch (*phase) {
      case 0: {
        const ShownMember tab = ReadMember(kSettingsForm, "TabIndex");
        if (!tab.value) return tab.later ? SettingsRule() : tab.problem;
        if (*tab.value != "2") {
          const Gesture pressed = PressMember(kSettingsForm, "SettingsTab.OnTabClick");
          if (!pressed.problem.empty()) return pressed.problem;
          return std::nullopt;
        }
        if (std::optional<SettingsRule> later =
                SettingsShowParts({"SettingsInfo", "InfoTabViewModel"})) {
          return *later;
        }
        const SettingsShown shown =
            SettingsRead({"SettingsInfo.SelectedLanguage.LanguageName",
                          "SettingsInfo.NotificationGroupItems[0].Description",
                          "InfoTabViewModel.HeroInfo.Level"});
        if (shown.answer) return *shown.answer;
        language->name = shown["SettingsInfo.SelectedLanguage.LanguageName"];
        language->description = shown["SettingsInfo.NotificationGroupItems[0].Description"];
        language->level = shown["InfoTabViewModel.HeroInfo.Level"];
        language->news = SettingsFirstNewsHeader(user);
        if (language->news.empty()) return "the server sent no news item";
        language->from = SettingsLocale();
        language->to = SettingsSameLanguage(language->from, "en-US") ? "de-DE" : "en-US";
        const Gesture pressed =
            PressMember(kSettingsForm, "SettingsInfo.OnChangeLanguageButtonClick");
        if (!pressed.problem.empty()) return pressed.problem;
        *phase = 1;
        return std::nullopt;
      }
      case 1: {
        const int32_t rows = ShownRows(kSettingsLanguagePopup, "Languages");
        if (rows < 2) return std::nullopt;
        for (int32_t i = 0; i < rows; ++i) {
          const std::string row = "Languages[" + std::to_string(i) + "]";
          const ShownMember index = ReadMember(kSettingsLanguagePopup, row + ".LanguageIndex");
          if (!index.value) return std::nullopt;
          const std::optional<std::string> locale =
              game::LanguageExtensions::ToLocale(std::stoi(*index.value));
          if (!locale || *locale != language->to) continue;
          for (Gesture pushed : {PressMember(kSettingsLanguagePopup, row + ".Select"),
                                 PressMember(kSettingsLanguagePopup, "OnApply")}) {
            if (!pushed.problem.empty()) return pushed.problem;
          }
          *detail = "switch the language: " + language->from + " to " + language->to + ", " +
                    std::to_string(rows) + " languages listed";
          *phase = 2;
          return std::nullopt;
        }
        return "the language popup lists no " + language->to;
      }
      default:
        if (!SettingsSameLanguage(SettingsLocale(), language->to) ||
            WindowViewModel(kSettingsForm)) {
          return std::nullopt;
        }
        return "";
    }
  };
  return step;
}

// After the restart, the form opened again with the HUD's avatar button: the hero's level, the
// language's name and a notification row read in the other table's texts, and the first news
// item's header in the language the server now sends.
ScriptedPlayer::Step SettingsNewLanguageStep(const std::shared_ptr<SettingsLanguage>& language) {
  auto phase = std::make_shared<int>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "read the form in the new language";
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [phase, language, detail](const SpUserWrapper& user) -> SettingsRule {
    if (*phase == 0) {
      if (!WindowViewModel(kHudWindow)) return std::nullopt;
      const Gesture pressed = PressMember(kHudWindow, "OnAvatarClick");
      if (!pressed.problem.empty()) return pressed.later ? SettingsRule() : pressed.problem;
      *phase = 1;
      return std::nullopt;
    }
    if (!WindowViewModel(kSettingsForm)) return std::nullopt;
    if (std::optional<SettingsRule> later =
            SettingsShowParts({"EffectTab", "ProfileTab", "SettingsTab", "NewsTab", "AboutTab",
                               "InfoTabViewModel"})) {
      return *later;
    }
    if (*phase == 1) {
      const Gesture pressed = PressMember(kSettingsForm, "SettingsTab.OnTabClick");
      if (!pressed.problem.empty()) return pressed.problem;
      *phase = 2;
      return std::nullopt;
    }
    if (std::optional<SettingsRule> later = SettingsShowParts({"SettingsInfo"})) return *later;
    const SettingsShown shown = SettingsRead({"SettingsInfo.SelectedLanguage.LanguageName",
                                              "SettingsInfo.NotificationGroupItems[0].Description",
                                              "InfoTabViewModel.HeroInfo.Level"});
    if (shown.answer) return *shown.answer;
    const std::string& name = shown["SettingsInfo.SelectedLanguage.LanguageName"];
    const std::string& description = shown["SettingsInfo.NotificationGroupItems[0].Description"];
    const std::string& level = shown["InfoTabViewModel.HeroInfo.Level"];
    for (const std::string* text : {&name, &description, &level}) {
      if (*text == "none" || *text == SettingsQuoted("")) return std::nullopt;
    }
    if (name == language->name || description == language->description ||
        level == language->level) {
      return std::nullopt;
    }
    // The news came with the sign-in after the restart, in the locale it sent.
    const std::string news = SettingsFirstNewsHeader(user);
    if (news.empty()) return "the server sent no news item after the restart";
    if (news == language->news) {
      return "the news stayed in the old language: " + SettingsQuoted(news);
    }
    *detail = "read the form in the new language: " + language->name + " now " + name + ", " +
              language->level + " now " + level + ", " + language->description + " now " +
              description + ", the news " + SettingsQuoted(language->news) + " now " +
              SettingsQuoted(news);
    return "";
  };
  return step;
}

}  // namespace

ScriptedPlayer MakeSettingsScenario(ConsoleOutput& output, bool socialLogins) {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(CloseStartPopupsStep());
  // The question before leaving the form with an edit is answered Cancel once: a second question
  // ends the run.
  steps.push_back(AnswerStep(
      {"AlertPopup", SettingsText(game::SettingsFormViewModel::LocalizationKey), "Cancel", 1}));
  // The alert of a Facebook link made is answered with its Ok.
  steps.push_back(
      AnswerStep({"AlertPopup", SettingsText(game::FacebookViewModel::SuccessKey), "#1", 2}));
  // The relogin alert of the language switch carries its own first button's text.
  steps.push_back(AnswerStep(
      {"AlertPopup", SettingsText(game::SettingsTabViewModel::ReloginAlertMessageKey), "#1", 1}));

  steps.push_back(SettingsOpenStep());
  steps.push_back(SettingsReadTabStep());
  steps.push_back(SettingsChangeStep());
  steps.push_back(SettingsLeaveEditedStep());
  steps.push_back(SettingsCloseStep());
  steps.push_back(SettingsOpenProfileStep());
  steps.push_back(SettingsShortNameStep());
  steps.push_back(SettingsRenameStep());
  steps.push_back(SettingsNewsStep());
  steps.push_back(SettingsFacebookStep(socialLogins));
  steps.push_back(SettingsGamesServiceStep(socialLogins));
  SettingsMakersAccountSteps(steps);
  steps.push_back(SettingsAboutStep());
  auto tickets = std::make_shared<int32_t>(0);
  auto selectedType = std::make_shared<int32_t>(-1);
  steps.push_back(SettingsOpenSupportStep(tickets));
  steps.push_back(SettingsNewTicketStep(selectedType));
  auto subject = std::make_shared<std::string>();
  steps.push_back(SettingsSendTicketStep(tickets, selectedType, subject));
  steps.push_back(PressStep("close the support form", kSettingsSupportForm, "Close",
                            WindowClosed(kSettingsSupportForm)));
  auto aboutCount = std::make_shared<int32_t>(0);
  steps.push_back(SettingsReplyStep(subject, aboutCount));
  steps.push_back(SettingsReadReplyStep(subject, aboutCount));
  steps.push_back(SettingsAnswerStep(subject));
  steps.push_back(PressStep("close the support form again", kSettingsSupportForm, "Close",
                            WindowClosed(kSettingsSupportForm)));
  auto language = std::make_shared<SettingsLanguage>();
  steps.push_back(SettingsSwitchLanguageStep(language));
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(SettingsNewLanguageStep(language));
  steps.push_back(PressStep("close the form", kSettingsForm, "Close", WindowClosed(kSettingsForm)));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "settings asks for the whole state";
  check.reached = "settings reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "settings", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
