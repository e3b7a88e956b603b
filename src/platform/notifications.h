#pragma once

// Local notifications: one notification shown after a delay, with a title, a text and icon
// settings. On a desktop the notification must reach the player when the game is closed:
// the user's service manager gets a timer that runs the desktop's notification tool, given
// as an argument vector (never a shell, never text of the player's). Where that cannot be
// done the notification waits in the data directory and is shown at the next start once
// its time has come. Tests record what was scheduled.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/scene_system.h"

namespace rw {

class Scene;
class WallClock;

struct Notification {
  std::string title;
  std::string text;
  double delaySeconds = 0;  ///< from the moment it is scheduled, >= 0
  /// Phones tint the small icon; desktops have no small icon and ignore both.
  Vector4 smallIconColor{1, 1, 1, 1};
  std::string smallIconKind;
  /// The large icon is the game's own; otherwise the notification has none.
  bool largeIconIsApplicationIcon = true;

  friend bool operator==(const Notification&, const Notification&) = default;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  /// Schedules one more notification. False, with one error line, when it cannot be.
  virtual bool Schedule(const Notification& notification) = 0;
  /// Cancels every notification of the game not shown yet.
  virtual void CancelAll() = 0;

  /// The service lent to the scene, or null when notifications are absent.
  static NotificationService* Of(const Scene& scene);
};

/// Lends a service to a scene: `scene.AddSystem<SceneNotifications>(service)`; it must
/// outlive the scene.
class SceneNotifications final : public SceneSystem {
 public:
  explicit SceneNotifications(NotificationService& service) : service_(service) {}
  NotificationService& service() const { return service_; }

 private:
  NotificationService& service_;
};

/// Test double: keeps what was scheduled and counts cancellations.
class RecordingNotifications final : public NotificationService {
 public:
  bool Schedule(const Notification& notification) override;
  void CancelAll() override;

  /// Every notification scheduled, cancelled ones included, in order.
  const std::vector<Notification>& scheduled() const { return scheduled_; }
  /// Scheduled and not cancelled since.
  const std::vector<Notification>& pending() const { return pending_; }
  int cancellations() const { return cancellations_; }
  /// Makes every later Schedule fail as a desktop without a way to remind would.
  void SetFailing(bool failing) { failing_ = failing; }

 private:
  std::vector<Notification> scheduled_;
  std::vector<Notification> pending_;
  int cancellations_ = 0;
  bool failing_ = false;
};

/// Runs desktop programs by argument vector.
class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  /// Whether `program` is an executable on the PATH.
  virtual bool Has(std::string_view program) const = 0;
  /// Runs `argv` (argv[0] looked up on the PATH) with its output discarded and waits for
  /// it: the exit status, or -1 when it could not be started or was killed.
  virtual int Run(const std::vector<std::string>& argv) = 0;
};

/// posix_spawnp and waitpid; no shell.
class SpawnProgramRunner final : public ProgramRunner {
 public:
  bool Has(std::string_view program) const override;
  int Run(const std::vector<std::string>& argv) override;
};

/// The argument vector that has the user's service manager show `notification` once its
/// delay has passed, as transient timer unit `unitName`.
std::vector<std::string> ReminderTimerCommand(const Notification& notification,
                                              std::string_view unitName, std::string_view icon);
/// The argument vector that stops every pending timer of the game.
std::vector<std::string> CancelRemindersCommand();

class DesktopNotifications final : public NotificationService {
 public:
  static constexpr std::string_view kPendingFileName = "pending_reminders.json";
  static constexpr std::string_view kUnitPrefix = "rotwalker-reminder-";
  /// A standard desktop icon name: the game installs no icon of its own.
  static constexpr std::string_view kDefaultIcon = "applications-games";

  /// Shows a notification now; true when the desktop took it.
  using Shower = std::function<bool(const Notification&)>;

  /// Keeps reminders for the next start in `dataDirectory`. `clock` and `runner` must
  /// outlive the service; `show` defaults to the desktop's notification daemon.
  DesktopNotifications(std::filesystem::path dataDirectory, const WallClock& clock,
                       ProgramRunner& runner, Shower show = {});

  bool Schedule(const Notification& notification) override;
  void CancelAll() override;
  /// Shows the reminders kept for the next start whose time has come and forgets them.
  void DeliverDue();

  std::filesystem::path pendingFile() const { return dataDirectory_ / kPendingFileName; }

 private:
  struct Pending {
    std::int64_t dueUnixSeconds = 0;
    std::string title;
    std::string text;
  };
  bool ScheduleTimer(const Notification& notification);
  bool KeepForNextStart(const Notification& notification);
  std::vector<Pending> ReadPending() const;
  bool WritePending(const std::vector<Pending>& pending) const;

  std::filesystem::path dataDirectory_;
  const WallClock& clock_;
  ProgramRunner& runner_;
  Shower show_;
  int scheduledThisRun_ = 0;
};

}  // namespace rw
