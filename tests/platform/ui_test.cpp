/*
 * Exercises screen-space UI: canvas scaling, rectangle layout, hit lists and pointer event
 * delivery. Each test builds its own UiWorld, places elements on its canvas, then either queries
 * geometry and hits directly or queues input and steps the world. In the event tests, logging
 * handlers record one line per delivered event as name, kind and pointer id, and TakeLines hands
 * over the lines gathered so far, so expectations check order as well as content. Input is queued
 * first and acts only when the world steps, so a check placed before the step would see the old
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace rw {
namespace {

using testing::UiWorld;
using Lines = std::vector<std::string>;

// Keeps the order of the hits, so comparing the names also checks front-to-back sorting.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> names;
  for (const RaycastResult& hit : hits) names.push_back(hit.object->name);
  return names;
}

// ---- layout ----

struct ScaleCase {
  Vector2 screen;
  float match;
  float scale;
};

// The scale is the screen size over 1920x1080, blended between the width and height ratios. For
// 2400x1080 the ratios are 1.25 and 1, and a match of 0.5 gives their geometric mean, sqrt(1.25)
// or about 1.118. A plain average would give 1.125, which the 1e-5 tolerance tells apart.
TEST(CanvasScale, FollowsTheScreenBetweenWidthAndHeight) {
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},
      {{3840, 2160}, 0.5f, 2.0f},
      {{1280, 720}, 0.0f, 2.0f / 3.0f},
      {{2400, 1080}, 0.0f, 1.25f},  // a wide phone matched on width
      {{2400, 1080}, 1.0f, 1.0f},   // ... on height
      {{2400, 1080}, 0.5f, std::sqrt(1.25f)},
  };
  for (const ScaleCase& c : cases) {
    UiWorld ui(c.screen);
    ui.canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(ui.canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    // Canvas size is in UI units, so multiplying by the scale must give back the pixel width.
    EXPECT_NEAR(ui.canvas.size().x * c.scale, c.screen.x, 1e-2f);
  }
}

TEST(RectLayout, CornerAnchoredElementStaysInItsCornerOnEveryScreen) {
  for (Vector2 screen : {Vector2(1920, 1080), Vector2(3840, 2160), Vector2(1280, 720)}) {
    UiWorld ui(screen);
    RectTransform& rect = CreateUiObject(ui.scene(), "Pause", &ui.canvasRect());
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.pivot = {1, 1};
    rect.anchoredPosition = {-50, -50};
    rect.sizeDelta = {200, 100};
    // These screens share the 16:9 shape, so the width ratio alone is the canvas scale. At
    // 3840x2160 it is 2, which puts the upper corner at (3740, 2060) and makes the element 400 by
    // 200 pixels.
    const float s = screen.x / 1920;
    const Rect r = rect.screenRect();
    EXPECT_NEAR(r.max.x, screen.x - 50 * s, 1e-3f);
    EXPECT_NEAR(r.max.y, screen.y - 50 * s, 1e-3f);
    EXPECT_NEAR(r.size().x, 200 * s, 1e-3f);
    EXPECT_NEAR(r.size().y, 100 * s, 1e-3f);
  }
}

TEST(RectLayout, StretchedElementKeepsItsInsetsAndChildrenFollowTheParent) {
  UiWorld ui({3840, 2160});
  RectTransform& panel = CreateUiObject(ui.scene(), "Panel", &ui.canvasRect());
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {-20, -40};  // 10 units in from the sides, 20 from top and bottom
  EXPECT_EQ(panel.rect().size(), Vector2(1900, 1040));
  // The rect is in UI units but screenRect is in pixels: at scale 2 the insets of 10 and 20 units
  // become 20 and 40 pixels.
  EXPECT_EQ(panel.screenRect().min, Vector2(20, 40));

  RectTransform& child = CreateUiObject(ui.scene(), "Child", &panel);
  child.anchorMin = child.anchorMax = {0, 0};
  child.pivot = {0, 0};
  child.anchoredPosition = {5, 5};
  child.sizeDelta = {10, 10};
  // The child's corner is 5 units, or 10 pixels, in from the panel's corner at (20, 40). Its 10
  // units of size cover 20 pixels, which ends it at (50, 70).
  EXPECT_EQ(child.screenRect().min, Vector2(30, 50));
  EXPECT_EQ(child.screenRect().max, Vector2(50, 70));

  panel.object().transform.localScale = {0.5f, 0.5f, 1};  // scales about the panel's pivot
  // The local scale of 0.5 cancels the canvas scale of 2, so one panel unit is now one pixel. Half
  // the panel, 950 by 520, is measured back from the screen centre at (1920, 1080), and the
  // child's offset of 5 units adds 5 pixels.
  EXPECT_EQ(child.screenRect().min, Vector2(1920 - 950 + 5, 1080 - 520 + 5));
}

TEST(RectLayout, ScreenPositionAndLocalPositionMoveThePivot) {
  UiWorld ui({3840, 2160});
  RectTransform& stick = CreateUiObject(ui.scene(), "Stick", &ui.canvasRect());
  stick.SetPosition({1000, 600});
  EXPECT_EQ(stick.position(), Vector2(1000, 600));
  // Relative to the canvas centre, in canvas units.
  EXPECT_EQ(stick.localPosition(), Vector2(500 - 960, 300 - 540));
  // The way back: -650 and -325 units double to -1300 and -650 pixels from the screen centre,
  // giving (620, 430).
  stick.SetLocalPosition({-650, -325});
  EXPECT_EQ(stick.position(), Vector2(1920 - 1300, 1080 - 650));
}

// The same place can be written through the transform or through the anchored position, and
// whichever was written last must win. The steps write one side and read the other in turn, so a
// sync that works in one direction only would fail here.
TEST(RectLayout, TransformAndAnchoredPositionAreOnePlace) {
  UiWorld ui;
  RectTransform& corner = CreateUiObject(ui.scene(), "Corner", &ui.canvasRect());
  corner.anchorMin = corner.anchorMax = {0, 0};
  corner.anchoredPosition = {100, 50};
  EXPECT_EQ(corner.position(), Vector2(100, 50));
  // The transform holds the pivot relative to the canvas centre.
  Vector3& local = corner.object().transform.localPosition;
  // Since local is a reference into the transform, later checks see updates without fetching it
  // again.
  EXPECT_EQ(local, Vector3(100 - 960, 50 - 540, 0));

  local = {-660, -440, 0};  // moved through the transform: 200 units from each corner edge
  EXPECT_EQ(corner.position(), Vector2(300, 100));
  EXPECT_EQ(corner.anchoredPosition, Vector2(300, 100));
  corner.anchoredPosition = {10, 20};  // and back through the anchored position
  EXPECT_EQ(corner.position(), Vector2(10, 20));
  EXPECT_EQ(local, Vector3(10 - 960, 20 - 540, 0));
  corner.SetLocalPosition({0, 0});
  EXPECT_EQ(local, Vector3(0, 0, 0));
  EXPECT_EQ(corner.position(), Vector2(960, 540));

  // A wider screen keeps the element at its anchors; the transform follows.
  corner.anchoredPosition = {100, 50};
  EXPECT_EQ(corner.position(), Vector2(100, 50));
  ui.input.Queue({.kind = InputEvent::Kind::ScreenResize, .position = {3840, 1080}});
  ui.world.Step();
  // Makes sure the resize really changed the canvas width. Were it still 1920 units, the checks
  // below could pass without the layout having followed anything.
  ASSERT_NE(ui.canvas.size().x, 1920);
  const Vector2 at = Vector2(100, 50) * corner.screenScale();
  EXPECT_NEAR(corner.position().x, at.x, 1e-3f);
  EXPECT_NEAR(corner.position().y, at.y, 1e-3f);
  EXPECT_EQ(corner.anchoredPosition, Vector2(100, 50));
  // The anchored position is measured from the corner and stays put, while the transform is
  // measured from the centre, so its x must shift by half of the added canvas width.
  EXPECT_FLOAT_EQ(local.x, 100 - ui.canvas.size().x / 2);
}

TEST(RectLayout, ScreenPointToLocalPointIsRelativeToThePivotInUiUnits) {
  UiWorld ui({3840, 2160});
  RectTransform& rect = CreateUiObject(ui.scene(), "Field", &ui.canvasRect());
  rect.anchoredPosition = {100, 0};
  rect.sizeDelta = {400, 200};
  Vector2 local;
  // At scale 2 the pivot lies 200 pixels right of the centre, at x 2120. A point 60 pixels to its
  // right and 40 below is therefore (30, -20) in units.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rect, {1920 + 200 + 60, 1080 - 40}, local));
  EXPECT_EQ(local, Vector2(30, -20));
  // The width of 400 units spans 800 pixels, so the right edge is 400 pixels from the pivot. One
  // pixel to either side of it decides between inside and outside.
  EXPECT_TRUE(RectangleContainsScreenPoint(rect, {1920 + 200 + 399, 1080}));
  EXPECT_FALSE(RectangleContainsScreenPoint(rect, {1920 + 200 + 401, 1080}));

  // A scale of zero on one axis squashes the rectangle flat, so no screen point can be mapped back
  // to a single local point and the conversion must report failure.
  rect.object().transform.localScale = {0, 1, 1};
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(rect, {0, 0}, local));
}

// ---- raycasts ----

TEST(UiRaycast, ListsElementsFrontToBackAndSkipsWhatCannotBeHit) {
  UiWorld ui;
  Image& back = ui.Element("Back", {0, 0}, {500, 500});
  ui.Element("Child", {10, 10}, {100, 100}, back.rectTransform());
  ui.Element("Front", {0, 0}, {200, 200});
  ui.Element<Text>("Label", {0, 0}, {200, 200});  // labels let pointers through
  ui.Element("Decor", {0, 0}, {200, 200}).raycastTarget = false;
  ui.Element("Hidden", {0, 0}, {200, 200}).object().SetActive(false);
  ui.Element("Off", {0, 0}, {200, 200}).enabled = false;
  ui.Element("Elsewhere", {300, 300}, {50, 50});

  // Later siblings lie in front of earlier ones, and a child lies in front of its parent but
  // behind its parent's later siblings. At (150, 150) the child, which ends at 110, drops out.
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), (Lines{"Front", "Child", "Back"}));
  EXPECT_EQ(Names(ui.events.RaycastAll({150, 150})), (Lines{"Front", "Back"}));
  EXPECT_TRUE(RaycastAll(ui.scene(), {600, 600}).empty());
}

TEST(UiRaycast, HigherSortingCanvasIsInFrontWhateverTheCreationOrder) {
  UiWorld ui;
  ui.Element("Hud", {0, 0}, {100, 100});
  Canvas& below = CreateCanvas(ui.scene(), "Background");
  // This canvas is created after the one holding Hud, so only the lower sorting order can put it
  // behind.
  below.sortingOrder = -1;
  RectTransform& backdrop =
      CreateUiObject(ui.scene(), "Backdrop", below.GetComponent<RectTransform>());
  // Anchors at opposite corners with no size delta make the backdrop fill its canvas, so it surely
  // covers the tested point.
  backdrop.anchorMin = {0, 0};
  backdrop.anchorMax = {1, 1};
  backdrop.sizeDelta = {0, 0};
  backdrop.object().AddComponent<Image>();
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), (Lines{"Hud", "Backdrop"}));
}

TEST(UiRaycast, CanvasesOfEqualSortingStayInHierarchyOrderAsTheyAreSwitchedOnAndOff) {
  UiWorld ui;
  ui.Element("First", {0, 0}, {100, 100});
  Canvas& second = CreateCanvas(ui.scene(), "Second");
  RectTransform* secondRect = second.GetComponent<RectTransform>();
  // A canvas inside another is part of it: its own sorting order plays no part.
  ui.Element("Inner", {0, 0}, {100, 100}, secondRect).object().AddComponent<Canvas>().sortingOrder =
      5;
  ui.Element("Late", {0, 0}, {100, 100}, secondRect);
  // Late comes before Inner although Inner carries a canvas with order 5. Were nested canvases
  // sorted by themselves, Inner would lead the list.
  const Lines all{"Late", "Inner", "First"};
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), all);

  ui.canvas.object().SetActive(false);
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), (Lines{"Late", "Inner"}));
  ui.canvas.object().SetActive(true);  // enabled last, still first in the hierarchy
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), all);

  second.enabled = false;  // the inner canvas now stands on its own
  // Late drops out because it has no enabled canvas above it any more. Inner now counts as a root,
  // and its order of 5 puts it ahead of First.
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), (Lines{"Inner", "First"}));
  second.enabled = true;
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), all);
  // Removing the canvas object takes Inner and Late with it, so Inner must not live on as a root
  // the way it did when only the component was disabled.
  ui.scene().Remove(second.object());
  ui.world.Step();
  EXPECT_EQ(Names(RaycastAll(ui.scene(), {50, 50})), (Lines{"First"}));
}

TEST(UiRaycast, ElementsOutsideACanvasAreNeverHit) {
  UiWorld ui;
  RectTransform& loose = CreateUiObject(ui.scene(), "Loose");
  loose.object().AddComponent<Image>();
  EXPECT_TRUE(RaycastAll(ui.scene(), {960, 540}).empty());
}

TEST(UiRaycast, NestedHitWalksEachKeepTheirOwnList) {
  UiWorld ui;
  ui.Element("Left", {0, 0}, {100, 100});
  ui.Element("Right", {200, 0}, {100, 100});
  // A handler that hands a pointer on from inside a walk starts a walk of its own.
  HitsUnder outer(ui.scene(), {50, 50});
  {
    // The braces end this walk before the next one starts, which frees its list for reuse while
    // the outer list is still held.
    HitsUnder inner(ui.scene(), {250, 50});
    EXPECT_EQ(Names(inner.hits()), (Lines{"Right"}));
    EXPECT_EQ(Names(outer.hits()), (Lines{"Left"}));
  }
  HitsUnder next(ui.scene(), {600, 600});  // takes the inner walk's list again
  EXPECT_TRUE(next.hits().empty());
  EXPECT_EQ(Names(outer.hits()), (Lines{"Left"}));
}

// ---- pointer events ----

TEST(UiEvents, TouchPressDragAndReleaseOnOneElement) {
  UiWorld ui;
  auto& log = ui.Logged(ui.Element("Pad", {0, 0}, {400, 400}));
  ui.input.TouchDown(0, {100, 100});
  ui.world.Step();
  ui.input.TouchMove(0, {130, 90});
  ui.world.Step();
  // The delta is the movement since the previous position, from (100, 100) to (130, 90), while
  // pressPosition keeps the point where the finger went down.
  EXPECT_EQ(log.lastDrag.delta, Vector2(30, -10));
  EXPECT_EQ(log.lastDrag.position, Vector2(130, 90));
  EXPECT_EQ(log.lastDrag.pressPosition, Vector2(100, 100));
  ui.input.TouchUp(0, {130, 90});
  ui.world.Step();
  // The release reports up, then click, then exit. A lifted finger no longer points at anything,
  // so the hover ends with the touch.
  EXPECT_EQ(ui.TakeLines(), (Lines{"Pad enter 0", "Pad down 0", "Pad drag 0", "Pad up 0",
                                   "Pad click 0", "Pad exit 0"}));
}

TEST(UiEvents, ReleasingOverAnotherElementIsNoClickAndSlidingMovesTheHover) {
  UiWorld ui;
  ui.Logged(ui.Element("Fire", {0, 0}, {100, 100}));
  ui.Logged(ui.Element("Sprint", {200, 0}, {100, 100}));
  // The times 1.5/60 and 2.5/60 fall in the middle of the second and third frames, so each of the
  // three steps handles one touch event with no doubt about frame boundaries.
  ui.input.TouchDown(0, {50, 50});
  ui.input.TouchMove(0, {250, 50}, 1.5 / 60);
  ui.input.TouchUp(0, {250, 50}, 2.5 / 60);
  ui.world.Step(3);
  // The hover moves to Sprint before the drag is sent, yet drag and up still go to Fire, where the
  // press began. Sprint sees only enter and exit.
  EXPECT_EQ(ui.TakeLines(), (Lines{"Fire enter 0", "Fire down 0", "Fire exit 0", "Sprint enter 0",
                                   "Fire drag 0", "Fire up 0", "Sprint exit 0"}));
}

TEST(UiEvents, ClickNeedsTheReleaseOverTheSameElementAfterLeavingAndComingBack) {
  UiWorld ui;
  ui.Logged(ui.Element("Button", {0, 0}, {100, 100}));
  ui.input.TouchDown(0, {50, 50});
  // The finger leaves the button while still pressed. The press must survive that, so the release
  // at (60, 60) still counts as a click.
  ui.input.TouchMove(0, {500, 500}, 1.5 / 60);
  ui.input.TouchMove(0, {60, 60}, 2.5 / 60);
  ui.input.TouchUp(0, {60, 60}, 3.5 / 60);
  ui.world.Step(4);
  // Only the number of clicks is pinned, so the enter, exit and drag lines on the way do not
  // matter here.
  Lines lines = ui.TakeLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Button click 0"), 1);
}

TEST(UiEvents, FingersAreTrackedApartByPointerId) {
  UiWorld ui;
  ui.Logged(ui.Element("Move", {0, 0}, {100, 100}));
  ui.Logged(ui.Element("Look", {1000, 0}, {100, 100}));
  ui.input.TouchDown(0, {50, 50});
  ui.input.TouchDown(1, {1050, 50});
  ui.world.Step();
  EXPECT_EQ(ui.events.pressedObject(0)->name, "Move");
  EXPECT_EQ(ui.events.pressedObject(1)->name, "Look");
  // Drops the enter and down lines of both fingers, so the next comparison holds only what
  // follows.
  ui.TakeLines();
  ui.input.TouchMove(1, {1060, 50});
  ui.input.TouchUp(0, {50, 50});
  ui.world.Step();
  // Lines follow the order in which the input was queued, and lifting finger 0 leaves the press of
  // finger 1 alone.
  EXPECT_EQ(ui.TakeLines(), (Lines{"Look drag 1", "Move up 0", "Move click 0", "Move exit 0"}));
  EXPECT_EQ(ui.events.pressedObject(0), nullptr);
}

TEST(UiEvents, MouseHoversWithoutPressingAndButtonsHaveNegativeIds) {
  UiWorld ui;
  ui.Logged(ui.Element("Menu", {0, 0}, {100, 100}));
  ui.input.MouseMoveTo({50, 50});
  ui.world.Step();
  EXPECT_EQ(ui.TakeLines(), (Lines{"Menu enter -1"}));

  // The mouse stays over Menu through both taps, so neither brings a new enter or an exit, unlike
  // a lifted finger. Hover is reported under -1 even though the second tap uses -2.
  ui.input.Tap(-1, {50, 50});
  ui.input.Tap(-2, {60, 60}, 1.5 / 60);
  ui.world.Step(2);
  EXPECT_EQ(ui.TakeLines(), (Lines{"Menu down -1", "Menu up -1", "Menu click -1", "Menu down -2",
                                   "Menu up -2", "Menu click -2"}));

  ui.input.MouseMoveTo({500, 500});
  ui.world.Step();
  EXPECT_EQ(ui.TakeLines(), (Lines{"Menu exit -1"}));
}

TEST(UiEvents, LockedCursorReachesNoElement) {
  UiWorld ui;
  ui.Logged(ui.Element("Menu", {0, 0}, {100, 100}));
  Input::Of(ui.scene())->SetCursorLockState(CursorLockMode::Locked);
  // The tap lands on Menu, so only the cursor lock can keep it from being delivered.
  ui.input.Tap(-1, {50, 50});
  ui.world.Step();
  EXPECT_TRUE(ui.TakeLines().empty());
}

TEST(UiEvents, PressHeldWhileTheElementIsRemovedEndsQuietly) {
  UiWorld ui;
  Image& doomed = ui.Element("Doomed", {0, 0}, {100, 100});
  ui.Logged(doomed);
  ui.input.TouchDown(0, {50, 50});
  ui.world.Step();
  // The element goes away in the middle of a press. The later move and release must find no
  // receiver, so no drag, up, click or exit line follows.
  ui.scene().Remove(doomed.object());
  ui.world.Step();
  ui.input.TouchMove(0, {60, 60});
  ui.input.TouchUp(0, {60, 60}, 2.5 / 60);
  ui.world.Step(2);
  EXPECT_EQ(ui.TakeLines(), (Lines{"Doomed enter 0", "Doomed down 0"}));
}

TEST(UiEvents, DragsCanBeHandedToAnotherElementUntilRelease) {
  UiWorld ui;
  ui.Logged(ui.Element("Area", {0, 0}, {1000, 1000}));
  Image& stick = ui.Element("Stick", {2000, 2000}, {10, 10});  // off screen
  ui.Logged(stick);
  ui.input.TouchDown(0, {100, 100});
  ui.world.Step();
  // Redirects only the drags of pointer 0: up and click below still go to Area, where the press
  // began. Stick lies outside the screen and could not have been hit by the pointer itself.
  ui.events.SetDragTarget(0, stick.object());
  ui.input.TouchMove(0, {120, 100});
  ui.input.TouchUp(0, {120, 100}, 1.5 / 60);
  ui.world.Step(2);
  // A second press with the same pointer id shows that the redirection ended with the first
  // release, since this drag goes to Area again.
  ui.input.Drag(0, {100, 100}, {110, 100}, 0, 1.0 / 60);
  ui.world.Step(2);  // the lift follows the drag's last move by a frame
  EXPECT_EQ(ui.TakeLines(), (Lines{"Area enter 0", "Area down 0", "Stick drag 0", "Area up 0",
                                   "Area click 0", "Area exit 0", "Area enter 0", "Area down 0",
                                   "Area drag 0", "Area up 0", "Area click 0", "Area exit 0"}));
}

TEST(UiEvents, PressesOnPicturesReachTheControlTheyBelongTo) {
  UiWorld ui;
  Image& button = ui.Element("Button", {0, 0}, {200, 100});
  ui.Logged(button);
  ui.Element("Icon", {10, 10}, {50, 50}, button.rectTransform());  // a picture on the button
  ui.Logged(ui.Element("Behind", {500, 0}, {200, 200}));
  ui.Element("Vignette", {500, 0}, {100, 100});  // decoration over empty canvas

  ui.input.Tap(0, {30, 30});
  // Vignette covers Behind at this point and takes the hit, but has no handler on itself or its
  // parents. Behind is only a sibling, so the press must not fall through to it and the log shows
  // nothing for pointer 1.
  ui.input.Tap(1, {550, 50}, 1.5 / 60);
  ui.world.Step(2);
  EXPECT_EQ(ui.TakeLines(), (Lines{"Button enter 0", "Button down 0", "Button up 0",
                                   "Button click 0", "Button exit 0"}));
  EXPECT_EQ(HandlerFor(ui.scene().Find("Canvas/Vignette")), nullptr);
}

TEST(UiExecute, DeliversToTheChosenObjectOnlyWhenItIsActive) {
  UiWorld ui;
  Image& target = ui.Element("Joystick", {0, 0}, {10, 10});
  ui.Logged(target);
  PointerEvent event;
  event.pointerId = 3;
  EXPECT_TRUE(Execute(target.object(), PointerEventKind::Down, event));
  EXPECT_TRUE(Execute(target.object(), PointerEventKind::Up, event));
  // Execute bypasses input and hit testing, so its return value is how a caller learns that an
  // inactive object got nothing.
  target.object().SetActive(false);
  EXPECT_FALSE(Execute(target.object(), PointerEventKind::Click, event));
  EXPECT_EQ(ui.TakeLines(), (Lines{"Joystick down 3", "Joystick up 3"}));
}

}  // namespace
}  // namespace rw
