#include "game/models/gameplay/normalization/normalizable.h"

#include <cstddef>
#include <new>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {
namespace detail {
namespace {

// Under the address sanitizer every event has a block of its own, so a use after its release
// is still reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepEventBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepEventBlocks = false;
#else
constexpr bool kKeepEventBlocks = true;
#endif
#else
constexpr bool kKeepEventBlocks = true;
#endif

struct KeptEventBlock {
  void* block = nullptr;
  std::size_t size = 0;

  KeptEventBlock() = default;
  KeptEventBlock(const KeptEventBlock&) = delete;
  KeptEventBlock& operator=(const KeptEventBlock&) = delete;
  ~KeptEventBlock() {
    if (block) ::operator delete(block);
  }
};

thread_local KeptEventBlock tKeptEventBlock;

}  // namespace

void* TakeEventBlock(std::size_t size) {
  KeptEventBlock& kept = tKeptEventBlock;
  if (kept.block && kept.size == size) return std::exchange(kept.block, nullptr);
  return ::operator new(size);
}

void KeepEventBlock(void* block, std::size_t size) noexcept {
  if (!kKeepEventBlocks || !block) {
    ::operator delete(block);
    return;
  }
  KeptEventBlock& kept = tKeptEventBlock;
  if (kept.block) ::operator delete(kept.block);
  kept.block = block;
  kept.size = size;
}

}  // namespace detail

std::unique_ptr<INEvent<IGameplayModel>> SelectNextEvent(
    IGameplayModel& model, std::span<const LazyNormalizable> normalizables, base::DateTime time) {
  std::unique_ptr<INEvent<IGameplayModel>> candidate;
  base::DateTime bound = time;
  for (const LazyNormalizable& lazy : normalizables) {
    INormalizable<IGameplayModel>* part = nullptr;
    if (!lazy.TryGet(model, part)) continue;
    auto event = part->GetNextEvent(model, bound);
    if (!event) continue;
    if (const base::DateTime due = event->Time(); due <= bound) {
      bound = due;
      candidate = std::move(event);
    }
  }
  return candidate;
}

}  // namespace game
