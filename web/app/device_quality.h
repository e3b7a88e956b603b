#pragma once

namespace rw {

/// The graphics quality (0 to 3) a first start picks for a screen whose shorter side is
/// `shortSideCss` CSS pixels: phones draw less than tablets and desktops.
int DeviceGraphicsQuality(double shortSideCss);

}  // namespace rw
