#pragma once

// What the mixer asks of a sound output. Voices are placed relative to the listener, and
// the distance gain is already worked in, so every backend sounds the same.

#include <cstdint>
#include <memory>

#include "platform/audio.h"

namespace rw::audio_detail {

/// 0 means "no voice".
using VoiceId = std::uint32_t;

struct VoiceMix {
  /// 0 to 1, after volume, distance and master volume.
  float gain = 1.0f;
  /// > 0.
  float pitch = 1.0f;
  bool loop = false;
  /// Listener space (+X right, +Y up, +Z ahead); the zero vector is straight ahead,
  /// unpanned.
  Vector3 direction{0, 0, 0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` at `offset` seconds; 0 when no voice is free.
  virtual VoiceId Start(const AudioClipPtr& clip, float offset, const VoiceMix& mix) = 0;
  virtual void Update(VoiceId voice, const VoiceMix& mix) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual std::size_t voiceCount() const = 0;
  virtual bool isDevice() const = 0;
};

/// What `source` sounds like from a listener at `listenerPosition` turned by
/// `listenerRotation`: its volume times `volumeScale` and `masterVolume`, faded with
/// distance as far as the source is positional, and its direction from the listener.
VoiceMix MixFor(const AudioSource& source, float volumeScale, Vector3 listenerPosition,
                Quaternion listenerRotation, float masterVolume);

/// Keeps the voices' bookkeeping and makes no sound.
std::unique_ptr<AudioBackend> MakeSilentBackend();
/// The default sound card through OpenAL, or null (with a log line) when it cannot open.
std::unique_ptr<AudioBackend> OpenDeviceBackend();

}  // namespace rw::audio_detail
