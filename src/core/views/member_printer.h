#pragma once

// The members of a view model as lines of the screen's dump, for a run without a display. A
// window's template carries the printer on its canvas; the dump then shows, below the window's
// line, the members of the nearest view's view model as its class lists them (VIEW_MODEL), one
// line a member, read as bindings read them:
//
//   member Title "Daily reward"       a text ("none" when it has none)
//   member Progress 0.25              a number or a flag
//   member Rows 3 rows, selected 1    a collection or map: its count, and the row (the key) whose
//                                     view model is selected (ISelectable, or a Selected flag)
//   member Details.Count 2            a member of an inner view model, by its dotted path
//   member AuthKey "****"             a member masked as a secret (MaskMember)
//   member Rows[0].Name "Axe"         a member of a collection's row, for a collection whose rows
//                                     show (ShowRows), after the inner view models
//   command Claim                     a command; commands have no enabled state of their own, so
//                                     the flags that disable a button show as members
//
// A view model's own members come first, then its commands, then its enabled inner view models.
// Members of another value type show once a text is given for the type (AddValueText); the rest,
// and triggers, give no line. A disabled view model shows nothing. Since the dump is printed after
// each frame that changed it, so are these lines. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/view_models/property.h"
#include "core/view_models/queue_roles.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/screen_text.h"

namespace core {

class MemberPrinter final : public platform::engine::Component,
                            public platform::engine::IScreenText {
 public:
  // The lines, joined by line breaks; empty without an enabled view model.
  std::string ScreenTextLine() const override;

  // A member's value as its line shows it ("3", "true", "\"use\"", "12 rows, selected 1");
  // none for a member that gives no line (a command, a trigger, a value type without a text).
  static std::optional<std::string> ValueText(IViewModelMember& member);

  // How a property of value type T shows; a second text for the same type replaces the first.
  template <class T>
  static void AddValueText(std::function<std::string(const T&)> text) {
    AddMemberText(typeid(T),
                  [text = std::move(text)](IViewModelMember& member) -> std::optional<std::string> {
                    auto* property = dynamic_cast<IProperty<T>*>(&member);
                    if (!property) return std::nullopt;
                    return text(property->GetViewProperty()->Value());
                  });
  }

  // A member of `viewModel`'s class whose value is a secret: its line shows "****" in place of
  // the value (a member without a value still shows none). Main thread, before the first dump.
  static void MaskMember(std::type_index viewModel, std::string member);

  // A collection member of `viewModel`'s class whose rows show their members below the inner
  // view models, each row's lines by the path "member[index].". Main thread, before the first
  // dump.
  static void ShowRows(std::type_index viewModel, std::string member);

  ENGINE_COMPONENT(MemberPrinter, Component);

 private:
  using MemberText = std::function<std::optional<std::string>(IViewModelMember&)>;
  static void AddMemberText(std::type_index type, MemberText text);
};

}  // namespace core
