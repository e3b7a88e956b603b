// The sound card through OpenAL. Distance attenuation is done by the mixer, so OpenAL
// only pans and resamples: every source is listener-relative with no rolloff.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/log.h"

namespace rw::audio_detail {
namespace {

// Lets unique_ptr close the device on every path, including a failed context.
struct DeviceCloser {
  void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};
struct ContextDestroyer {
  void operator()(ALCcontext* context) const {
    // OpenAL does not allow the current context to be destroyed, so it is released first.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
};

/// An OpenAL buffer holding one clip as 16-bit mono.
class Buffer {
 public:
  explicit Buffer(const AudioClip& clip) {
    alGenBuffers(1, &id_);
    std::vector<ALshort> pcm(clip.samples().size());
    std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), [](float s) {
      // Clamping first keeps loud samples from overflowing 16 bits: 0.5 becomes 16384, while 1.0
      // and 2.0 both become 32767.
      return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * SHRT_MAX));
    });
    alBufferData(id_, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate());
  }
  ~Buffer() {
    if (id_) alDeleteBuffers(1, &id_);
  }
  // A copy would delete the same OpenAL buffer twice.
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ALuint id() const { return id_; }

 private:
  ALuint id_ = 0;
};

// Phones and desktop mixers both cope with this many voices; more would only be noise.
constexpr std::size_t kMaxVoices = 32;

// Plays voices on a fixed pool of OpenAL sources created up front. A voice id combines a slot
// number with that slot's generation, so an id kept after its slot was reused no longer matches.
// Clips are converted once and their buffers kept for the backend's lifetime.
class OpenAlBackend final : public AudioBackend {
 public:
  // The context must already be current, since the al calls below act on the current one.
  OpenAlBackend(std::unique_ptr<ALCdevice, DeviceCloser> device,
                std::unique_ptr<ALCcontext, ContextDestroyer> context)
      : device_(std::move(device)), context_(std::move(context)) {
    alDistanceModel(AL_NONE);
    sources_.resize(kMaxVoices);
    for (Slot& slot : sources_) {
      alGenSources(1, &slot.source);
      alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
  }

  ~OpenAlBackend() override {
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. Both must go while the context exists, which holds here because members are
    // destroyed after this body.
    for (Slot& slot : sources_) {
      alSourceStop(slot.source);
      alSourcei(slot.source, AL_BUFFER, 0);
      alDeleteSources(1, &slot.source);
    }
    buffers_.clear();
  }

  VoiceId Start(const AudioClipPtr& clip, float offset, const VoiceMix& mix) override {
    if (!clip || clip->samples().empty()) return 0;
    std::size_t index = FreeSlot();
    if (index == sources_.size()) return 0;
    Slot& slot = sources_[index];
    // Runs from 1 to 65535 and then back to 1, so it fits the id's low 16 bits and is never 0.
    slot.generation = slot.generation % 0xFFFFu + 1;
    slot.clip = clip;
    // OpenAL rejects a new buffer on a source that is playing or paused.
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip).id()));
    Apply(slot.source, mix);
    // Set after the buffer is attached, since the offset applies to the source's current buffer.
    alSourcef(slot.source, AL_SEC_OFFSET, offset);
    alSourcePlay(slot.source);
    // Slot index 2 with generation 5 gives 3 << 16 | 5 = 196613. Adding 1 to the index keeps ids
    // clear of 0.
    return static_cast<VoiceId>(index + 1) << 16 | slot.generation;
  }

  void Update(VoiceId voice, const VoiceMix& mix) override {
    if (Slot* slot = Find(voice)) Apply(slot->source, mix);
  }

  void Stop(VoiceId voice) override {
    if (Slot* slot = Find(voice)) {
      alSourceStop(slot->source);
      alSourcei(slot->source, AL_BUFFER, 0);
      // An empty clip marks the slot as idle, and Find then ignores the old id.
      slot->clip.reset();
    }
  }

  std::size_t voiceCount() const override {
    return static_cast<std::size_t>(std::count_if(
        sources_.begin(), sources_.end(), [](const Slot& slot) { return IsPlaying(slot); }));
  }
  bool isDevice() const override { return true; }

 private:
  struct Slot {
    ALuint source = 0;
    std::uint32_t generation = 0;
    AudioClipPtr clip;  // keeps the buffer's clip alive while it sounds
  };

  static bool IsPlaying(const Slot& slot) {
    if (!slot.clip) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  std::size_t FreeSlot() {
    // A voice that ran to its end frees its slot without a Stop, because only slots still sounding
    // are passed over.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      if (!IsPlaying(sources_[i])) return i;
    }
    return sources_.size();
  }

  Slot* Find(VoiceId voice) {
    // The high half is the slot number counted from 1, so the id 0 is turned away here.
    std::size_t index = (voice >> 16);
    if (index == 0 || index > sources_.size()) return nullptr;
    Slot& slot = sources_[index - 1];
    // A stale id carries an older generation, so updating or stopping it cannot touch the sound
    // that took over the slot.
    return slot.clip && slot.generation == (voice & 0xFFFFu) ? &slot : nullptr;
  }

  // Converts a clip on first use and reuses the buffer after that, so repeated shots cost no new
  // upload.
  const Buffer& BufferFor(const AudioClipPtr& clip) {
    auto found = buffers_.find(clip.get());
    if (found == buffers_.end()) {
      found = buffers_.emplace(clip.get(), Cached{clip, std::make_unique<Buffer>(*clip)}).first;
    }
    return *found->second.buffer;
  }

  static void Apply(ALuint source, const VoiceMix& mix) {
    alSourcef(source, AL_GAIN, mix.gain);
    alSourcef(source, AL_PITCH, mix.pitch);
    alSourcei(source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    // OpenAL looks down -Z; the game looks down +Z.
    alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
  }

  struct Cached {
    AudioClipPtr clip;  // the key's owner, so the address is never reused while cached
    std::unique_ptr<Buffer> buffer;
  };

  // Order matters: members are destroyed from last to first, so the context goes before the device
  // it was made on.
  std::unique_ptr<ALCdevice, DeviceCloser> device_;
  std::unique_ptr<ALCcontext, ContextDestroyer> context_;
  std::map<const AudioClip*, Cached> buffers_;
  std::vector<Slot> sources_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenDeviceBackend() {
  std::unique_ptr<ALCdevice, DeviceCloser> device(alcOpenDevice(nullptr));
  if (!device) {
    log::Info("audio: no sound device could be opened; continuing without sound");
    return nullptr;
  }
  std::unique_ptr<ALCcontext, ContextDestroyer> context(alcCreateContext(device.get(), nullptr));
  // On failure the locals unwind in reverse, destroying any context before closing the device.
  if (!context || !alcMakeContextCurrent(context.get())) {
    log::Info("audio: the sound device refused a context; continuing without sound");
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(std::move(device), std::move(context));
}

}  // namespace rw::audio_detail
