#include "platform/rendering/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene.h"

namespace rw {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleSystem::OnEnable() {
  // A different sequence per object, the same one in every run.
  randomState_ = 0x9e3779b9u ^ static_cast<std::uint32_t>(object().creationOrder() * 2654435761u);
  if (randomState_ == 0) randomState_ = 1;
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  playing_ = emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  playTime_ = 0;
  emissionCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Room for a whole burst at once, not doubling particle by particle.
  const std::size_t most = static_cast<std::size_t>(std::max(1, maxParticles));
  const std::size_t needed =
      std::min(most, particles_.size() + static_cast<std::size_t>(std::max(count, 0)));
  if (needed > particles_.capacity()) {
    particles_.reserve(std::min(most, std::max(needed, 2 * particles_.capacity())));
  }
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextUnit() {
  // xorshift32: cheap, and private to this system.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= std::max(1, maxParticles)) return;
  float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  float cosTheta = 1 - NextUnit() * (1 - std::cos(spread));
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  float phi = 2 * std::numbers::pi_v<float> * NextUnit();
  Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  Particle particle;
  particle.position = transform().position();
  particle.velocity = transform().rotation() * local * startSpeed;
  particle.lifetime = std::max(1e-3f, startLifetime);
  particle.size = startSize;
  particle.bornFrame = scene().time().frameCount;
  particles_.push_back(particle);
}

void ParticleSystem::FrameTick() {
  float dt = scene().time().deltaTime;
  // A particle emitted earlier in this frame is drawn once as it was born, so a short flash
  // still shows when one frame lasts longer than the flash's whole life.
  const std::int64_t frame = scene().time().frameCount;
  for (Particle& particle : particles_) {
    if (particle.bornFrame == frame) continue;
    particle.age += dt;
    particle.velocity.y -= gravity * kGravity * dt;
    particle.position += particle.velocity * dt;
    float t = std::min(1.0f, particle.age / particle.lifetime);
    particle.size = startSize + (endSize - startSize) * t;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    playTime_ += dt;
    emissionCarry_ += std::max(0.0f, emissionRate) * dt;
    int due = static_cast<int>(emissionCarry_);
    emissionCarry_ -= static_cast<float>(due);
    Emit(due);
    if (playTime_ >= duration) {
      if (loop) {
        playTime_ -= std::max(1e-3f, duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace rw
