/*
 * Stands in for a sound card by remembering voices and their latest mix. A voice lasts until Stop
 * is called, since nothing here measures clip length, so the mixer must end it. Start has no voice
 * limit and never refuses.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace rw::audio_detail {
namespace {

class SilentBackend final : public AudioBackend {
 public:
  VoiceId Start(const AudioClipPtr&, float, const VoiceMix& mix) override {
    // Incrementing first makes the first id 1, leaving 0 to mean no voice.
    VoiceId id = ++lastId_;
    voices_.emplace_back(id, mix);  // ids only grow: the list stays in id order
    return id;
  }
  void Update(VoiceId voice, const VoiceMix& mix) override {
    if (auto found = Find(voice); found != voices_.end()) found->second = mix;
  }
  void Stop(VoiceId voice) override {
    if (auto found = Find(voice); found != voices_.end()) voices_.erase(found);
  }
  std::size_t voiceCount() const override { return voices_.size(); }
  bool isDevice() const override { return false; }

 private:
  using Voices = std::vector<std::pair<VoiceId, VoiceMix>>;

  // Binary search that relies on id order. Stopped voices leave gaps, so the match is checked:
  // with ids 1 and 3, looking for 2 lands on 3 and must count as not found.
  Voices::iterator Find(VoiceId voice) {
    auto found = std::lower_bound(voices_.begin(), voices_.end(), voice,
                                  [](const auto& entry, VoiceId id) { return entry.first < id; });
    return found != voices_.end() && found->first == voice ? found : voices_.end();
  }

  VoiceId lastId_ = 0;
  // A list that keeps its capacity, so sounds started and stopped allocate nothing.
  Voices voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() {
  return std::make_unique<SilentBackend>();
}

}  // namespace rw::audio_detail
