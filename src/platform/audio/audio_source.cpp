/*
 * Works out what a source is playing from scene time alone, without asking the sound card. Queries
 * call Advance first, which moves the position by the time passed since the last look, so no
 * per-frame update is needed. Play and Stop bump serials that the mixer compares in Render.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace rw {

float AudioSource::EffectivePitch() const {
  return std::max(pitch, 0.01f);
}

void AudioSource::Advance() const {
  const double now = scene().time().time;
  const double elapsed = now - advancedTo_;
  advancedTo_ = now;
  std::erase_if(oneShots_, [now](const OneShot& shot) { return shot.endTime <= now; });
  if (!playing_) return;
  const float length = clip ? clip->length() : 0.0f;
  if (length <= 0) {
    playing_ = false;
    return;
  }
  // With a 2 s clip at 1.5 s and pitch 2, 0.5 s of game time gives 2.5: a loop wraps to 0.5,
  // otherwise playback ends at 0.
  position_ += static_cast<float>(elapsed) * EffectivePitch();
  if (position_ < length) return;
  if (loop) {
    position_ = std::fmod(position_, length);
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void AudioSource::Play() {
  // Moves advancedTo_ to now, so time before this call is not counted into the new playback.
  Advance();
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  position_ = 0;
  ++playSerial_;
  if (Audio* audio = Audio::Of(scene())) audio->Track(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  oneShots_.clear();
  ++stopSerial_;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  Advance();
  // The end is fixed here, so later pitch changes do not move it: 1 s at pitch 2 ends after 0.5 s.
  const double endTime = scene().time().time + oneShot->length() / EffectivePitch();
  oneShots_.push_back({std::move(oneShot), volumeScale, endTime});
  if (Audio* audio = Audio::Of(scene())) audio->StartOneShot(*this, oneShots_.back());
}

bool AudioSource::isPlaying() const {
  Advance();
  return playing_ || !oneShots_.empty();
}

float AudioSource::time() const {
  Advance();
  return playing_ ? position_ : 0.0f;
}

void AudioSource::OnEnable() {
  advancedTo_ = scene().time().time;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioListener::OnEnable() {
  if (Audio* audio = Audio::Of(scene())) audio->SetListener(*this);
}

}  // namespace rw
