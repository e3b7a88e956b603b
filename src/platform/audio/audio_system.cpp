/*
 * Keeps backend voices in step with the sources. Play only registers a source through Track; the
 * next Render starts, updates or stops its voice. One-shots get a voice at once in StartOneShot,
 * and Render follows them until they end. Playing state belongs to the sources, so this code reads
 * it and carries the changes to the backend.
 */
#include <algorithm>

#include "platform/audio.h"
#include "platform/audio/audio_backend.h"

namespace rw {

using audio_detail::AudioBackend;
using audio_detail::VoiceId;
using audio_detail::VoiceMix;

struct Audio::State {
  struct Tracked {
    Ref<AudioSource> source;
    VoiceId voice = 0;
    // The source's playSerial_ when the voice was started; a different value now means Play was
    // called again.
    std::uint32_t playSerial = 0;
  };
  struct OneShotVoice {
    Ref<AudioSource> source;
    VoiceId voice;
    float volumeScale;
    double endTime;
    // The source's stopSerial_ at the start; once it differs, Stop has been called and the voice
    // must end.
    std::uint32_t stopSerial;
  };

  std::unique_ptr<AudioBackend> backend;
  Ref<AudioListener> listener;
  std::vector<Tracked> tracked;
  std::vector<OneShotVoice> oneShots;
};

VoiceMix audio_detail::MixFor(const AudioSource& source, float volumeScale,
                              Vector3 listenerPosition, Quaternion listenerRotation,
                              float masterVolume) {
  // The inverse rotation turns the world offset into listener space, which is what the backends
  // expect.
  const Vector3 offset =
      glm::inverse(listenerRotation) * (source.transform().position() - listenerPosition);
  const float distance = glm::length(offset);
  const float blend = Clamp01(source.spatialBlend);
  VoiceMix mix;
  // Volume 0.8, master 0.5, blend 0.5, distance 4 and minDistance 1 give 0.4 * Lerp(1, 0.25, 0.5)
  // = 0.25.
  mix.gain = Clamp01(source.volume * volumeScale) * Clamp01(masterVolume) *
             Lerp(1.0f, DistanceGain(distance, source.minDistance, source.maxDistance), blend);
  mix.pitch = std::max(source.pitch, 0.01f);
  mix.loop = source.loop;
  // A source practically on top of the listener has no usable direction, and dividing by its
  // distance could give NaN, so the zero vector stays.
  if (distance > 1e-4f) mix.direction = glm::mix(kForward, offset / distance, blend);
  return mix;
}

float DistanceGain(float distance, float minDistance, float maxDistance) {
  // Both limits are put in order first, because std::clamp needs low <= high and the division
  // needs a positive minimum. With limits 2 and 10, distance 1 gives 1, 4 gives 0.5 and 50 gives
  // 0.2.
  minDistance = std::max(minDistance, 1e-3f);
  maxDistance = std::max(maxDistance, minDistance);
  return minDistance / std::clamp(distance, minDistance, maxDistance);
}

Audio* Audio::Of(const Scene& scene) {
  return scene.FindSystem<Audio>();
}

Audio::Audio(AudioOutput output) : state_(std::make_unique<State>()) {
  if (output == AudioOutput::kDevice) state_->backend = audio_detail::OpenDeviceBackend();
  // Also taken when the device failed to open, so the backend is never null afterwards.
  if (!state_->backend) state_->backend = audio_detail::MakeSilentBackend();
}

Audio::~Audio() {
  for (const auto& tracked : state_->tracked) {
    if (tracked.voice) state_->backend->Stop(tracked.voice);
  }
  for (const auto& shot : state_->oneShots) state_->backend->Stop(shot.voice);
}

bool Audio::hasDevice() const {
  return state_->backend->isDevice();
}

std::size_t Audio::voiceCount() const {
  return state_->backend->voiceCount();
}

void Audio::Track(AudioSource& source) {
  // The flag keeps a source from being listed twice. The new entry has no voice yet, which makes
  // the next Render start one.
  if (source.tracked_) return;
  source.tracked_ = true;
  state_->tracked.push_back({Ref<AudioSource>(source), 0, 0});
}

void Audio::SetListener(AudioListener& listener) {
  state_->listener = Ref<AudioListener>(listener);
}

namespace {

struct ListenerPose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
};

ListenerPose PoseOf(const AudioListener* listener) {
  // Without an active listener the scene is heard from the origin, unrotated.
  if (!listener || !listener->isActiveAndEnabled()) return {};
  return {listener->transform().position(), listener->transform().rotation()};
}

VoiceMix MixFor(const AudioSource& source, float volumeScale, const ListenerPose& listener,
                float masterVolume) {
  return audio_detail::MixFor(source, volumeScale, listener.position, listener.rotation,
                              masterVolume);
}
}  // namespace

void Audio::StartOneShot(AudioSource& source, const AudioSource::OneShot& shot) {
  const VoiceMix mix =
      MixFor(source, shot.volumeScale, PoseOf(state_->listener.get()), masterVolume);
  VoiceId voice = state_->backend->Start(shot.clip, 0.0f, mix);
  // With no voice free the shot goes unheard, though the source still counts it as playing until
  // its end time.
  if (!voice) return;
  state_->oneShots.push_back(
      {Ref<AudioSource>(source), voice, shot.volumeScale, shot.endTime, source.stopSerial_});
}

void Audio::Render() {
  AudioBackend& backend = *state_->backend;
  const ListenerPose listener = PoseOf(state_->listener.get());
  std::erase_if(state_->tracked, [&](State::Tracked& tracked) {
    AudioSource* source = tracked.source.get();
    if (!source) {
      if (tracked.voice) backend.Stop(tracked.voice);
      return true;
    }
    // Must come before playing_ and position_ are read, as they are only current after it.
    source->Advance();
    if (!source->playing_) {
      if (tracked.voice) backend.Stop(tracked.voice);
      tracked.voice = 0;
      // The silent source stays listed: its tracked_ flag remains set, so Track would not add it
      // again on the next Play.
      return false;
    }
    const VoiceMix mix = MixFor(*source, 1.0f, listener, masterVolume);
    if (tracked.voice && tracked.playSerial == source->playSerial_) {
      backend.Update(tracked.voice, mix);
    } else {
      if (tracked.voice) backend.Stop(tracked.voice);
      // Starts at the source's position rather than 0, so a voice refused earlier for lack of room
      // joins at the right point when a later Render tries again.
      tracked.voice = backend.Start(source->clip, source->position_, mix);
      tracked.playSerial = source->playSerial_;
    }
    return false;
  });

  std::erase_if(state_->oneShots, [&](const State::OneShotVoice& shot) {
    AudioSource* source = shot.source.get();
    // The end time is checked here as well, because the source drops its own finished shots
    // without telling the mixer.
    if (!source || source->stopSerial_ != shot.stopSerial ||
        source->scene().time().time >= shot.endTime) {
      backend.Stop(shot.voice);
      return true;
    }
    backend.Update(shot.voice, MixFor(*source, shot.volumeScale, listener, masterVolume));
    return false;
  });
}

}  // namespace rw
