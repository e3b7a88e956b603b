#pragma once

#include <cstdint>
#include <vector>

#include "platform/rendering/material.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

/// Camera-facing sprites thrown out of the object along its forward axis: muzzle flashes,
/// blood, impacts. Particles live in world space, so moving the emitter leaves them behind.
/// Its own random sequence, so effects never take draws the game's logic depends on.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;  ///< metres per second
    float age = 0;     ///< seconds
    float lifetime = 1;
    float size = 0.1f;
    std::int64_t bornFrame = 0;  ///< scene frame of emission; not aged in that frame
  };

  float duration = 1;          ///< seconds of emission per play, > 0
  bool loop = false;           ///< start emitting again after each duration
  bool playOnAwake = false;    ///< plays when enabled
  int burstCount = 10;         ///< particles emitted at once when play begins, >= 0
  float emissionRate = 0;      ///< particles per second while emitting, >= 0
  float startLifetime = 0.5f;  ///< seconds, > 0
  float startSpeed = 2;        ///< metres per second
  float startSize = 0.1f;      ///< metres across
  float endSize = 0.1f;        ///< metres across at the end of a particle's life
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};  ///< colour at the end of a particle's life (fades out)
  float spreadAngle = 25;      ///< degrees of the emission cone around forward, 0 to 180
  float gravity = 0;           ///< multiplies 9.81 m/s² downwards
  bool additive = true;        ///< adds light (flashes) instead of covering (smoke, blood)
  int maxParticles = 200;      ///< > 0

  static void Describe(Schema<ParticleSystem>& s);

  /// Starts a new play: emits the burst now and emission runs for `duration`.
  void Play();
  /// Stops emitting; particles already out finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);
  /// True from Play until Stop, or until a non-looping play has finished emitting and
  /// its last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void FrameTick() override;

  /// Hands the room of `from`'s particle list, emptied, to `to`: a pooled effect rebuilt as
  /// new keeps it, so its next burst allocates nothing.
  static void KeepStorage(ParticleSystem& to, ParticleSystem& from) {
    to.particles_.swap(from.particles_);
    to.particles_.clear();
  }

 private:
  float NextUnit();
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float playTime_ = 0;
  float emissionCarry_ = 0;
  std::uint32_t randomState_ = 0x9e3779b9u;
};

}  // namespace rw
