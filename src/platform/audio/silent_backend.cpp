#include <map>

#include "platform/audio/audio_backend.h"

namespace rw::audio_detail {
namespace {

class SilentBackend final : public AudioBackend {
 public:
  VoiceId Start(const AudioClipPtr&, float, const VoiceMix& mix) override {
    VoiceId id = ++lastId_;
    voices_[id] = mix;
    return id;
  }
  void Update(VoiceId voice, const VoiceMix& mix) override {
    if (auto found = voices_.find(voice); found != voices_.end()) found->second = mix;
  }
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  std::size_t voiceCount() const override { return voices_.size(); }
  bool isDevice() const override { return false; }

 private:
  VoiceId lastId_ = 0;
  std::map<VoiceId, VoiceMix> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() {
  return std::make_unique<SilentBackend>();
}

}  // namespace rw::audio_detail
