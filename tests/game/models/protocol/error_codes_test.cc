/*
 * Pins the numbers and names of the error codes and the ways a code travels: inside a
 * LogicException, through an exception pointer, and in a fault record read from or written to
 * JSON. The first test checks the enum against its text and its number. The later ones build
 * exceptions, ask the extensions about them, and turn them into fault records. A code arrives as a
 * plain integer, so several checks use 12345, which has no name, to show that an unnamed number
 * survives the trip.
 */
#include "game/models/protocol/error_codes.h"

#include <gtest/gtest.h>

#include <exception>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/fault_dto.h"
#include "core/models/network/logic_exception.h"
#include "game/models/protocol/fault_dto_extensions.h"
#include "game/models/protocol/logic_exception_extensions.h"
#include "game/models/settings/bad_connection_settings.h"
#include "json/json_main.h"

namespace game {
namespace {

using core::LogicException;
using E = LogicExceptionExtensions;

TEST(ErrorCodesTest, TheListHasEveryMemberWithItsValueAndSpelling) {
  // The total is pinned, so adding or removing a code means changing this number too.
  EXPECT_EQ(ErrorCodeCount(), 166u);
  // A sample of the list with negative, zero and positive values. The names are compared letter
  // for letter, so the spellings here must match the enum's own.
  const std::vector<std::pair<ErrorCodes, std::pair<int32_t, std::string_view>>> spots{
      {ErrorCodes::AutoRefreshDuplicateKeyErrorCode, {-101, "AutoRefreshDuplicateKeyErrorCode"}},
      {ErrorCodes::NoResponseInCache, {-50, "NoResponseInCache"}},
      {ErrorCodes::UserDoesNotHaveGlobalUd, {-209, "UserDoesNotHaveGlobalUd"}},
      {ErrorCodes::PlayerIdIsBoundToAnotherUser, {-270, "PlayerIdIsBoundToAnotherUser"}},
      {ErrorCodes::Payment_DuplicateTransaction, {-2001, "Payment_DuplicateTransaction"}},
      {ErrorCodes::UnknownCode, {0, "UnknownCode"}},
      {ErrorCodes::IpAddressIsBanned, {-6, "IpAddressIsBanned"}},
      {ErrorCodes::UserAgreementIsNotAccepted, {-16, "UserAgreementIsNotAccepted"}},
      {ErrorCodes::InvalidClientVersionCode, {99, "InvalidClientVersionCode"}},
      {ErrorCodes::Generic_InvalidSettingsReloginRequired,
       {10, "Generic_InvalidSettingsReloginRequired"}},
      {ErrorCodes::Scene_CannotFindSceneObject, {171, "Scene_CannotFindSceneObject"}},
      {ErrorCodes::Offers_OfferNotFount, {250, "Offers_OfferNotFount"}},
      {ErrorCodes::PveScenes_AlradyExist, {451, "PveScenes_AlradyExist"}},
      {ErrorCodes::Alliance_MembersLimitExtensionIsUnavailable,
       {924, "Alliance_MembersLimitExtensionIsUnavailable"}},
      {ErrorCodes::Chat_RoomWasDeleted, {2004, "Chat_RoomWasDeleted"}},
  };
  for (const auto& [code, expected] : spots) {
    EXPECT_EQ(static_cast<int32_t>(code), expected.first) << expected.second;
    EXPECT_EQ(ToString(code), expected.second);
    EXPECT_TRUE(IsDefined(code));
  }
  EXPECT_FALSE(IsDefined(static_cast<ErrorCodes>(170)));  // a gap in the scene range
  // A number without a name prints as its digits instead of failing, so a log line still shows
  // which code came.
  EXPECT_EQ(ToString(static_cast<ErrorCodes>(12345)), "12345");
  // The formatter writes a code by its name, not its number.
  EXPECT_EQ(base::Format("LogicCode: {0}", ErrorCodes::Hero_IsDead), "LogicCode: Hero_IsDead");
}

TEST(ErrorCodesTest, LogicExceptionFormsCarryTheirCodeAndMessage) {
  // One pointer is shared by two exceptions below: exception pointers compare equal when they
  // refer to the same exception object, so the later checks show it was passed on and not rebuilt.
  const auto inner = std::make_exception_ptr(base::IOException("disk"));
  const LogicException plain("plain");
  const LogicException withInner("wrapped", inner);
  const LogicException formatted("{0} of {1}", 3, "five");
  const LogicException coded(5, "no gold");
  // A leading integer is taken as the code and not as a format argument: 906 becomes the code and
  // 17 fills {0}. In the form above without a code, 3 fills {0} and the code stays 0.
  const LogicException codedFormat(906, "alliance {0}", 17);
  const LogicException codedInner(9, "relogin", inner);
  EXPECT_EQ(plain.Code(), 0);
  EXPECT_EQ(plain.Message(), "plain");
  EXPECT_EQ(withInner.InnerException(), inner);
  EXPECT_EQ(formatted.Message(), "3 of five");
  EXPECT_EQ(formatted.Code(), 0);
  EXPECT_EQ(coded.Code(), 5);
  EXPECT_EQ(codedFormat.Message(), "alliance 17");
  EXPECT_EQ(codedFormat.Code(), 906);
  EXPECT_EQ(codedInner.Code(), 9);
  EXPECT_EQ(codedInner.InnerException(), inner);
}

TEST(ErrorCodesTest, ExtensionsTellCodesApart) {
  const auto relogin9 = std::make_exception_ptr(LogicException(9, "static data"));
  const auto relogin10 = std::make_exception_ptr(LogicException(10, "settings"));
  const auto other = std::make_exception_ptr(LogicException(3, "state"));
  const auto unknown = std::make_exception_ptr(LogicException(12345, "new code"));
  const auto notLogic = std::make_exception_ptr(base::InvalidOperationException("x"));

  EXPECT_TRUE(E::IsReloginRequired(relogin9));
  EXPECT_TRUE(E::IsReloginRequired(relogin10));
  // A null pointer and an exception of another type answer false here instead of throwing, so
  // callers may ask about whatever they caught.
  for (const auto& e : {other, unknown, notLogic, std::exception_ptr()}) {
    EXPECT_FALSE(E::IsReloginRequired(e));
  }
  EXPECT_TRUE(E::IsLogic(other));
  EXPECT_FALSE(E::IsLogic(notLogic));
  EXPECT_FALSE(E::IsLogic(nullptr));
  EXPECT_TRUE(E::IsLogic(other, ErrorCodes::Generic_ObjectInvalidState));
  EXPECT_FALSE(E::IsLogic(other, ErrorCodes::Generic_ObjectNotFound));
  // UnknownCode is 0, yet an exception that is not a LogicException does not match it: the type is
  // checked before the code.
  EXPECT_FALSE(E::IsLogic(notLogic, ErrorCodes::UnknownCode));
  // The unnamed 12345 is passed through as it is. It does not turn into UnknownCode, as the next
  // check confirms.
  EXPECT_EQ(static_cast<int32_t>(E::ErrorCodeUnsafe(unknown)), 12345);
  EXPECT_FALSE(E::Is(LogicException(12345, "x"), ErrorCodes::UnknownCode));
  EXPECT_EQ(E::ErrorCode(LogicException(5, "x")), ErrorCodes::Generic_NotEnoughResources);
  // Unlike the questions above, asking for the code itself throws when there is no logic error,
  // and a null pointer counts as none.
  for (const auto& e : {notLogic, std::exception_ptr()}) {
    try {
      E::ErrorCodeUnsafe(e);
      ADD_FAILURE() << "no failure";
    } catch (const base::InvalidOperationException& failure) {
      EXPECT_STREQ(failure.what(), "Not logic error");
    }
  }
}

TEST(ErrorCodesTest, FaultRecordsReadTheirKeysAndCodes) {
  const auto fault = json::FromJsonStr<core::FaultDto>("{\"c\":-50,\"m\":\"not cached\"}");
  ASSERT_TRUE(fault);
  EXPECT_EQ(FaultDtoExtensions::ErrorCode(*fault), ErrorCodes::NoResponseInCache);
  EXPECT_EQ(fault->ToString(), "Code -50: not cached");
  // A record without a message leaves the "m" key out.
  EXPECT_EQ(json::ToJsonStr(core::FaultDto(5)), "{\"c\":5}");

  const core::FaultDto fromLogic(std::make_exception_ptr(LogicException(5, "gold")));
  EXPECT_EQ(fromLogic.Code, 5);
  EXPECT_EQ(fromLogic.Message, "gold");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the trace text open.
  EXPECT_EQ(fromLogic.ToString().rfind("Code 5: gold\ncore::LogicException\n   at ", 0), 0u);
  const core::FaultDto fromOther(std::make_exception_ptr(base::IOException("disk")));
  // An exception without a code of its own gives the record code 0.
  EXPECT_EQ(fromOther.Code, 0);

  const auto settings = json::FromJsonStr<BadConnectionSettings>("{\"l\":4}");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->ErrorLimitPerMinute, 4);
  // A zero limit is still written, unlike the absent message of a fault record.
  EXPECT_EQ(json::ToJsonStr(BadConnectionSettings{}), "{\"l\":0}");
}

}  // namespace
}  // namespace game
