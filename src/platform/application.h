#pragma once

// The application service: the identifier the game is published under, and opening an
// address (a web page or store link) in the desktop's handler for it.

#include <sys/types.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/scene_system.h"

namespace rw {

class Scene;

class Application {
 public:
  virtual ~Application();
  virtual std::string Identifier() const = 0;
  virtual void OpenAddress(const std::string& address) = 0;

  /// The application lent to the scene, or null when none was (tools, most tests).
  static Application* Of(const Scene& scene);
};

/// Lends the run's application to a scene: `scene.AddSystem<SceneApplication>(app)`. The
/// application must outlive the scene, or be replaced with `Lend` first.
class SceneApplication final : public SceneSystem {
 public:
  explicit SceneApplication(Application& application) : application_(&application) {}
  Application& application() const { return *application_; }
  void Lend(Application& application) { application_ = &application; }

 private:
  Application* application_;
};

/// Opens addresses with xdg-open, started with an argument vector (never a shell) and left
/// running; finished openers are collected on later calls so none linger as zombies, and an
/// opener that failed (no handler for the address) is reported then as one error line.
class DesktopApplication final : public Application {
 public:
  explicit DesktopApplication(std::string identifier = "com.rotwalker.game");
  ~DesktopApplication() override;
  DesktopApplication(const DesktopApplication&) = delete;
  DesktopApplication& operator=(const DesktopApplication&) = delete;

  std::string Identifier() const override { return identifier_; }
  /// Logs an error instead when xdg-open cannot be started, or when the address starts
  /// with '-' and would read as an option.
  void OpenAddress(const std::string& address) override;
  /// Blocks until every opener started so far has exited (tests, orderly shutdown).
  void WaitForOpeners();

 private:
  void CollectFinishedOpeners();

  struct Opener {
    pid_t child;
    std::string address;
  };

  std::string identifier_;
  std::vector<Opener> runningOpeners_;
};

/// Test double: remembers every address instead of opening it.
class RecordingApplication final : public Application {
 public:
  explicit RecordingApplication(std::string identifier = "com.rotwalker.game");

  std::string Identifier() const override { return identifier_; }
  void OpenAddress(const std::string& address) override { opened_.push_back(address); }

  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::string identifier_;
  std::vector<std::string> opened_;
};

}  // namespace rw
