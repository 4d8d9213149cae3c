/*
 * Plays the scene switch form on the console: each opening arms one push of the view model's
 * SwitchScene command, and the next update with the form active sends it. The flag is set before
 * the base class opens and cleared again at the close, so a form closed early pushes nothing.
 * Lines go out through the current ConsoleViews, and with none nothing is printed.
 */
#include "apps/headless_client/console_switch_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/console_views.h"
#include "core/view_models/command.h"
#include "core/views/member_printer.h"
#include "core/views/services/layers_root.h"
#include "core/views/window.h"
#include "game/view_models/modules/loading/switch_scene_view_model.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"

namespace apps {
namespace {

constexpr const char* kSwitchSceneFormName = "SwitchSceneForm";

class ConsoleSwitchSceneForm final : public core::Window<game::SwitchSceneViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleSwitchSceneForm, Component);

  void Open(std::shared_ptr<core::INavigation> navigation) override {
    _switchDue = true;
    core::Window<game::SwitchSceneViewModel>::Open(std::move(navigation));
    Print("opened");
  }

 protected:
  void OnUpdate() override {
    if (!_switchDue || !Owner().ActiveInHierarchy()) return;
    // Cleared before the lookups, so an opening is tried once, also when the view model or the
    // member is missing, and the command cannot be pushed again by a later frame.
    _switchDue = false;
    const auto& viewModel = ViewModel();
    core::IViewModelMember* member = nullptr;
    if (!viewModel || !viewModel->TryGetMember("SwitchScene", member)) return;
    // As the form's view pushes it: through the command's view twin.
    if (auto* command = dynamic_cast<core::Command<>*>(member)) command->GetViewCommand()->Push();
  }
  void CloseImpl() override {
    _switchDue = false;
    core::Window<game::SwitchSceneViewModel>::CloseImpl();
    Print("closed");
  }

 private:
  static void Print(const char* what) {
    if (ConsoleViews* views = ConsoleViews::Current()) {
      views->Output().Status(std::string("window ") + kSwitchSceneFormName + " " + what);
    }
  }

  bool _switchDue = false;
};

}  // namespace

void AddConsoleSwitchSceneForm() {
  platform::engine::ComponentRegistry::Shared().Register<ConsoleSwitchSceneForm>();
  platform::engine::Resources::AddTemplateBuilder(
      std::string("Prefabs/Forms/") + kSwitchSceneFormName, [] {
        auto root = platform::engine::GameObject::Create(kSwitchSceneFormName);
        // Made inactive before the components are added, so that none of them joins an active
        // object.
        root->SetActive(false);
        root->AddComponent<platform::engine::Canvas>();
        root->AddComponent<core::CanvasLayerSetup>();
        root->AddComponent<ConsoleSwitchSceneForm>();
        root->AddComponent<core::MemberPrinter>();
        return root;
      });
}

}  // namespace apps
