#pragma once

// The two pushes of a bench's crafting, planned from the bench's state now: cancelled when the
// bench has no order or its order is finished, else the finish push after the rest of the
// running iteration and the iterations still possible, and its reminder an hour later.

namespace game {

class IGameplayModelReadonly;
class CraftingWrapperReadonly;
struct SceneObject;

void PlanBenchCraftingNotifications(const IGameplayModelReadonly& model,
                                    const CraftingWrapperReadonly& crafting,
                                    const SceneObject& bench);

}  // namespace game
