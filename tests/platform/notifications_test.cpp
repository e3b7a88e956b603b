/*
 * These tests check how a reminder reaches the player: through a timer handed to the user's
 * service manager, or else through a file of pending reminders that is read again at a later
 * start. A scripted runner stands in for the desktop's programs and a manual clock for time, so no
 * timer is started and no day has to pass. Scheduling tries the timer and falls back to the file;
 * delivering shows what is due and removes it from the file. The last test runs real programs to
 * check how arguments are passed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/wall_clock.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

Notification Reminder() {
  Notification reminder;
  reminder.title = "ROTWALKER";
  reminder.text = "THE HORDE HAS ARRIVED! COLLECT YOUR DAILY REWARD!";
  reminder.delaySeconds = 86400;
  reminder.smallIconColor = {0, 0.6f, 1, 1};
  reminder.smallIconKind = "Event";
  return reminder;
}

/// Answers for the desktop's programs without running any.
class ScriptedPrograms final : public ProgramRunner {
 public:
  // Tests remove names from this set to imitate a desktop that lacks a program.
  std::set<std::string> installed{"systemd-run", "notify-send", "systemctl"};
  int exitStatus = 0;
  // Each argument vector is kept in call order, so tests can compare whole commands.
  std::vector<std::vector<std::string>> runs;

  bool Has(std::string_view program) const override {
    return installed.count(std::string(program)) > 0;
  }
  int Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return exitStatus;
  }
};

struct DesktopFixture {
  testing::TempDirectory data;
  ManualWallClock clock{WallTime{1798189200, 3600}};
  ScriptedPrograms programs;
  std::vector<Notification> shown;
  // This must stay the last member: it is built from the ones above, and its callback appends to
  // the list of shown notifications.
  DesktopNotifications desktop{data.path(), clock, programs, [this](const Notification& n) {
                                 shown.push_back(n);
                                 return true;
                               }};
};

// The double dash ends the options, so a title or text that starts with a dash is not read as one.
// Title and text are single arguments, spaces included.
TEST(DesktopNotifications, TheTimerIsOneArgumentVectorForTheUsersServiceManager) {
  EXPECT_EQ(
      ReminderTimerCommand(Reminder(), "rotwalker-reminder-1798189200-1", "applications-games"),
      (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect",
                                "--unit=rotwalker-reminder-1798189200-1", "--on-active=86400s",
                                "--timer-property=AccuracySec=1s", "notify-send",
                                "--app-name=Rotwalker", "--icon=applications-games", "--",
                                "ROTWALKER", "THE HORDE HAS ARRIVED! COLLECT YOUR DAILY REWARD!"}));
  EXPECT_EQ(CancelRemindersCommand(), (std::vector<std::string>{"systemctl", "--user", "stop",
                                                                "rotwalker-reminder-*.timer"}));
}

TEST(DesktopNotifications, SchedulesATimerWhenTheDesktopHasOne) {
  DesktopFixture fixture;
  EXPECT_TRUE(fixture.desktop.Schedule(Reminder()));
  ASSERT_EQ(fixture.programs.runs.size(), 1u);
  // The unit name is made of the clock's time and a running number, here 1.
  EXPECT_EQ(fixture.programs.runs[0],
            ReminderTimerCommand(Reminder(), "rotwalker-reminder-1798189200-1",
                                 DesktopNotifications::kDefaultIcon));
  // The timer now carries the reminder; keeping it in the file too would show it twice.
  EXPECT_FALSE(fs::exists(fixture.desktop.pendingFile()));
}

struct NoTimer {
  const char* name;
  const char* missingProgram;  ///< null: installed, but the service manager refuses
};

class DesktopWithoutTimer : public ::testing::TestWithParam<NoTimer> {};

TEST_P(DesktopWithoutTimer, KeepsTheReminderForTheFirstStartAfterItIsDue) {
  DesktopFixture fixture;
  if (GetParam().missingProgram) {
    fixture.programs.installed.erase(GetParam().missingProgram);
  } else {
    // Every program is installed, but the run fails, which must lead to the same fallback.
    fixture.programs.exitStatus = 1;
  }
  EXPECT_TRUE(fixture.desktop.Schedule(Reminder()));
  EXPECT_TRUE(fs::exists(fixture.desktop.pendingFile()));

  // One second short of the full day, so nothing may be shown yet; the next second makes it due
  // exactly.
  fixture.clock.Advance(86400 - 1);
  fixture.desktop.DeliverDue();
  EXPECT_TRUE(fixture.shown.empty()) << "a second early";

  fixture.clock.Advance(1);
  fixture.desktop.DeliverDue();
  ASSERT_EQ(fixture.shown.size(), 1u);
  EXPECT_EQ(fixture.shown[0].title, "ROTWALKER");
  EXPECT_EQ(fixture.shown[0].text, "THE HORDE HAS ARRIVED! COLLECT YOUR DAILY REWARD!");
  // A second delivery at the same time must find nothing left.
  fixture.desktop.DeliverDue();
  EXPECT_EQ(fixture.shown.size(), 1u) << "shown once";
  EXPECT_FALSE(fs::exists(fixture.desktop.pendingFile()));
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopWithoutTimer,
                         ::testing::Values(NoTimer{"NoServiceManager", "systemd-run"},
                                           NoTimer{"NoNotificationTool", "notify-send"},
                                           NoTimer{"NoUserSession", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopNotifications, CancellingStopsTheTimersAndForgetsTheKeptReminders) {
  DesktopFixture fixture;
  // The failing run sends the reminder to the file, so cancelling has both timers to stop and a
  // kept list to clear.
  fixture.programs.exitStatus = 1;
  fixture.desktop.Schedule(Reminder());
  fixture.desktop.CancelAll();
  EXPECT_EQ(fixture.programs.runs.back(), CancelRemindersCommand());
  EXPECT_FALSE(fs::exists(fixture.desktop.pendingFile()));
  // Two days on, the reminder would be long overdue had it been kept.
  fixture.clock.Advance(2 * 86400);
  fixture.desktop.DeliverDue();
  EXPECT_TRUE(fixture.shown.empty());
}

TEST(DesktopNotifications, ADamagedKeptListIsNamedAndReplaced) {
  DesktopFixture fixture;
  fixture.programs.installed.clear();
  // The JSON breaks off in the middle of a value, as after an interrupted write.
  std::ofstream(fixture.desktop.pendingFile()) << "{\"reminders\": [{\"due\": ";
  log::LogCapture log;
  fixture.desktop.DeliverDue();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("pending_reminders.json is damaged"), std::string::npos)
      << log.lines()[0].text;

  // The damaged file must not block new reminders: this one is kept, and a day later it is the
  // only one shown.
  EXPECT_TRUE(fixture.desktop.Schedule(Reminder()));
  fixture.clock.Advance(86400);
  fixture.desktop.DeliverDue();
  EXPECT_EQ(fixture.shown.size(), 1u);
}

TEST(DesktopNotifications, NoWayToRemindIsOneLogLine) {
  testing::TempDirectory data;
  const fs::path notADirectory = data.path() / "file";
  // A regular file takes the place of the data directory, so no list can be written beneath it,
  // and with no programs installed the timer route is closed as well.
  std::ofstream(notADirectory) << "x";
  ManualWallClock clock;
  ScriptedPrograms programs;
  programs.installed.clear();
  DesktopNotifications desktop(notADirectory, clock, programs,
                               [](const Notification&) { return true; });
  log::LogCapture log;
  EXPECT_FALSE(desktop.Schedule(Reminder()));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SpawnProgramRunner, RunsByArgumentVectorWithoutAShell) {
  SpawnProgramRunner runner;
  ASSERT_TRUE(runner.Has("sh"));
  EXPECT_FALSE(runner.Has("no-such-program-anywhere"));
  EXPECT_FALSE(runner.Has("/bin/sh")) << "only names looked up on the PATH";
  // Through a shell the semicolon would end the command and `exit 3` would run.
  EXPECT_EQ(runner.Run({"test", "a; exit 3", "=", "a; exit 3"}), 0);
  // A program's own exit status is passed on, while -1 means it could not be started at all.
  EXPECT_EQ(runner.Run({"false"}), 1);
  EXPECT_EQ(runner.Run({"no-such-program-anywhere"}), -1);
}

}  // namespace
}  // namespace rw
