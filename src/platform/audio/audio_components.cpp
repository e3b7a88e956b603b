/*
 * Makes the audio components available to content by name. A source publishes its authored fields
 * plus Play and Stop, while its playback position and serials stay private. The listener has
 * nothing to author but is still registered.
 */
#include "platform/audio.h"

namespace rw {

void AudioSource::Describe(Schema<AudioSource>& s) {
  s.Field("clip", &AudioSource::clip);
  s.Field("volume", &AudioSource::volume);
  s.Field("pitch", &AudioSource::pitch);
  s.Field("loop", &AudioSource::loop);
  s.Field("spatialBlend", &AudioSource::spatialBlend);
  s.Field("minDistance", &AudioSource::minDistance);
  s.Field("maxDistance", &AudioSource::maxDistance);
  s.Field("playOnAwake", &AudioSource::playOnAwake);
  s.Method("Play", &AudioSource::Play);
  s.Method("Stop", &AudioSource::Stop);
}

void AudioListener::Describe(Schema<AudioListener>&) {}

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource");
  registry.Add<AudioListener>("AudioListener");
}

}  // namespace rw
