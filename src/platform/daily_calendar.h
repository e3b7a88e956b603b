#pragma once

// The daily-reward calendar: an authored week of rewards, the day that may be claimed now
// from the stored last claim, the claim with its event, and the screen that shows the
// days. The game adds what a reward pays and what happens around a claim.
//
// The day rule, on local calendar days: nothing claimed yet, or a corrupt stored claim,
// gives day 1. The local day right after the last claim's gives the next day of the
// week, and day 1 again after the last one. A later day means a day was missed: day 1.
// The same day, or any earlier one (a clock or time zone set back), gives nothing, so no
// day is ever claimed twice.
//
// Stored keys: "LastReward" (int, the day last claimed, 1 to the number of rewards),
// "LastRewardTime" (text, the claim's local date and time in the round-trip form
// 2026-12-25T01:47:09.0000000+01:00) and "DebugTime" (int, seconds the developer
// controls moved the calendar's clock; read only in developer runs).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/wall_clock.h"

namespace rw {

class Button;
class Canvas;
class ComponentRegistry;
class ContentFindings;
class Image;
class Text;
struct Texture;
template <class T>
class Schema;

/// One day's reward.
struct DailyReward {
  std::string unit;  ///< what is given ("Gems", "Loot Crate", ...)
  int reward = 0;    ///< how many
  /// The reward's picture, shown when it is claimed, tinted by `color`.
  std::shared_ptr<const Texture> sprite;
  Vector4 color{1, 1, 1, 1};

  static void Describe(Schema<DailyReward>& s);
};

/// The round-trip text of a local date and time, to the second.
std::string FormatRoundTripTime(const WallTime& time);
/// The date and time of a round-trip text ("Z" or an offset; 0 to 7 digits of fractions),
/// or nothing for text that is not one.
std::optional<WallTime> ParseRoundTripTime(std::string_view text);

class DailyCalendar : public Component {
 public:
  static constexpr std::string_view kLastRewardKey = "LastReward";
  static constexpr std::string_view kLastRewardTimeKey = "LastRewardTime";
  static constexpr std::string_view kDebugTimeKey = "DebugTime";
  /// The developer controls move the clock at most this far either way (about 68 years
  /// would overflow the stored int).
  static constexpr std::int64_t kMaxDebugSeconds = 10LL * 365 * 86400;

  /// Day 1 first.
  std::vector<DailyReward> rewards;
  /// Shows the screen even when nothing can be claimed.
  bool keepOpen = false;
  /// The calendar's own screen.
  Ref<Canvas> canvas;
  /// The days and the claim button, hidden while a claimed reward is shown.
  Ref<SceneObject> mainPanel;
  /// One tile per day, in day order: its colour says claimed, claimable or to come.
  std::vector<Ref<Image>> dayTiles;
  /// One label per day: the day and its reward.
  std::vector<Ref<Text>> dayLabels;
  Ref<Button> claimButton;
  /// Which day is ready, or when the next one comes.
  Ref<Text> statusText;
  /// Shown in developer runs only: buttons that move the calendar's clock.
  Ref<SceneObject> developerControls;
  Ref<Text> developerClockText;
  Vector4 claimedColor{0.25f, 0.3f, 0.27f, 1};
  Vector4 claimableColor{0.85f, 0.62f, 0.15f, 1};
  Vector4 laterColor{0.16f, 0.2f, 0.18f, 1};
  /// Set by the game for runs with developer tools: "DebugTime" moves the clock.
  bool developerMode = false;

  static void Describe(Schema<DailyCalendar>& s);
  /// A week without days, a negative reward, or a tile or label list that does not match
  /// the days.
  static void CheckContent(const DailyCalendar& calendar, ContentFindings& findings);

  /// Reads the store and refreshes the days, with the days' panel in front; shows the screen when a
  /// day can be claimed or `keepOpen` is on. Returns whether it is shown.
  bool SetUp();
  /// The day that can be claimed now, 1 to the number of rewards, or 0 for none.
  int ClaimableDay() const;
  /// The reward of day `day` (from 1), or null.
  const DailyReward* RewardOf(int day) const;
  /// The claim button: raises the claim event with the day, stores the day and the time,
  /// and refreshes the days. Does nothing when no day can be claimed.
  void Claim();
  /// Hides the screen.
  void Close();

  using ClaimListener = std::function<void(int day)>;
  /// Called with the claimed day until unsubscribed; returns the subscription's id.
  int SubscribeToClaims(ClaimListener listener);
  void UnsubscribeFromClaims(int subscription);

  /// Developer controls: move the calendar's clock by `seconds`, or back to the desktop's.
  void AdvanceDebugTime(int seconds);
  void ResetDebugTime();

  /// The calendar's time: the scene's clock, moved by "DebugTime" in developer runs.
  WallTime Now() const;

 private:
  struct LastClaim {
    int day = 0;
    std::int64_t localDay = 0;
  };
  /// The stored claim, or nothing when none is stored or it cannot be read (logged once).
  std::optional<LastClaim> StoredClaim() const;
  void Refresh();

  std::vector<std::pair<int, ClaimListener>> listeners_;
  int nextSubscription_ = 1;
  mutable bool reportedCorruptClaim_ = false;
};

/// Registers DailyCalendar for content.
void RegisterDailyCalendarComponents(ComponentRegistry& registry);

}  // namespace rw
