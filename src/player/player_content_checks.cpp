/*
 * Reports a Player that holds too few hurt sounds, leaving the player unchanged.
 */
#include <string>

#include "platform/schema.h"
#include "player/player.h"

namespace rw {
namespace {

// The message in CheckContent spells out 4 itself, so change both together.
constexpr std::size_t kHurtSounds = 4;

}  // namespace

void Player::CheckContent(const Player& player, ContentFindings& findings) {
  if (player.maleHurt.size() < kHurtSounds) {
    findings.Report(player, "maleHurt",
                    "holds " + std::to_string(player.maleHurt.size()) + " clips; it needs 4");
  }
}

}  // namespace rw
