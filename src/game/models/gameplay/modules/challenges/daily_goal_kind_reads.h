#pragma once

// The nine kind reads of a record holding a daily goal, or a daily goal's template, as its Goal
// member (a pointer or an optional): each is false while no goal is held.

namespace game {

template <class T>
class DailyGoalKindReads {
 public:
  bool IsCollect() const noexcept { return Held() && Held()->IsCollect(); }
  bool IsKill() const noexcept { return Held() && Held()->IsKill(); }
  bool IsLoot() const noexcept { return Held() && Held()->IsLoot(); }
  bool IsComplete() const noexcept { return Held() && Held()->IsComplete(); }
  bool IsLearnBlueprint() const noexcept { return Held() && Held()->IsLearnBlueprint(); }
  bool IsGainXp() const noexcept { return Held() && Held()->IsGainXp(); }
  bool IsBeOnline() const noexcept { return Held() && Held()->IsBeOnline(); }
  bool IsOpenSessionChest() const noexcept { return Held() && Held()->IsOpenSessionChest(); }
  bool IsVisit() const noexcept { return Held() && Held()->IsVisit(); }

 private:
  const auto& Held() const noexcept { return static_cast<const T&>(*this).Goal; }
};

}  // namespace game
