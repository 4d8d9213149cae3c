#pragma once

// What a rewarded video was watched for: the request that names it (one part, of its kind), the
// server's grant (the part of the same kind) and the four kinds, each with its own check before
// the request and its own use of the grant.

#include <memory>

#include "core/app/services.h"
#include "game/models/gameplay/modules/ads/ads_type.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
struct AdsResponse;

class IAdvertisement {
 public:
  virtual ~IAdvertisement() = default;

  virtual AdsType Type() const = 0;
  // LogicException when the video may not be rewarded now.
  virtual void Validate(const IGameplayModelReadonly& model) const = 0;
  // Applies the server's grant; keeps no undo (it runs while a confirmed answer is applied).
  virtual void Show(IGameplayModel& model, const AdsResponse& response) const = 0;
};

// The current session chest.
class SessionChestAdvertisement final : public IAdvertisement {
 public:
  struct Request final {
    JSON_RECORD(Request);
  };
  struct Response final {
    std::shared_ptr<SessionChest> Chest;

    JSON_RECORD(Response, JF(Chest, "c"));
  };

  AdsType Type() const override { return AdsType::SessionChest; }
  // The session chests must allow a gift.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The answer's chest given.
  void Show(IGameplayModel& model, const AdsResponse& response) const override;
};

// A pending ad reward.
class RewardAdvertisement final : public IAdvertisement {
 public:
  struct Request final {
    int32_t Id = 0;  // the pending reward's id

    JSON_RECORD(Request, JF(Id, "i"));
  };
  struct Response final {
    std::shared_ptr<game::Prize> Prize;

    JSON_RECORD(Response, JF(Prize, "p"));
  };

  explicit RewardAdvertisement(Request request) : _request(request) {}

  AdsType Type() const override { return AdsType::Reward; }
  // The pending reward must exist.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The answer's prize into the bank storage without a report, then the pending reward removed.
  void Show(IGameplayModel& model, const AdsResponse& response) const override;

 private:
  Request _request;
};

// A speed-up of the crafting order on a workbench of the current scene.
class CraftingBoostAdvertisement final : public IAdvertisement {
 public:
  struct Request final {
    int32_t ObjectId = 0;  // the workbench object in the current scene

    JSON_RECORD(Request, JF(ObjectId, "i"));
  };
  struct Response final {
    JSON_RECORD(Response);
  };

  explicit CraftingBoostAdvertisement(Request request) : _request(request) {}

  AdsType Type() const override { return AdsType::CraftingBoost; }
  // The object must be a workbench of the current scene with an order in progress.
  void Validate(const IGameplayModelReadonly& model) const override;
  // One boost of the bench's order; a finished order leaves the bench.
  void Show(IGameplayModel& model, const AdsResponse& response) const override;

 private:
  Request _request;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

// The timed effects of the static data.
class EffectsAdvertisement final : public IAdvertisement {
 public:
  struct Request final {
    JSON_RECORD(Request);
  };
  struct Response final {
    JSON_RECORD(Response);
  };

  AdsType Type() const override { return AdsType::Effects; }
  // No purchased status offer may be active.
  void Validate(const IGameplayModelReadonly& model) const override;
  // Every effect of the static list at the normalization time, then the applied notification.
  void Show(IGameplayModel& model, const AdsResponse& response) const override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

struct AdsRequest final {
  std::optional<SessionChestAdvertisement::Request> SessionChest;
  std::optional<RewardAdvertisement::Request> Reward;
  std::optional<CraftingBoostAdvertisement::Request> CraftingBoost;
  std::optional<EffectsAdvertisement::Request> Effects;

  static AdsRequest ForSessionChest();
  static AdsRequest ForReward(int32_t id);
  static AdsRequest ForCraftingBoost(int32_t objectId);
  static AdsRequest ForEffects();

  JSON_RECORD(AdsRequest, JF(SessionChest, "s"), JF(Reward, "r"), JF(CraftingBoost, "c"),
              JF(Effects, "e"));
};

struct AdsResponse final {
  std::optional<SessionChestAdvertisement::Response> SessionChest;
  std::optional<RewardAdvertisement::Response> Reward;
  std::optional<CraftingBoostAdvertisement::Response> CraftingBoost;
  std::optional<EffectsAdvertisement::Response> Effects;

  JSON_RECORD(AdsResponse, JF(SessionChest, "s"), JF(Reward, "r"), JF(CraftingBoost, "c"),
              JF(Effects, "e"));
};

}  // namespace game
