/*
 * Works out which daily reward may be claimed, records claims in the preference store and fills
 * the calendar screen. The last claim is not kept in memory: StoredClaim reads it from the store,
 * ClaimableDay compares its local day with Now(), and Refresh turns the answer into tiles, labels,
 * button and status text. Refresh runs only from SetUp, Claim and the two debug clock methods, so
 * the screen shows the state as of the last of those calls, while Claim works out the day afresh.
 */
#include "platform/daily_calendar.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/rendering/render_assets.h"
#include "platform/scene.h"
#include "platform/schema/content_findings.h"
#include "platform/ui.h"

namespace rw {
namespace {

// An amount of 5 with unit "Gems" gives "5 Gems"; an amount of zero or less leaves just the unit.
std::string RewardLine(const DailyReward& reward) {
  return reward.reward > 0 ? std::to_string(reward.reward) + " " + reward.unit : reward.unit;
}

}  // namespace

WallTime DailyCalendar::Now() const {
  WallTime now = WallClock::Of(scene()).Now();
  // A "DebugTime" left in the store has no effect outside developer mode. Only the instant moves,
  // by 86400 for one day ahead; the UTC offset stays that of the real clock.
  if (developerMode) {
    if (const PreferenceStore* store = PreferenceStore::Of(scene())) {
      now.unixSeconds += store->GetInt(kDebugTimeKey);
    }
  }
  return now;
}

std::optional<DailyCalendar::LastClaim> DailyCalendar::StoredClaim() const {
  const PreferenceStore* store = PreferenceStore::Of(scene());
  // The time key alone decides whether a claim exists; a "LastReward" without it counts as no
  // claim.
  if (!store || !store->HasKey(kLastRewardTimeKey)) return std::nullopt;
  const std::string text = store->GetString(kLastRewardTimeKey);
  const std::optional<WallTime> claimed = ParseRoundTripTime(text);
  if (!claimed) {
    // One refresh reads the claim more than once, so this flag, mutable because the method is
    // const, keeps a bad text from filling the log.
    if (!reportedCorruptClaim_) {
      log::Error("stored \"" + std::string(kLastRewardTimeKey) + "\" = \"" + text +
                 "\" is no date and time; the daily calendar counts no claim yet");
      reportedCorruptClaim_ = true;
    }
    return std::nullopt;
  }
  // The parsed time keeps the offset it was written with, so the claim counts for the calendar day
  // it was made on, even if the time zone has changed since. The day number is passed on
  // unchecked; ClaimableDay deals with values out of range.
  return LastClaim{store->GetInt(kLastRewardKey), claimed->LocalDay()};
}

// Example with 7 rewards and day 3 claimed on local day 100: on day 99 or 100 the result is 0, on
// day 101 it is 4, and on day 102 it is 1. With day 7 claimed, day 101 gives 1.
int DailyCalendar::ClaimableDay() const {
  const int days = static_cast<int>(rewards.size());
  if (days == 0) return 0;
  const std::optional<LastClaim> last = StoredClaim();
  if (!last) return 1;
  const std::int64_t today = Now().LocalDay();
  // The same day or an earlier one: the clock went back, and that day is spent already.
  if (today <= last->localDay) return 0;
  if (today > last->localDay + 1) return 1;
  // Today is exactly the day after the claim here. A stored day below 1, or at or past the end of
  // the week (the week may have become shorter), restarts at 1, so the result always has a reward.
  return last->day >= 1 && last->day < days ? last->day + 1 : 1;
}

const DailyReward* DailyCalendar::RewardOf(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<std::size_t>(day - 1)];
}

bool DailyCalendar::SetUp() {
  if (SceneObject* controls = developerControls.get()) controls->SetActive(developerMode);
  if (SceneObject* days = mainPanel.get()) days->SetActive(true);
  Refresh();
  const bool show = keepOpen || ClaimableDay() > 0;
  // Set both ways, so a SetUp with nothing to claim also hides a screen left open earlier.
  if (Canvas* screen = canvas.get()) screen->enabled = show;
  return show;
}

void DailyCalendar::Claim() {
  const int day = ClaimableDay();
  if (day == 0) return;
  // Taken before the listeners run, so a slow listener cannot push the stored claim into the next
  // day.
  const WallTime now = Now();
  // A listener may subscribe or unsubscribe during the event, which would break a loop over
  // `listeners_` itself. With the copy, one removed meanwhile is still called for this claim, and
  // one added first hears the next.
  const std::vector<std::pair<int, ClaimListener>> current = listeners_;
  // The claim is not stored yet, so a listener that asks ClaimableDay still gets this day.
  for (const auto& [id, listener] : current) listener(day);
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    // Together, so a crash cannot pair the new day with the old time.
    store->WriteTogether([&] {
      store->SetInt(kLastRewardKey, day);
      store->SetString(kLastRewardTimeKey, FormatRoundTripTime(now));
    });
  }
  Refresh();
}

void DailyCalendar::Close() {
  if (Canvas* screen = canvas.get()) screen->enabled = false;
}

int DailyCalendar::SubscribeToClaims(ClaimListener listener) {
  // Ids count up and are not reused, so an old id cannot remove a later subscription.
  const int id = nextSubscription_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void DailyCalendar::UnsubscribeFromClaims(int subscription) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first == subscription; });
}

void DailyCalendar::AdvanceDebugTime(int seconds) {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (!developerMode || !store) return;
  // Added in 64 bits so the sum cannot overflow before the clamp: 315350000 stored plus 86400 is
  // cut to 315360000.
  const std::int64_t moved = std::int64_t{store->GetInt(kDebugTimeKey)} + seconds;
  store->SetInt(kDebugTimeKey, static_cast<int>(std::clamp<std::int64_t>(moved, -kMaxDebugSeconds,
                                                                         kMaxDebugSeconds)));
  Refresh();
}

void DailyCalendar::ResetDebugTime() {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (!developerMode || !store) return;
  // The stored claim stays. If it was made with the clock moved ahead, it now lies in the future,
  // and ClaimableDay gives 0 until the real date has passed it.
  store->SetInt(kDebugTimeKey, 0);
  Refresh();
}

void DailyCalendar::Refresh() {
  const int claimable = ClaimableDay();
  const std::optional<LastClaim> last = StoredClaim();
  // Days before the claimable one belong to this run of days; with nothing claimable the
  // run ends at the day last claimed.
  const int claimedThrough = claimable > 0 ? claimable - 1 : (last ? last->day : 0);
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const int day = static_cast<int>(i) + 1;
    if (i < dayLabels.size()) {
      if (Text* label = dayLabels[i].get()) {
        label->text = "DAY " + std::to_string(day) + "\n" + RewardLine(rewards[i]);
      }
    }
    if (i < dayTiles.size()) {
      if (Image* tile = dayTiles[i].get()) {
        // With day 4 claimable, days 1 to 3 show as claimed and day 5 onwards as later. Once day 4
        // is claimed, `claimable` is 0, which matches no day, and days 1 to 4 show as claimed.
        tile->color = day == claimable        ? claimableColor
                      : day <= claimedThrough ? claimedColor
                                              : laterColor;
      }
    }
  }
  if (Button* button = claimButton.get()) button->interactable = claimable > 0;
  if (Text* status = statusText.get()) {
    status->text = claimable > 0 ? "DAY " + std::to_string(claimable) + " IS READY"
                                 : "COME BACK TOMORROW FOR THE NEXT REWARD";
  }
  if (Text* clock = developerClockText.get()) {
    clock->text = "CALENDAR CLOCK\n" + FormatRoundTripTime(Now());
  }
}

void DailyCalendar::CheckContent(const DailyCalendar& calendar, ContentFindings& findings) {
  const std::size_t days = calendar.rewards.size();
  if (days == 0) findings.Report(calendar, "rewards", "holds no day; nothing could be claimed");
  for (std::size_t i = 0; i < days; ++i) {
    if (calendar.rewards[i].reward < 0) {
      findings.Report(calendar, "rewards",
                      "day " + std::to_string(i + 1) + " gives a negative amount, " +
                          std::to_string(calendar.rewards[i].reward));
    }
  }
  // An empty list passes, because Refresh skips days that have no tile or label.
  const auto matchDays = [&](std::string_view field, std::size_t count) {
    if (count != 0 && count != days) {
      findings.Report(
          calendar, field,
          "holds " + std::to_string(count) + " entries for " + std::to_string(days) + " days");
    }
  };
  matchDays("dayTiles", calendar.dayTiles.size());
  matchDays("dayLabels", calendar.dayLabels.size());
}

void DailyReward::Describe(Schema<DailyReward>& s) {
  s.Field("unit", &DailyReward::unit);
  s.Field("reward", &DailyReward::reward);
  s.Field("sprite", &DailyReward::sprite);
  s.Field("color", &DailyReward::color);
}

// `developerMode` is not registered here: the game's code sets it, not the content.
void DailyCalendar::Describe(Schema<DailyCalendar>& s) {
  s.Field("rewards", &DailyCalendar::rewards);
  s.Field("keepOpen", &DailyCalendar::keepOpen);
  s.Field("canvas", &DailyCalendar::canvas);
  s.Field("mainPanel", &DailyCalendar::mainPanel);
  s.Field("dayTiles", &DailyCalendar::dayTiles);
  s.Field("dayLabels", &DailyCalendar::dayLabels);
  s.Field("claimButton", &DailyCalendar::claimButton);
  s.Field("statusText", &DailyCalendar::statusText);
  s.Field("developerControls", &DailyCalendar::developerControls);
  s.Field("developerClockText", &DailyCalendar::developerClockText);
  s.Field("claimedColor", &DailyCalendar::claimedColor);
  s.Field("claimableColor", &DailyCalendar::claimableColor);
  s.Field("laterColor", &DailyCalendar::laterColor);
  s.Method("Claim", &DailyCalendar::Claim);
  s.Method("Close", &DailyCalendar::Close);
  s.Method("AdvanceDebugTime", &DailyCalendar::AdvanceDebugTime);
  s.Method("ResetDebugTime", &DailyCalendar::ResetDebugTime);
}

void RegisterDailyCalendarComponents(ComponentRegistry& registry) {
  registry.Add<DailyCalendar>("DailyCalendar");
}

}  // namespace rw
