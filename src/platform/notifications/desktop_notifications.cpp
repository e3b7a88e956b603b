/*
 * Gets a delayed reminder to the player even after the game has exited. Schedule first asks
 * systemd for a user timer that runs notify-send; if that fails, it adds the reminder and its due
 * time to a JSON file in the data directory. DeliverDue shows the entries of that file that are
 * due and writes back the rest, and CancelAll stops the timers and deletes the file. A reminder
 * takes only one of the two routes, so it is not shown twice.
 */
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#ifdef ROTWALKER_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/wall_clock.h"

namespace rw {
namespace {

constexpr std::string_view kNotifier = "notify-send";
constexpr std::string_view kServiceManagerRunner = "systemd-run";
constexpr std::string_view kApplicationName = "Rotwalker";

// Rounds up so that a reminder never comes early: 2.1 gives 3. Zero, negative, NaN and infinite
// delays all give 1.
std::int64_t WholeSeconds(double delaySeconds) {
  if (!std::isfinite(delaySeconds) || delaySeconds < 1) return 1;
  return static_cast<std::int64_t>(std::ceil(delaySeconds));
}

// An empty string means no icon, and the callers then leave the icon out.
std::string IconOf(const Notification& notification) {
  return notification.largeIconIsApplicationIcon ? std::string(DesktopNotifications::kDefaultIcon)
                                                 : std::string();
}

std::vector<std::string> NotifierArguments(const std::string& title, const std::string& text,
                                           std::string_view icon) {
  std::vector<std::string> argv{std::string(kNotifier),
                                "--app-name=" + std::string(kApplicationName)};
  if (!icon.empty()) argv.push_back("--icon=" + std::string(icon));
  // Past "--" a title or text starting with '-' cannot read as an option.
  argv.insert(argv.end(), {"--", title, text});
  return argv;
}

bool ShowOnDesktop(const Notification& notification, ProgramRunner& runner) {
#ifdef ROTWALKER_HAVE_LIBNOTIFY
  // Initialised once per process. If this or the showing fails, control falls through to the
  // command-line tool below.
  if (notify_is_initted() || notify_init(std::string(kApplicationName).c_str())) {
    const std::string icon = IconOf(notification);
    NotifyNotification* shown =
        notify_notification_new(notification.title.c_str(), notification.text.c_str(),
                                icon.empty() ? nullptr : icon.c_str());
    GError* error = nullptr;
    const bool ok = notify_notification_show(shown, &error);
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(shown));
    if (ok) return true;
  }
#endif
  if (!runner.Has(kNotifier)) return false;
  return runner.Run(
             NotifierArguments(notification.title, notification.text, IconOf(notification))) == 0;
}

}  // namespace

// The notifier's arguments must come last, since systemd-run takes everything after its own
// options as the command. A delay of 90.5 becomes --on-active=91s, and --collect unloads the unit
// even if the command failed.
std::vector<std::string> ReminderTimerCommand(const Notification& notification,
                                              std::string_view unitName, std::string_view icon) {
  std::vector<std::string> argv{
      std::string(kServiceManagerRunner),
      "--user",
      "--quiet",
      "--collect",
      "--unit=" + std::string(unitName),
      "--on-active=" + std::to_string(WholeSeconds(notification.delaySeconds)) + "s",
      // A reminder a few seconds late is fine; one a minute late (the default) looks off.
      "--timer-property=AccuracySec=1s",
  };
  const std::vector<std::string> notifier =
      NotifierArguments(notification.title, notification.text, icon);
  argv.insert(argv.end(), notifier.begin(), notifier.end());
  return argv;
}

// systemctl matches the pattern itself, so no shell has to expand the star.
std::vector<std::string> CancelRemindersCommand() {
  return {"systemctl", "--user", "stop",
          std::string(DesktopNotifications::kUnitPrefix) + "*.timer"};
}

DesktopNotifications::DesktopNotifications(std::filesystem::path dataDirectory,
                                           const WallClock& clock, ProgramRunner& runner,
                                           Shower show)
    : dataDirectory_(std::move(dataDirectory)),
      clock_(clock),
      runner_(runner),
      show_(std::move(show)) {
  if (!show_) {
    // The lambda holds this, so the service has to stay at its address while show_ is in use.
    show_ = [this](const Notification& notification) {
      return ShowOnDesktop(notification, runner_);
    };
  }
}

// The timer is tried first because it works with the game closed; the file needs another start. An
// error is logged only when both fail.
bool DesktopNotifications::Schedule(const Notification& notification) {
  if (ScheduleTimer(notification)) return true;
  if (KeepForNextStart(notification)) return true;
  log::Error("the reminder \"" + notification.title +
             "\" could not be scheduled: no timer of the desktop's service manager and no "
             "writable " +
             pendingFile().string());
  return false;
}

bool DesktopNotifications::ScheduleTimer(const Notification& notification) {
  // The notifier is checked as well, because a timer would be accepted without it and fail only
  // when it fires, with nobody told.
  if (!runner_.Has(kServiceManagerRunner) || !runner_.Has(kNotifier)) return false;
  // The time keeps names from different runs apart and the counter those within one second, as in
  // 1000-1 and 1000-2 after the prefix.
  const std::string unit = std::string(kUnitPrefix) + std::to_string(clock_.Now().unixSeconds) +
                           "-" + std::to_string(++scheduledThisRun_);
  return runner_.Run(ReminderTimerCommand(notification, unit, IconOf(notification))) == 0;
}

bool DesktopNotifications::KeepForNextStart(const Notification& notification) {
  std::vector<Pending> pending = ReadPending();
  // Stored as a moment, not a delay, so time spent with the game closed counts: 90 s scheduled at
  // 1000 is due at 1090.
  pending.push_back({clock_.Now().unixSeconds + WholeSeconds(notification.delaySeconds),
                     notification.title, notification.text});
  return WritePending(pending);
}

void DesktopNotifications::CancelAll() {
  if (runner_.Has("systemctl")) runner_.Run(CancelRemindersCommand());
  std::error_code ignored;
  // The error is ignored because having no file is the usual case.
  std::filesystem::remove(pendingFile(), ignored);
}

void DesktopNotifications::DeliverDue() {
  std::vector<Pending> pending = ReadPending();
  if (pending.empty()) return;
  // Read once, so all entries are judged against the same moment; one due exactly now is shown.
  const std::int64_t now = clock_.Now().unixSeconds;
  std::vector<Pending> later;
  for (Pending& reminder : pending) {
    if (reminder.dueUnixSeconds > now) {
      later.push_back(std::move(reminder));
      continue;
    }
    Notification shown;
    shown.title = reminder.title;
    shown.text = reminder.text;
    // A reminder that could not be shown is logged and still dropped, so it does not return at
    // each start.
    if (!show_(shown)) {
      log::Error("the reminder \"" + reminder.title +
                 "\" is due but the desktop showed no "
                 "notification");
    }
  }
  // The sizes differ only if something was due, so otherwise the file is left untouched.
  if (later.size() != pending.size()) WritePending(later);
}

// All or nothing: one entry with a missing or mistyped field drops the whole list. A file that
// does not open counts as empty.
std::vector<DesktopNotifications::Pending> DesktopNotifications::ReadPending() const {
  std::ifstream in(pendingFile());
  if (!in) return {};
  std::vector<Pending> pending;
  try {
    const nlohmann::json file = nlohmann::json::parse(in);
    for (const nlohmann::json& entry : file.at("reminders")) {
      pending.push_back({entry.at("due").get<std::int64_t>(), entry.at("title").get<std::string>(),
                         entry.at("text").get<std::string>()});
    }
  } catch (const nlohmann::json::exception& error) {
    log::Error(pendingFile().string() + " is damaged (" + error.what() +
               "); its reminders are dropped");
    return {};
  }
  return pending;
}

bool DesktopNotifications::WritePending(const std::vector<Pending>& pending) const {
  std::error_code error;
  if (pending.empty()) {
    // An empty list is stored as no file at all, which ReadPending reads back as empty.
    std::filesystem::remove(pendingFile(), error);
    return true;
  }
  // A failure here is not checked, as it shows when the file cannot be opened below.
  std::filesystem::create_directories(dataDirectory_, error);
  nlohmann::json file{{"reminders", nlohmann::json::array()}};
  for (const Pending& reminder : pending) {
    file["reminders"].push_back(
        {{"due", reminder.dueUnixSeconds}, {"title", reminder.title}, {"text", reminder.text}});
  }
  // Written beside and renamed over, so a crash leaves the old list or the new one.
  const std::filesystem::path written = pendingFile().string() + ".new";
  {
    // The inner scope closes the stream, so its contents are handed over before the rename.
    std::ofstream out(written, std::ios::trunc);
    if (!(out << file.dump(1) << "\n")) return false;
  }
  std::filesystem::rename(written, pendingFile(), error);
  return !error;
}

}  // namespace rw
