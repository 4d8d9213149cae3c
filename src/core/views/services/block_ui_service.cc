/*
 * Blocks and unblocks the UI by toggling one blocker object, from steps queued on the main thread
 * events. The first block step creates the object, and later ones reuse it while it exists. Blocks
 * are not counted: after two BlockUi calls a single UnblockUi hides it.
 */
#include "core/views/services/block_ui_service.h"

#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"

namespace core {

void BlockUiService::GetServices(Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
  services.PullRequired(_resources);
  services.PullRequired(_layers);
}

void BlockUiService::Enqueue(const char* tag, void (BlockUiService::*step)()) {
  auto events = _mainThreadEvents.Get();
  if (!events) return;  // uninitialized: no step would have an effect
  // The queued step holds the service weakly, so it does not keep it alive and does nothing once
  // it is gone.
  std::weak_ptr<Service> weak = weak_from_this();
  events->Enqueue(tag, [weak, step] {
    if (auto self = std::static_pointer_cast<BlockUiService>(weak.lock())) ((*self).*step)();
  });
}

void BlockUiService::BlockUi() { Enqueue("BlockUI", &BlockUiService::StartBlock); }

void BlockUiService::UnblockUi() { Enqueue("UnblockUI", &BlockUiService::StartUnblock); }

void BlockUiService::StartBlock() {
  if (_uninitialized) return;
  auto blocker = _state.Get();
  if (!blocker) {
    // Create throws before either field changes, so a failed block leaves the next one free to try
    // again.
    blocker = Create();
    _state = blocker;
    _created = true;
  }
  blocker->SetActive(true);
}

void BlockUiService::StartUnblock() {
  if (_uninitialized) return;
  auto blocker = _state.Get();
  if (!blocker) {
    // Thrown when the queued step runs, not from UnblockUi.
    if (!_created) throw base::ArgumentException("UI is not blocked");
    return;  // destroyed with its layer: hidden already
  }
  blocker->SetActive(false);
}

std::shared_ptr<platform::engine::GameObject> BlockUiService::Create() {
  const auto blockerTemplate =
      _resources.Get()->GetResource<platform::engine::GameObject>(_prefabPath, true);
  const Layer layer = GetLayer(_layers.Get().get(), static_cast<int32_t>(LayerId::BlockUI));
  auto instance = layer.Add(blockerTemplate);
  if (!instance) {
    throw base::InvalidOperationException("Cannot instantiate BlockUIWindow for path " +
                                          _prefabPath);
  }
  return instance;
}

base::Task BlockUiService::OnUninitialize() {
  // Set first, since a step still queued would otherwise create a new blocker after this cleanup.
  _uninitialized = true;
  if (auto blocker = _state.Get()) {
    blocker->SetActive(false);
    if (auto resources = _resources.Get()) resources->Destroy(blocker);
  }
  _state.Reset();
  return Service::OnUninitialize();
}

}  // namespace core
