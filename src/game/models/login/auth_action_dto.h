#pragma once

// The device actions the authentication server sends before its answer, and the answers the
// client sends back with the next request.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/login/auth_data.h"
#include "json/record.h"

namespace game {

enum class DeviceAuthActionType : int32_t {
  ReplaceClusterBlock = 1,
  ReplaceClusterConnectionData = 2,
  ReplaceStateTransparendData = 3,
  SetCurrentCluster = 10,
  AskQuestion = 20,
  SendToServer = 100,
  SaveState = 200,
  ResetState = 201,
  CallGameServerMethod = 10000,
};

// The server's verdict on a sent action.
enum class SequenceAction : int32_t { Proceed = 0, Stop = 1, Rollback = 2 };

struct ReplaceClusterBlockParams {
  int32_t ClusterId = 0;
  std::optional<game::ClusterBlock> ClusterBlock;

  JSON_RECORD(ReplaceClusterBlockParams, JF(ClusterId, "c"), JF(ClusterBlock, "u"));
};

struct ReplaceConnectionDataParams {
  std::optional<std::string> ClusterHash;
  std::optional<GameCluster> Cluster;

  JSON_RECORD(ReplaceConnectionDataParams, JF(ClusterHash, "h"), JF(Cluster, "d"));
};

struct ReplaceStateTransparendDataParams {
  std::optional<std::string> TransparentData;

  JSON_RECORD(ReplaceStateTransparendDataParams, JF(TransparentData, "t"));
};

struct SetClusterParams {
  std::optional<int32_t> ClusterId;

  JSON_RECORD(SetClusterParams, JF(ClusterId, "c"));
};

struct SendToServerParams {
  std::optional<std::string> Data;  // not read by the client

  JSON_RECORD(SendToServerParams, JF(Data, "d"));
};

struct CallGameServerMethodParams {
  std::optional<std::string> Method;  // a game-server method name
  std::optional<std::string> Data;    // the request body

  JSON_RECORD(CallGameServerMethodParams, JF(Method, "m"), JF(Data, "d"));
};

struct AskQuestionSelectAccount {
  int32_t ClusterId = 0;
  std::shared_ptr<LocalizedText> Description;
  std::shared_ptr<LocalizedText> Title;

  JSON_RECORD(AskQuestionSelectAccount, JF(ClusterId, "c"), JF(Description, "d"), JF(Title, "t"));
};

struct AskQuestionText {
  std::shared_ptr<LocalizedText> Text;

  JSON_RECORD(AskQuestionText, JF(Text, "t"));
};

struct QuestionOptionSelectAccount {
  bool CreateNew = false;
  int64_t UserId = 0;
  bool GlobalAccount = false;
  bool FacebookAccount = false;
  bool ViberAccount = false;
  std::shared_ptr<LocalizedText> Text;

  JSON_RECORD(QuestionOptionSelectAccount, JF(CreateNew, "n"), JF(UserId, "u"),
              JF(GlobalAccount, "g"), JF(FacebookAccount, "f"), JF(ViberAccount, "v"),
              JF(Text, "p"));
};

struct QuesionOptionText {
  std::shared_ptr<LocalizedText> Text;

  JSON_RECORD(QuesionOptionText, JF(Text, "t"));
};

struct DeviceAuthAction;

struct QuestionOption {
  int32_t OptionId = 0;
  bool SendResult = false;  // the answer is to be sent back
  std::optional<std::string> TransparentData;
  std::vector<DeviceAuthAction> Actions;  // to run when chosen
  std::optional<QuestionOptionSelectAccount> SelectAccountData;
  std::optional<QuesionOptionText> TextData;

  JSON_RECORD(QuestionOption, JF(OptionId, "i"), JF(SendResult, "r"), JF(TransparentData, "p"),
              JF(Actions, "a"), JF(SelectAccountData, "d"), JF(TextData, "t"));
};

// A question of the server. This client has no handler for it: it runs as an unknown action.
struct AskQuestionParams {
  int32_t Id = 0;
  std::optional<AskQuestionSelectAccount> SelectAccountData;
  std::optional<AskQuestionText> TextData;
  std::vector<QuestionOption> Options;

  JSON_RECORD_DECL(AskQuestionParams, JF(Id, "i"), JF(SelectAccountData, "a"), JF(TextData, "t"),
                   JF(Options, "o"));
};

// One action as the server sends it; only the parameters of its type are present.
struct DeviceAuthAction {
  DeviceAuthActionType Type = DeviceAuthActionType::ReplaceClusterBlock;
  std::optional<game::ReplaceClusterBlockParams> ReplaceClusterBlockParams;
  std::optional<game::ReplaceConnectionDataParams> ReplaceConnectionDataParams;
  std::optional<game::ReplaceStateTransparendDataParams> ReplaceStateTransparendDataParams;
  std::optional<game::SetClusterParams> SetClusterParams;
  std::optional<game::AskQuestionParams> AskQuestionParams;
  std::optional<game::SendToServerParams> SendToServerParams;
  std::optional<game::CallGameServerMethodParams> CallGameServerMethodParams;

  JSON_RECORD_DECL(DeviceAuthAction, JF(Type, "t"), JF(ReplaceClusterBlockParams, "r"),
                   JF(ReplaceConnectionDataParams, "n"), JF(ReplaceStateTransparendDataParams, "e"),
                   JF(SetClusterParams, "c"), JF(AskQuestionParams, "q"),
                   JF(SendToServerParams, "s"), JF(CallGameServerMethodParams, "l"));
};

struct AskQuestionResultParams {
  int32_t Id = 0;  // the question id
  int32_t SelectedOptionId = 0;
  std::optional<std::string> TransparentData;  // copied from the chosen option

  JSON_RECORD(AskQuestionResultParams, JF(Id, "i"), JF(SelectedOptionId, "s"),
              JF(TransparentData, "p"));
};

// An answer of a chain, sent back with the next request.
struct DeviceAuthActionResult {
  std::optional<game::AskQuestionResultParams> AskQuestionParams;

  JSON_RECORD(DeviceAuthActionResult, JF(AskQuestionParams, "q"));
};

// The value of the request that sends one action of a chain to the server.
struct ProcessActionCmdIn {
  std::optional<DeviceAuthAction> Action;

  JSON_RECORD(ProcessActionCmdIn, JF(Action, "a"));
};

// The server's verdict on the sent action; its reply's actions extend the chain.
struct ProcessActionCmdOut {
  SequenceAction Sequence = SequenceAction::Proceed;

  JSON_RECORD(ProcessActionCmdOut, JF(Sequence, "s"));
};

}  // namespace game
