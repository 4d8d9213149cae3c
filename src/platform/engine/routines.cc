/*
 * Steps coroutines and other routines across frames for the components that own them. Start
 * appends an entry and steps it at once; later RunPhase picks the due entries, Step resumes one,
 * and Settle turns what it yielded into what the entry waits on next. Stopping or finishing only
 * marks an entry and sets _sweepDue; Sweep alone removes entries, and only while no phase runs.
 * _endOfFrameWaits must match the entries whose endOfFrame is set, because RunPhase skips the
 * whole end-of-frame pass when it is zero.
 */
#include "platform/engine/routines.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace platform::engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

// Runs the body to its next co_yield, its end or an escaping exception, which the promise keeps in
// `failure`. An exception also leaves the coroutine done, so `current` is cleared before the
// rethrow and the next call returns false. Taking `failure` empties it, so it is thrown once.
bool Routine::MoveNext() {
  if (IsFinished()) return false;
  _handle.resume();
  auto& promise = _handle.promise();
  if (_handle.done()) promise.current = RoutineValue();
  if (auto failure = std::exchange(promise.failure, nullptr)) std::rethrow_exception(failure);
  return !_handle.done();
}

const RoutineValue& Routine::Current() const {
  static const RoutineValue kNoRoutineValue;
  return _handle ? _handle.promise().current : kNoRoutineValue;
}

void Routine::Reset() { throw base::NotSupportedException("A routine cannot be reset."); }

WaitSeconds::WaitSeconds(float seconds)
    : _seconds(seconds), _firstFrame(Time::FrameCount()), _start(Time::ScaledTimeSinceStart()) {}

// The frame check comes first, so even zero seconds wait out the frame they began in. Made in
// frame 10 at scaled time 2.0, a wait of 0.5 ends at the first frame from 11 on whose time is at
// least 2.5.
bool WaitSeconds::IsWaiting() {
  if (Time::FrameCount() == _firstFrame) return true;
  return Time::ScaledTimeSinceStart() - _start < static_cast<double>(_seconds);
}

WaitSecondsRealtime::WaitSecondsRealtime(float seconds)
    : _seconds(seconds), _firstFrame(Time::FrameCount()), _start(Time::TimeSinceStart()) {}

bool WaitSecondsRealtime::IsWaiting() {
  if (Time::FrameCount() == _firstFrame) return true;
  return Time::TimeSinceStart() - _start < static_cast<double>(_seconds);
}

struct RoutineRunner::Entry {
  uint64_t id = 0;
  std::weak_ptr<Component> owner;
  const Component* ownerKey = nullptr;  // identity only (and prefetched), never dereferenced
  std::optional<Routine> coroutine;     // a routine started as a coroutine, or
  std::shared_ptr<IRoutine> routine;    // any other
  std::shared_ptr<IWaitStep> wait;
  RoutineHandle child;
  bool endOfFrame = false;
  // Set while MoveNext is on the stack: RunPhase must not resume the routine again then, nor Sweep
  // destroy its frame.
  bool running = false;
  bool finished = false;
  bool stepped = false;  // stepped at least once
  uint64_t lastFrame = 0;
  uint64_t lastEndFrame = 0;
};

RoutineHandle RoutineRunner::Start(Component& owner, std::shared_ptr<IRoutine> routine) {
  if (!routine) throw base::ArgumentNullException("routine");
  auto entry = std::make_shared<Entry>();
  // Held weakly, so a routine does not keep its component alive.
  entry->owner = std::static_pointer_cast<Component>(owner.shared_from_this());
  entry->ownerKey = &owner;
  entry->routine = std::move(routine);
  return Start(entry);
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  auto entry = std::make_shared<Entry>();
  entry->owner = std::static_pointer_cast<Component>(owner.shared_from_this());
  entry->ownerKey = &owner;
  entry->coroutine.emplace(std::move(routine));
  return Start(entry);
}

// The entry is listed before its first step, so a Stop or StopAll from inside that step finds it.
// A routine that ends in this step still gets a nonzero handle, for which IsRunning answers false.
RoutineHandle RoutineRunner::Start(const std::shared_ptr<Entry>& entry) {
  entry->id = _nextId++;
  _entries.push_back(entry);
  Step(*entry, Time::FrameCount());
  Sweep();
  return RoutineHandle{entry->id};
}

// Marks this one entry only. A nested routine it waits on has its own id and goes on, while a
// routine waiting on the stopped one is free to resume, as IsRunning is then false.
void RoutineRunner::Stop(RoutineHandle handle) {
  for (const auto& entry : _entries) {
    if (entry->id == handle.id) entry->finished = _sweepDue = true;
  }
  Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
  for (const auto& entry : _entries) {
    if (entry->ownerKey == &owner) entry->finished = _sweepDue = true;
  }
  Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return std::any_of(_entries.begin(), _entries.end(), [&](const std::shared_ptr<Entry>& entry) {
    return entry->id == handle.id && !entry->finished;
  });
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(),
                    [](const std::shared_ptr<Entry>& entry) { return !entry->finished; }));
}

void RoutineRunner::Step(Entry& entry, uint64_t frame) {
  entry.lastFrame = frame;
  entry.stepped = true;
  entry.wait = nullptr;
  entry.child = {};
  if (std::exchange(entry.endOfFrame, false)) --_endOfFrameWaits;
  entry.running = true;
  bool more = false;
  try {
    more = entry.coroutine ? entry.coroutine->MoveNext() : entry.routine->MoveNext();
  } catch (...) {
    std::string where = "routine";
    if (const auto owner = entry.owner.lock()) {
      const Component& component = *owner;
      where = base::TypeName(typeid(component), true);
      if (owner->HasOwner()) where += " (" + ObjectPath(owner->Owner()) + ")";
    }
    Console::Error(where + ": " + base::DescribeException(std::current_exception()));
  }
  entry.running = false;
  // `more` is still false after an exception, so a failed routine ends here too. A Stop during the
  // step also sets `finished`; what was yielded is then ignored and no nested routine starts.
  if (!more) entry.finished = _sweepDue = true;
  if (entry.finished) return;
  Settle(entry, frame);
}

void RoutineRunner::Settle(Entry& entry, uint64_t /*frame*/) {
  const RoutineValue& current =
      entry.coroutine ? entry.coroutine->Current() : entry.routine->Current();
  if (current.IsEmpty()) return;  // the next frame: nothing to wait on
  if (const auto& nested = current.Routine()) {
    const auto owner = entry.owner.lock();
    // Start steps the nested routine at once, inside this call. Even if it ends there, the outer
    // routine resumes in a later frame, since its lastFrame is already this one.
    if (owner) entry.child = Start(*owner, nested);
    return;
  }
  entry.wait = current.Wait();
  entry.endOfFrame = dynamic_cast<WaitForEndOfFrame*>(entry.wait.get()) != nullptr;
  if (entry.endOfFrame) ++_endOfFrameWaits;
}

void RoutineRunner::RunPhase(Phase phase, uint64_t frame) {
  // The sweep waits for the phase's end, so the list only grows under it: the entries are the
  // first `count`, and those started meanwhile wait for the next pass. An entry lives on the heap,
  // so a start that grows the list leaves the one being stepped in place.
  const std::size_t count = _entries.size();
  if (phase == Phase::EndOfFrame && _endOfFrameWaits == 0) return;  // nothing to step or sweep
  ++_phases;
  try {
    for (std::size_t index = 0; index < count; ++index) {
      // The steps touch an entry, its coroutine's frame and its component, each on the heap:
      // ask for those of the next entries early.
      if (index + 2 < count) __builtin_prefetch(_entries[index + 2].get());
      if (index + 1 < count) {
        const Entry& next = *_entries[index + 1];
        if (next.coroutine) __builtin_prefetch(next.coroutine->_handle.address());
        __builtin_prefetch(next.ownerKey);
      }
      Entry& entry = *_entries[index];
      if (entry.finished || entry.running) continue;
      if (phase == Phase::EndOfFrame) {
        if (!entry.endOfFrame || entry.lastEndFrame == frame) continue;
        entry.lastEndFrame = frame;
      } else {
        // lastFrame keeps a routine already stepped in this frame, by Start or an earlier pass,
        // from a second step.
        if (entry.endOfFrame || entry.lastFrame == frame) continue;
        if (entry.child && IsRunning(entry.child)) continue;
        if (entry.wait && entry.wait->IsWaiting()) continue;
      }
      Step(entry, frame);
    }
  } catch (...) {
    // Step catches what a routine throws, so this comes from elsewhere, such as a WaitUntil
    // predicate. Without the decrement, Sweep would return early from then on.
    --_phases;
    Sweep();
    throw;
  }
  --_phases;
  Sweep();
}

void RoutineRunner::StepFrame(uint64_t frame) { RunPhase(Phase::Frame, frame); }

void RoutineRunner::StepEndOfFrame(uint64_t frame) { RunPhase(Phase::EndOfFrame, frame); }

void RoutineRunner::Sweep() {
  if (_phases > 0 || !_sweepDue) return;
  // A routine that is running (it stopped itself) stays until its step has returned.
  std::vector<std::shared_ptr<Entry>> gone;
  auto keep = std::stable_partition(
      _entries.begin(), _entries.end(),
      [](const std::shared_ptr<Entry>& entry) { return !entry->finished || entry->running; });
  gone.assign(std::make_move_iterator(keep), std::make_move_iterator(_entries.end()));
  for (const auto& entry : gone) {
    // Stopped while waiting for the end of the frame, so no Step took it off the count.
    if (entry->endOfFrame) --_endOfFrameWaits;
  }
  _entries.erase(keep, _entries.end());
  // The only finished entries left are still running; the flag stays set so that a sweep after
  // their step takes them.
  _sweepDue = std::any_of(_entries.begin(), _entries.end(),
                          [](const std::shared_ptr<Entry>& entry) { return entry->finished; });
  // `gone` destroys the routines here, after the list is consistent again.
}

}  // namespace platform::engine
