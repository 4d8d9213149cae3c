#pragma once

// Unicode letter classification and lower-casing for a culture, over ICU. Texts are UTF-16 code
// units, the platform's string units: each unit is classified and mapped on its own (a surrogate
// is neither a letter nor changed), so lower-casing keeps the length and every position.

#include <memory>
#include <string>
#include <string_view>

namespace platform::text {

class ITextServices {
 public:
  virtual ~ITextServices() = default;

  // General category L (Lu, Ll, Lt, Lm, Lo).
  virtual bool IsLetter(char16_t c) const = 0;
  // The simple lower-case mapping of each unit under the current culture; the same length.
  virtual std::u16string ToLowerCurrentCulture(std::u16string_view text) const = 0;
};

// Immutable after construction: any thread may call it.
class IcuTextServices final : public ITextServices {
 public:
  // `cultureName` is a locale code ("tr-TR", "en_US"); Turkish and Azerbaijani lower-case
  // 'I' to dotless 'ı' (U+0131), every culture lower-cases 'İ' (U+0130) to 'i'.
  explicit IcuTextServices(std::string_view cultureName);

  // Over the process's default ICU locale (from the environment's LANG and LC_*).
  static std::shared_ptr<IcuTextServices> ForDefaultCulture();

  bool IsLetter(char16_t c) const override;
  std::u16string ToLowerCurrentCulture(std::u16string_view text) const override;

  bool TurkicCasing() const noexcept { return _turkicCasing; }

 private:
  bool _turkicCasing;
};

}  // namespace platform::text
