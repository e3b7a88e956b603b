/*
 * Finds a scene's notification service, and keeps reminders in memory rather than showing them,
 * with a switch that makes scheduling fail.
 */
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/scene.h"

namespace rw {

NotificationService* NotificationService::Of(const Scene& scene) {
  const SceneNotifications* lent = scene.FindSystem<SceneNotifications>();
  return lent ? &lent->service() : nullptr;
}

bool RecordingNotifications::Schedule(const Notification& notification) {
  if (failing_) {
    log::Error("the reminder \"" + notification.title + "\" could not be scheduled");
    return false;
  }
  scheduled_.push_back(notification);
  pending_.push_back(notification);
  return true;
}

void RecordingNotifications::CancelAll() {
  ++cancellations_;
  // scheduled_ keeps its entries, so cancelled reminders still count there.
  pending_.clear();
}

}  // namespace rw
