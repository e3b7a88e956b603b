// The body controller's physics tick runs up to five times a frame for the whole game: it
// must not touch the heap. Every operator new in this program is counted while a probe is
// open.

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "body_fixture.h"
#include "platform/animation.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

// Every plain form is replaced, so that a block always goes back the way it came.
namespace {
void* CountedAllocation(std::size_t size) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* CountedOrThrow(std::size_t size) {
  if (void* block = CountedAllocation(size)) return block;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return CountedOrThrow(size);
}
void* operator new[](std::size_t size) {
  return CountedOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}

namespace rw::testing {
namespace {

class PhysicsTickAllocationTest : public BodyTest {
 protected:
  PhysicsTickAllocationTest() {
    auto animatorController = std::make_shared<AnimatorController>();
    animatorController->parameters = {{"Forward", AnimatorParameterType::Float},
                                      {"Sideways", AnimatorParameterType::Float}};
    animatorController->states.emplace_back().name = "Idle";
    animator = &player.AddComponent<Animator>();
    animator->controller = animatorController;
    controller.playerAnimator = Ref<Animator>(animator);
    controller.playerHeadAnimator = Ref<Animator>(animator);
  }

  /// Heap allocations made by `ticks` physics ticks of the controller alone.
  long AllocationsOfTicks(int ticks) {
    allocations = 0;
    counting = true;
    for (int i = 0; i < ticks; ++i) controller.PhysicsTick();
    counting = false;
    return allocations;
  }

  Animator* animator = nullptr;
};

TEST_F(PhysicsTickAllocationTest, ProbeSeesAllocations) {
  allocations = 0;
  counting = true;
  auto block = std::make_unique<std::vector<int>>(64);
  counting = false;
  EXPECT_EQ(block->size(), 64u);
  EXPECT_EQ(allocations, 2);
}

TEST_F(PhysicsTickAllocationTest, NoAllocationWalkingJumpingFallingOrResting) {
  controller.RunAxis = {0.5f, 1};
  world.Step(10);
  EXPECT_EQ(AllocationsOfTicks(5), 0) << "walking";
  EXPECT_GT(animator->GetFloat("Forward"), 0);
  EXPECT_GT(animator->GetFloat("Sideways"), 0);

  controller.JumpAxis = true;
  world.Step();
  EXPECT_EQ(AllocationsOfTicks(1), 0) << "jumping";
  controller.JumpAxis = false;
  world.Step(5);
  EXPECT_EQ(AllocationsOfTicks(3), 0) << "airborne";

  controller.RunAxis = {0, 0};
  world.Step(120);
  EXPECT_EQ(AllocationsOfTicks(5), 0) << "resting";
}

}  // namespace
}  // namespace rw::testing
