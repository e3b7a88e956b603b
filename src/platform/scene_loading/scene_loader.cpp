/*
 * Runs queued scene loads as a small state machine, one stage step per PollInput call. LoadAsync
 * queues a job and hands out a shared operation, which Advance updates as the job moves through
 * prepare, build, switch and awaken. Finish marks the operation done, and PollInput then drops the
 * job. LoadNow bypasses the queue and loads within the call.
 */
#include <algorithm>

#include "platform/log.h"
#include "platform/scene_loading.h"

namespace rw {
namespace {

// Reading and checking the files count as this share of a load; creating the objects
// as the rest up to kBuiltShare, and the switch-over as the last step.
constexpr float kPreparedShare = 0.25f;
constexpr float kBuiltShare = 0.95f;

}  // namespace

const std::string& SceneLoadOperation::error() const {
  // Static, so the returned reference stays valid when there is no error.
  static const std::string kNone;
  return error_ ? *error_ : kNone;
}

SceneLoader* SceneLoader::Of(const Scene& scene) {
  return scene.FindSystem<SceneLoader>();
}

SceneLoader::SceneLoader(Scene& scene, ContentLibrary& content, BuildList buildList,
                         std::size_t workPerFrame)
    : scene_(scene),
      content_(content),
      buildList_(std::move(buildList)),
      workPerFrame_(std::max<std::size_t>(workPerFrame, 1)) {}

// An unknown name is still queued, with build index -1; whether it can be loaded shows only in the
// prepare stage.
std::shared_ptr<const SceneLoadOperation> SceneLoader::LoadAsync(std::string_view sceneName) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->sceneName_ = std::string(sceneName);
  operation->buildIndex_ = buildList_.IndexOf(sceneName);
  queue_.push_back(Job{operation, Stage::kPrepare, nullptr});
  return operation;
}

std::shared_ptr<const SceneLoadOperation> SceneLoader::LoadAsync(int buildIndex) {
  // A bad index never enters the queue: its operation is already done when the caller gets it.
  if (const std::string* name = buildList_.NameAt(buildIndex)) return LoadAsync(*name);
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->buildIndex_ = buildIndex;
  operation->done_ = true;
  operation->error_ = "no scene has build index " + std::to_string(buildIndex) + " (the list has " +
                      std::to_string(buildList_.scenes().size()) + ")";
  log::Error(*operation->error_);
  return operation;
}

std::optional<ContentError> SceneLoader::LoadNow(std::string_view sceneName) {
  // Returns before the active name and index change, so after a failure they still describe the
  // previous scene.
  if (auto error = content_.LoadScene(scene_, sceneName)) return error;
  activeName_ = std::string(sceneName);
  activeBuildIndex_ = buildList_.IndexOf(sceneName);
  return std::nullopt;
}

void SceneLoader::PollInput() {
  if (queue_.empty()) return;
  // The reference survives a LoadAsync made while Advance runs, since push_back on a deque does
  // not move its elements. It must not be used after pop_front.
  Job& job = queue_.front();
  Advance(job);
  if (job.operation->done_) queue_.pop_front();
}

void SceneLoader::Advance(Job& job) {
  SceneLoadOperation& operation = *job.operation;
  switch (job.stage) {
    case Stage::kPrepare: {
      auto prepared = content_.PrepareScene(operation.sceneName_);
      // No objects have been created for this job yet, so a failure here has nothing to undo.
      if (!prepared.ok()) return Finish(job, prepared.error().message);
      job.prepared = std::move(prepared.value());
      job.stage = Stage::kBuild;
      operation.progress_ = kPreparedShare;
      return;
    }
    case Stage::kBuild: {
      PreparedScene& prepared = *job.prepared;
      if (prepared.Build(scene_, workPerFrame_)) job.stage = Stage::kSwitch;
      // No work counts as fully built, which avoids dividing by zero. Half the work done gives
      // 0.25 + 0.70 * 0.5 = 0.6 progress.
      const float built = prepared.workCount() == 0
                              ? 1.0f
                              : float(prepared.workDone()) / float(prepared.workCount());
      operation.progress_ = kPreparedShare + (kBuiltShare - kPreparedShare) * built;
      return;
    }
    case Stage::kSwitch: {
      // The old objects go at the end of this frame; the new ones wake on the next, so
      // the two scenes never run side by side.
      std::vector<SceneObject*> incoming;
      for (ObjectId id : job.prepared->roots()) incoming.push_back(scene_.Resolve(id));
      // binary_search below needs the pointers in order. The new roots already stand among the
      // scene's root objects, so they must be told apart from the old ones.
      std::sort(incoming.begin(), incoming.end());
      for (SceneObject* root : scene_.RootObjects()) {
        const bool isNew = std::binary_search(incoming.begin(), incoming.end(), root);
        if (!isNew && !root->keptAcrossScenes()) scene_.Remove(*root);
      }
      job.stage = Stage::kAwaken;
      return;
    }
    case Stage::kAwaken:
      // The active name and index change only after Awaken returns, so code that runs within it
      // still reads the previous scene's.
      job.prepared->Awaken(scene_);
      Activate(operation);
      return Finish(job, std::nullopt);
  }
}

void SceneLoader::Activate(const SceneLoadOperation& operation) {
  activeName_ = operation.sceneName_;
  activeBuildIndex_ = operation.buildIndex_;
}

void SceneLoader::Finish(Job& job, std::optional<std::string> error) {
  SceneLoadOperation& operation = *job.operation;
  operation.done_ = true;
  if (error) {
    // Logged before the move below empties the message. A failed operation keeps the progress it
    // had reached; only success sets it to 1.
    log::Error("cannot load scene \"" + operation.sceneName_ + "\": " + *error);
    operation.error_ = std::move(error);
    return;
  }
  operation.progress_ = 1;
}

}  // namespace rw
