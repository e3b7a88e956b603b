#include "web/app/device_quality.h"

#include "state/stored_progress.h"

namespace rw {

namespace {
// A phone held sideways is at most this tall in CSS pixels; tablets and desktops are taller.
constexpr double kPhoneShortSide = 600;
constexpr int kPhoneQuality = 1;
}  // namespace

int DeviceGraphicsQuality(double shortSideCss) {
  return shortSideCss < kPhoneShortSide ? kPhoneQuality : first_run::kGraphicsQuality;
}

}  // namespace rw
