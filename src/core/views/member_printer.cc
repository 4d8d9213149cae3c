/*
 * Turns the view model behind a component's view into text, one line per member or command.
 * ScreenTextLine finds the view model, and MemberPrinterLines walks it, its inner view models and
 * the rows of listed collections, extending a path prefix at each level. MemberPrinterText picks
 * the wording by probing a member's type. Three process-wide lists steer the result: masked
 * members, collections with shown rows, and readers for further value types. They take effect for
 * lines made after an entry is added.
 */
#include "core/views/member_printer.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/view_models/buffered_property.h"
#include "core/view_models/collection.h"
#include "core/view_models/map.h"
#include "core/view_models/view_model.h"
#include "core/views/view_contracts.h"
#include "platform/engine/game_object.h"

namespace core {
namespace {

// Inner view models nest a few levels at most; a deeper chain is not followed.
constexpr int kMemberPrinterDepth = 8;

using MemberPrinterReader = std::function<std::optional<std::string>(IViewModelMember&)>;

// The texts given for other value types, in the order they were first given.
std::vector<std::pair<std::type_index, MemberPrinterReader>>& MemberPrinterTexts() {
  // Built on the first call, so entries can be added during static initialisation whatever the
  // order of the source files. Nothing here locks the list.
  static std::vector<std::pair<std::type_index, MemberPrinterReader>> texts;
  return texts;
}

// These overloads must stand above MemberPrinterValueOf: for built-in types and standard strings,
// argument-dependent lookup would not find one declared later in this namespace.
std::string MemberPrinterValue(bool value) { return value ? "true" : "false"; }
std::string MemberPrinterValue(int32_t value) { return std::to_string(value); }
std::string MemberPrinterValue(int64_t value) { return std::to_string(value); }
std::vector<std::pair<std::type_index, std::string>>& MemberPrinterMasks() {
  static std::vector<std::pair<std::type_index, std::string>> masks;
  return masks;
}

// The collections whose rows show their members, by view-model class and member name.
std::vector<std::pair<std::type_index, std::string>>& MemberPrinterShownRows() {
  static std::vector<std::pair<std::type_index, std::string>> shown;
  return shown;
}

bool MemberPrinterRowsShown(const IViewModel& viewModel, std::string_view member) {
  // typeid on the reference gives the object's own class, so an entry for a base class does not
  // cover classes derived from it.
  const std::type_index type(typeid(viewModel));
  for (const auto& [listed, name] : MemberPrinterShownRows()) {
    if (listed == type && name == member) return true;
  }
  return false;
}

bool MemberPrinterMasked(const IViewModel& viewModel, std::string_view member) {
  const std::type_index type(typeid(viewModel));
  for (const auto& [masked, name] : MemberPrinterMasks()) {
    if (masked == type && name == member) return true;
  }
  return false;
}

std::string MemberPrinterValue(float value) { return platform::engine::ScreenText::Number(value); }
std::string MemberPrinterValue(double value) { return platform::engine::ScreenText::Number(value); }
std::string MemberPrinterValue(const std::string& value) {
  return platform::engine::ScreenText::Quoted(value);
}
std::string MemberPrinterValue(const std::optional<std::string>& value) {
  return value ? platform::engine::ScreenText::Quoted(*value) : "none";
}

// The value of a property or buffered property of type T, as the twin gives it to bindings.
template <class T>
std::optional<std::string> MemberPrinterValueOf(IViewModelMember& member) {
  // An empty result means the member is not of type T, which lets the caller try the next type. A
  // buffered property without a value is different: it gives the text "none".
  if (auto* property = dynamic_cast<IProperty<T>*>(&member)) {
    return MemberPrinterValue(property->GetViewProperty()->Value());
  }
  if (auto* buffered = dynamic_cast<IBufferedProperty<T>*>(&member)) {
    const T* value = buffered->GetViewProperty()->Value();
    return value ? MemberPrinterValue(*value) : "none";
  }
  return std::nullopt;
}

// Whether a shown row is the selected one: a selectable row, or one whose Selected flag is set.
bool MemberPrinterRowSelected(const std::shared_ptr<IRootViewModel>& row) {
  if (!row || !row->Enabled()) return false;
  // ISelectable has the last word when the row implements it; the Selected member is read only for
  // other rows.
  if (auto* selectable = dynamic_cast<ISelectable*>(row.get())) return selectable->Selected();
  IViewModelMember* member = nullptr;
  if (!row->TryGetMember("Selected", member) || !member) return false;
  auto* flag = dynamic_cast<IProperty<bool>*>(member);
  return flag && flag->GetViewProperty()->Value();
}

std::string MemberPrinterRows(int32_t count, const std::optional<std::string>& selected) {
  // Gives "1 row", "0 rows" or, with a selection, "3 rows, selected 2".
  std::string text = std::to_string(count) + (count == 1 ? " row" : " rows");
  if (selected) text += ", selected " + *selected;
  return text;
}

template <class TKey>
std::optional<std::string> MemberPrinterMapOf(IViewModelMember& member) {
  auto* map = dynamic_cast<IMap<TKey>*>(&member);
  if (!map) return std::nullopt;
  const auto& twin = map->GetViewMap();
  std::optional<std::string> selected;
  twin->Enumerate([&](const TKey& key, const std::shared_ptr<IRootViewModel>& row) {
    // The callback cannot stop the enumeration, so it ignores the rows after the first selected
    // one.
    if (selected || !MemberPrinterRowSelected(row)) return;
    if constexpr (std::is_same_v<TKey, std::string>) {
      selected = platform::engine::ScreenText::Quoted(key);
    } else {
      selected = std::to_string(key);
    }
  });
  return MemberPrinterRows(twin->Count(), selected);
}

std::optional<std::string> MemberPrinterText(IViewModelMember& member) {
  if (auto* collection = dynamic_cast<ICollection*>(&member)) {
    const auto& twin = collection->GetViewCollection();
    const int32_t count = twin->Count();
    std::optional<std::string> selected;
    for (int32_t i = 0; i < count && !selected; ++i) {
      if (MemberPrinterRowSelected(twin->Item(i))) selected = std::to_string(i);
    }
    return MemberPrinterRows(count, selected);
  }
  std::optional<std::string> text;
  // Each probe assigns text, and the chain stops at the first that is not empty. At most one
  // selected key or value is therefore formatted per member.
  if ((text = MemberPrinterValueOf<std::optional<std::string>>(member)) ||
      (text = MemberPrinterValueOf<std::string>(member)) ||
      (text = MemberPrinterValueOf<bool>(member)) ||
      (text = MemberPrinterValueOf<int32_t>(member)) ||
      (text = MemberPrinterValueOf<int64_t>(member)) ||
      (text = MemberPrinterValueOf<double>(member)) ||
      (text = MemberPrinterValueOf<float>(member)) ||
      (text = MemberPrinterMapOf<int32_t>(member)) ||
      (text = MemberPrinterMapOf<int64_t>(member)) ||
      (text = MemberPrinterMapOf<std::string>(member))) {
    return text;
  }
  // Added readers come after the built-in types and so cannot replace their wording. A reader must
  // return an empty optional for a member it does not handle, or later readers are never asked.
  for (const auto& [type, given] : MemberPrinterTexts()) {
    if ((text = given(member))) return text;
  }
  return std::nullopt;
}

void MemberPrinterLines(IViewModel& viewModel, const std::string& prefix, int depth,
                        std::string& out) {
  auto* described = dynamic_cast<ViewModel*>(&viewModel);
  // A disabled view model prints nothing, and neither do its inner view models and rows, as the
  // walk ends here.
  if (!described || !viewModel.Enabled()) return;
  const ViewModelDescription& description = described->ClassDescription();
  const auto line = [&out](const std::string& text) {
    // out is shared by the whole recursion, so the line break goes before every line but the very
    // first.
    if (!out.empty()) out += '\n';
    out += text;
  };
  // A member that has no news for its views is a command (one listed as a field, too).
  std::vector<std::string_view> commands;
  for (const MemberField& field : description.Members) {
    IViewModelMember* member = nullptr;
    if (!viewModel.TryGetMember(field.Name, member) || !member) continue;
    // Commands are only collected here, so that they print after all the members of this view
    // model. A member with no known text is left out.
    if (!dynamic_cast<IToView*>(member)) {
      commands.push_back(field.Name);
    } else if (auto text = MemberPrinterText(*member)) {
      // The whole text is replaced, so not even its length shows. "none" stays, which still tells
      // an absent value from a hidden one.
      if (*text != "none" && MemberPrinterMasked(viewModel, field.Name)) *text = "\"****\"";
      line("member " + prefix + std::string(field.Name) + " " + *text);
    }
  }
  for (const CommandMethod& command : description.Commands) commands.push_back(command.Name);
  for (std::string_view command : commands) line("command " + prefix + std::string(command));
  // Checked after the own lines: a view model at depth 8 still prints its members and commands,
  // but nothing below it. This also ends the walk if view models refer to each other in a circle.
  if (depth >= kMemberPrinterDepth) return;
  for (const MemberField& field : description.ViewModels) {
    IViewModel* inner = nullptr;
    if (!viewModel.TryGetInnerViewModel(field.Name, inner) || !inner) continue;
    // The prefix grows with the path: a field A holding B prints its members under "A.B.".
    MemberPrinterLines(*inner, prefix + std::string(field.Name) + ".", depth + 1, out);
  }
  for (const MemberField& field : description.Members) {
    if (!MemberPrinterRowsShown(viewModel, field.Name)) continue;
    IViewModelMember* member = nullptr;
    if (!viewModel.TryGetMember(field.Name, member) || !member) continue;
    auto* collection = dynamic_cast<ICollection*>(member);
    // Only collections can show rows; a map listed through ShowRows keeps just its summary line.
    if (!collection) continue;
    const auto& twin = collection->GetViewCollection();
    // The count is read again at each step. A missing row is skipped without renumbering, so the
    // index in "Items[2]." is the position in the collection.
    for (int32_t i = 0; i < twin->Count(); ++i) {
      const std::shared_ptr<IRootViewModel> row = twin->Item(i);
      if (!row) continue;
      MemberPrinterLines(*row, prefix + std::string(field.Name) + "[" + std::to_string(i) + "].",
                         depth + 1, out);
    }
  }
}

}  // namespace

std::string MemberPrinter::ScreenTextLine() const {
  const auto view = Owner().GetComponentInParent<IView>();
  IDataContext* context = view ? view->DataContext() : nullptr;
  IViewModel* viewModel = context ? context->ViewModel() : nullptr;
  std::string out;
  if (!viewModel) return out;
  try {
    // out is filled in place, so the lines written before an exception are kept.
    MemberPrinterLines(*viewModel, "", 0, out);
  } catch (const std::exception& e) {
    // The dump runs after the frame: a member that cannot be read shows why, and the rest of the
    // screen still prints.
    if (!out.empty()) out += '\n';
    out += "members unreadable: " + std::string(e.what());
  }
  return out;
}

std::optional<std::string> MemberPrinter::ValueText(IViewModelMember& member) {
  // Masks are looked up by view model class, which a member alone does not give, so this text is
  // unmasked.
  return MemberPrinterText(member);
}

void MemberPrinter::MaskMember(std::type_index viewModel, std::string member) {
  auto& masks = MemberPrinterMasks();
  for (const auto& [masked, name] : masks) {
    // A repeated pair is ignored, so calling this again for the same member does not lengthen the
    // list.
    if (masked == viewModel && name == member) return;
  }
  masks.emplace_back(viewModel, std::move(member));
}

void MemberPrinter::ShowRows(std::type_index viewModel, std::string member) {
  auto& shown = MemberPrinterShownRows();
  for (const auto& [listed, name] : shown) {
    if (listed == viewModel && name == member) return;
  }
  shown.emplace_back(viewModel, std::move(member));
}

void MemberPrinter::AddMemberText(std::type_index type, MemberText text) {
  auto& texts = MemberPrinterTexts();
  for (auto& [known, given] : texts) {
    if (known == type) {
      // The new reader takes the old one's place in the list, so the order in which readers are
      // tried stays the same.
      given = std::move(text);
      return;
    }
  }
  texts.emplace_back(type, std::move(text));
}

}  // namespace core
