// The HUD's shapes and icons, drawn as signed distances on a square canvas from -1 to 1
// (y up) and smoothed over one texel, white with the shape's coverage as alpha.

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>

#include "platform/rendering/built_in_textures.h"

namespace rw::built_in {
namespace {

using Field = std::function<float(Vector2)>;  // distance to the shape, < 0 inside

float Disc(Vector2 p, Vector2 c, float r) {
  return glm::length(p - c) - r;
}
float Band(Vector2 p, Vector2 c, float r, float halfWidth) {
  return std::abs(glm::length(p - c) - r) - halfWidth;
}
// A line with round ends. h is how far along a to b the nearest point lies, clamped so that points
// past an end measure to that end. The two ends must differ, or the division is 0 / 0.
float Stroke(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// `half` is the full half size, corners included: the box shrinks by `round` and then grows by it,
// so its sides stay put. `round` should not exceed the smaller half size. The first term measures
// outside the box, the second gives the negative depth inside.
float Box(Vector2 p, Vector2 c, Vector2 half, float round = 0) {
  Vector2 d = glm::abs(p - c) - half + Vector2(round);
  return glm::length(glm::max(d, Vector2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// A triangle through three corners, in any winding.
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Returns the squared distance to one edge and a cross product whose sign tells on which side of
  // that edge p lies.
  auto edge = [&](Vector2 from, Vector2 to) {
    Vector2 e = to - from, w = p - from;
    Vector2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    return std::pair(glm::dot(q, q), e.x * w.y - e.y * w.x);
  };
  auto [d0, s0] = edge(a, b);
  auto [d1, s1] = edge(b, c);
  auto [d2, s2] = edge(c, a);
  float d = std::sqrt(std::min({d0, d1, d2}));
  // Inside, p is on the same side of all three edges; accepting both signs is what makes the
  // winding irrelevant.
  bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}
// The part of a band between two angles (degrees, counter-clockwise from +x).
float Arc(Vector2 p, float r, float halfWidth, float from, float to) {
  // atan2 gives -180 to 180, and the loop lifts the angle to at least `from`, so `to` may pass
  // 180. For 120 to 400, a point at 30 becomes 390 and is on the arc, while one at 90 becomes 450
  // and is in the gap. `from` must be -180 or more, as the angle is never lowered.
  float angle = glm::degrees(std::atan2(p.y, p.x));
  while (angle < from) angle += 360;
  if (angle <= to) return Band(p, {0, 0}, r, halfWidth);
  // In the gap the nearest part is one of the two ends, each closed with a disc as wide as the
  // band.
  auto end = [&](float degrees) {
    float a = glm::radians(degrees);
    return Disc(p, Vector2(std::cos(a), std::sin(a)) * r, halfWidth);
  };
  return std::min(end(from), end(to));
}
// Turns the point clockwise, so a shape measured at the turned point appears turned
// counter-clockwise by `degrees`.
Vector2 Turn(Vector2 p, float degrees) {
  float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// The nearest part decides, so the smallest distance wins. The list must not be empty, since
// std::min needs an element.
float Union(std::initializer_list<float> parts) {
  return std::min(parts);
}
// Negating the hole swaps its inside and outside. A point at -0.3 in the shape and -0.1 in the
// hole gives max(-0.3, 0.1) = 0.1, which is outside.
float Cut(float shape, float hole) {
  return std::max(shape, -hole);
}

// Takes alpha itself rather than a distance, for pictures with soft shading; Shape turns distances
// into alpha first. Colour is white even where alpha is 0, so filtering at an edge brings in no
// dark fringe.
TextureRef Draw(int width, int height, const std::function<float(Vector2)>& alphaAt) {
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(std::size_t(width) * height * 4);
  const float aspect = float(width) / float(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // y spans -1 to 1 from row 0 upwards and x spans -aspect to aspect, which keeps circles
      // round: a 256 by 64 picture has x from -4 to 4.
      Vector2 p{((x + 0.5f) / width * 2 - 1) * aspect, (y + 0.5f) / height * 2 - 1};
      float alpha = std::clamp(alphaAt(p), 0.0f, 1.0f);
      std::uint8_t* px = &texture->rgba[(std::size_t(y) * width + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return texture;
}

// A dark face inside a light rim in one picture, so a button is one quad: `face` and `rim`
// are distances (< 0 inside) of the whole button and of its face.
TextureRef TwoTone(int width, int height, const Field& outline, const Field& face) {
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(std::size_t(width) * height * 4);
  const float aspect = float(width) / float(height);
  // The canvas is 2 units high, so this is one texel's size in canvas units: 0.03125 for 64 rows.
  const float texel = 2.0f / float(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Vector2 p{((x + 0.5f) / width * 2 - 1) * aspect, (y + 0.5f) / height * 2 - 1};
      // Coverage is 0.5 on the outline itself, 1 from half a texel inside and 0 from half a texel
      // outside.
      float cover = std::clamp(0.5f - outline(p) / texel, 0.0f, 1.0f);
      float inner = std::clamp(0.5f - face(p) / texel, 0.0f, 1.0f);
      // The face: near black, three quarters opaque; the rim: white, two thirds opaque.
      float grey = 1.0f + (0.07f - 1.0f) * inner;
      // Goes from 0.65 in the rim to 0.74 in the face, and `cover` fades both out at the button's
      // outer edge.
      float alpha = cover * (0.65f + (0.74f - 0.65f) * inner);
      std::uint8_t* px = &texture->rgba[(std::size_t(y) * width + x) * 4];
      px[0] = px[1] = px[2] = static_cast<std::uint8_t>(std::lround(grey * 255));
      px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return texture;
}

// A shape's coverage: one texel of soft edge, so it scales without stair steps.
TextureRef Shape(int width, int height, const Field& field) {
  const float texel = 2.0f / float(height);
  // The lambdas capture locals by reference, which holds because Draw calls them before it returns
  // and does not keep them.
  return Draw(width, height, [&](Vector2 p) { return 0.5f - field(p) / texel; });
}

// Icon artwork sits inside the circle of radius 0.8, so an icon may fill a round button.
const std::map<std::string_view, Field>& Icons() {
  // Built on the first call and shared by later ones. The string_view keys point at literals,
  // which live as long as the program.
  static const std::map<std::string_view, Field> icons = {
      {"IconFire",
       [](Vector2 p) {
         float bullet = Union({Box(p, {0, -0.25f}, {0.2f, 0.4f}), Disc(p, {0, 0.15f}, 0.2f),
                               Triangle(p, {-0.2f, 0.15f}, {0.2f, 0.15f}, {0, 0.65f})});
         // The groove is wider than the bullet, 0.3 against 0.2, so it cuts right through and
         // leaves a separate base.
         return Cut(bullet, Box(p, {0, -0.42f}, {0.3f, 0.035f}));
       }},
      {"IconAim",
       [](Vector2 p) {
         return Union({Band(p, {0, 0}, 0.55f, 0.07f), Stroke(p, {-0.8f, 0}, {-0.25f, 0}, 0.06f),
                       Stroke(p, {0.25f, 0}, {0.8f, 0}, 0.06f),
                       Stroke(p, {0, -0.8f}, {0, -0.25f}, 0.06f),
                       Stroke(p, {0, 0.25f}, {0, 0.8f}, 0.06f), Disc(p, {0, 0}, 0.08f)});
       }},
      {"IconReload",
       [](Vector2 p) {
         // The arc leaves a gap from 40 to 120 degrees, and the triangle sits over the end at 120
         // as the arrowhead.
         return Union({Arc(p, 0.52f, 0.09f, 120, 400),
                       Triangle(p, {-0.52f, 0.9f - 0.45f}, {-0.05f, 0.52f}, {-0.35f, 0.05f})});
       }},
      {"IconSwitch",
       [](Vector2 p) {
         // The lower arrow is the upper one with each coordinate negated, that is turned half
         // round; move one and the other needs the same change.
         return Union({Stroke(p, {-0.6f, 0.28f}, {0.35f, 0.28f}, 0.08f),
                       Triangle(p, {0.3f, 0.55f}, {0.3f, 0.01f}, {0.72f, 0.28f}),
                       Stroke(p, {0.6f, -0.28f}, {-0.35f, -0.28f}, 0.08f),
                       Triangle(p, {-0.3f, -0.55f}, {-0.3f, -0.01f}, {-0.72f, -0.28f})});
       }},
      {"IconSprint",
       [](Vector2 p) {
         // `y` places the whole chevron: its feet lie at y - 0.3 and its tip at y + 0.15.
         auto chevron = [&](float y) {
           return Union({Stroke(p, {-0.5f, y - 0.3f}, {0, y + 0.15f}, 0.1f),
                         Stroke(p, {0.5f, y - 0.3f}, {0, y + 0.15f}, 0.1f)});
         };
         return Union({chevron(0.3f), chevron(-0.25f)});
       }},
      {"IconHeal",
       [](Vector2 p) {
         return Union({Box(p, {0, 0}, {0.2f, 0.6f}, 0.06f), Box(p, {0, 0}, {0.6f, 0.2f}, 0.06f)});
       }},
      {"IconMedkit",
       [](Vector2 p) {
         // The cross is cut out of the case, so it shows whatever lies behind the icon.
         float box =
             Cut(Box(p, {0, -0.08f}, {0.72f, 0.52f}, 0.14f),
                 Union({Box(p, {0, -0.08f}, {0.1f, 0.32f}), Box(p, {0, -0.08f}, {0.32f, 0.1f})}));
         // The handle reaches down to 0.34 and the case up to 0.44, so they join; the handle is
         // joined after the case's cut and has a hole of its own.
         return Union({box, Cut(Box(p, {0, 0.5f}, {0.28f, 0.16f}, 0.06f),
                                Box(p, {0, 0.5f}, {0.15f, 0.07f}))});
       }},
      {"IconPickup",
       [](Vector2 p) {
         return Union({Stroke(p, {0, 0.7f}, {0, -0.1f}, 0.09f),
                       Triangle(p, {-0.35f, 0.0f}, {0.35f, 0.0f}, {0, -0.4f}),
                       Stroke(p, {-0.6f, -0.3f}, {-0.6f, -0.62f}, 0.08f),
                       Stroke(p, {-0.6f, -0.62f}, {0.6f, -0.62f}, 0.08f),
                       Stroke(p, {0.6f, -0.62f}, {0.6f, -0.3f}, 0.08f)});
       }},
      {"IconPause",
       [](Vector2 p) {
         return Union({Box(p, {-0.25f, 0}, {0.13f, 0.55f}, 0.05f),
                       Box(p, {0.25f, 0}, {0.13f, 0.55f}, 0.05f)});
       }},
      {"IconPlay",
       [](Vector2 p) {
         return Triangle(p, {-0.4f, 0.6f}, {-0.4f, -0.6f}, {0.6f, 0});
       }},
      {"IconSettings",
       [](Vector2 p) {
         // Larger than any distance on the canvas, so the first min in the loop replaces it; the
         // other icon loops start the same way.
         float teeth = 1e9f;
         // One tooth measured at eight turns of 45 degrees. It starts at 0.43 from the centre,
         // within the disc of radius 0.5, so no gap shows between them.
         for (int i = 0; i < 8; ++i)
           teeth = std::min(teeth, Box(Turn(p, i * 45.0f), {0, 0.58f}, {0.12f, 0.15f}, 0.03f));
         return Cut(Union({Disc(p, {0, 0}, 0.5f), teeth}), Disc(p, {0, 0}, 0.2f));
       }},
      {"IconHome",
       [](Vector2 p) {
         float house = Union({Triangle(p, {-0.72f, 0.05f}, {0.72f, 0.05f}, {0, 0.7f}),
                              Box(p, {0, -0.3f}, {0.5f, 0.38f})});
         // Door and house both end at y = -0.68, so the doorway is open at the bottom.
         return Cut(house, Box(p, {0, -0.42f}, {0.14f, 0.26f}));
       }},
      {"IconHeart",
       [](Vector2 p) {
         return Union({Disc(p, {-0.28f, 0.2f}, 0.32f), Disc(p, {0.28f, 0.2f}, 0.32f),
                       Triangle(p, {-0.58f, 0.1f}, {0.58f, 0.1f}, {0, -0.65f})});
       }},
      {"IconSkull",
       [](Vector2 p) {
         float head =
             Union({Disc(p, {0, 0.12f}, 0.55f), Box(p, {0, -0.45f}, {0.3f, 0.22f}, 0.06f)});
         // The two tooth slots end at -0.67, level with the jaw, and so open through its lower
         // edge.
         float holes = Union({Disc(p, {-0.22f, 0.08f}, 0.15f), Disc(p, {0.22f, 0.08f}, 0.15f),
                              Triangle(p, {-0.07f, -0.2f}, {0.07f, -0.2f}, {0, -0.06f}),
                              Box(p, {-0.1f, -0.55f}, {0.03f, 0.12f}),
                              Box(p, {0.1f, -0.55f}, {0.03f, 0.12f})});
         return Cut(head, holes);
       }},
      {"IconTarget",
       [](Vector2 p) {
         return Union(
             {Band(p, {0, 0}, 0.62f, 0.08f), Band(p, {0, 0}, 0.32f, 0.08f), Disc(p, {0, 0}, 0.1f)});
       }},
      {"IconDoor",
       [](Vector2 p) {
         // Four slats 0.22 apart and 0.14 high, which leaves gaps of 0.08.
         float slats = 1e9f;
         for (int i = 0; i < 4; ++i)
           slats = std::min(slats, Box(p, {0, 0.3f - i * 0.22f}, {0.5f, 0.07f}));
         return Union({Stroke(p, {-0.7f, -0.7f}, {-0.7f, 0.55f}, 0.07f),
                       Stroke(p, {0.7f, -0.7f}, {0.7f, 0.55f}, 0.07f),
                       Stroke(p, {-0.7f, 0.55f}, {0, 0.8f}, 0.07f),
                       Stroke(p, {0.7f, 0.55f}, {0, 0.8f}, 0.07f), slats});
       }},
      {"IconLadder",
       [](Vector2 p) {
         float rungs = 1e9f;
         for (int i = 0; i < 4; ++i)
           rungs = std::min(
               rungs, Stroke(p, {-0.35f, -0.5f + i * 0.33f}, {0.35f, -0.5f + i * 0.33f}, 0.06f));
         return Union({Stroke(p, {-0.38f, -0.75f}, {-0.38f, 0.75f}, 0.08f),
                       Stroke(p, {0.38f, -0.75f}, {0.38f, 0.75f}, 0.08f), rungs});
       }},
      {"IconHelp",
       [](Vector2 p) {
         return Union({Band(p, {0, 0}, 0.68f, 0.08f), Box(p, {0, 0.15f}, {0.08f, 0.3f}, 0.04f),
                       Disc(p, {0, -0.35f}, 0.1f)});
       }},
      {"IconBarricade",
       [](Vector2 p) {
         return Union({Box(Turn(p, 30), {0, 0}, {0.75f, 0.11f}, 0.03f),
                       Box(Turn(p, -30), {0, 0}, {0.75f, 0.11f}, 0.03f),
                       Box(p, {0, 0.45f}, {0.75f, 0.11f}, 0.03f),
                       Box(p, {0, -0.45f}, {0.75f, 0.11f}, 0.03f)});
       }},
      {"IconCoin",
       [](Vector2 p) {
         return Union({Band(p, {0, 0}, 0.62f, 0.09f), Box(p, {0, 0}, {0.1f, 0.3f}, 0.04f)});
       }},
      {"IconCrate",
       [](Vector2 p) {
         float box = Cut(Box(p, {0, 0}, {0.65f, 0.65f}, 0.05f), Box(p, {0, 0}, {0.5f, 0.5f}));
         // The brace reaches 0.7 from the centre and the frame's inner corners lie at about 0.707,
         // so its ends run into the frame.
         return Union({box, Box(Turn(p, 45), {0, 0}, {0.7f, 0.08f})});
       }},
      {"IconBullets",
       [](Vector2 p) {
         float all = 1e9f;
         for (float x : {-0.42f, 0.0f, 0.42f}) {
           all = std::min({all, Box(p, {x, -0.3f}, {0.14f, 0.38f}), Disc(p, {x, 0.08f}, 0.14f),
                           Triangle(p, {x - 0.14f, 0.08f}, {x + 0.14f, 0.08f}, {x, 0.5f})});
         }
         return all;
       }},
  };
  return icons;
}

}  // namespace

// Named shapes are tried first, then the icon table. Each call draws a new texture, and an unknown
// name gives nullptr.
TextureRef MakeSprite(std::string_view name) {
  constexpr int kSize = 128;
  if (name == "Circle")
    return Shape(kSize, kSize, [](Vector2 p) { return Disc(p, {0, 0}, 0.97f); });
  if (name == "Ring")
    return Shape(kSize, kSize, [](Vector2 p) { return Band(p, {0, 0}, 0.9f, 0.07f); });
  if (name == "StickBase") {
    // A faint well with a bright rim and a darker lip inside it.
    const float texel = 2.0f / kSize;
    return Draw(kSize, kSize, [&](Vector2 p) {
      float r = glm::length(p);
      float rim = std::clamp(0.5f - Band(p, {0, 0}, 0.9f, 0.05f) / texel, 0.0f, 1.0f);
      // The well grows denser outwards, from 0.22 at the centre to about 0.38 at radius 0.9.
      float well = std::clamp(0.5f - (r - 0.9f) / texel, 0.0f, 1.0f) * (0.22f + 0.2f * r * r);
      // Taking the stronger of the two, not their sum, keeps the overlap from going beyond the
      // rim's own alpha.
      return std::max(rim, well);
    });
  }
  if (name == "StickKnob") {
    const float texel = 2.0f / kSize;
    return Draw(kSize, kSize, [&](Vector2 p) {
      float body = std::clamp(0.5f - Disc(p, {0, 0}, 0.95f) / texel, 0.0f, 1.0f);
      float rim = std::clamp(0.5f - Band(p, {0, 0}, 0.88f, 0.07f) / texel, 0.0f, 1.0f);
      // Shading follows height, from about 0.55 at the bottom to 0.8 at the top, as if lit from
      // above.
      return std::max(body * (0.55f + 0.25f * (p.y * 0.5f + 0.5f)), rim);
    });
  }
  if (name == "RoundButton") {
    return TwoTone(
        kSize, kSize,
        [](Vector2 p) {
          // Stops 0.03 short of the canvas edge, about two texels, which leaves room for the soft
          // edge. The face's radius of 0.84 makes the rim 0.13 wide.
          return Disc(p, {0, 0}, 0.97f);
        },
        [](Vector2 p) {
          return Disc(p, {0, 0}, 0.84f);
        });
  }
  if (name == "PillButton") {
    return TwoTone(
        2 * kSize, kSize / 2,
        [](Vector2 p) {
          // At 256 by 64 the canvas is 4 units to each side, hence 3.94. Rounding equal to the
          // half height makes the ends half circles.
          return Box(p, {0, 0}, {3.94f, 0.94f}, 0.94f);
        },
        [](Vector2 p) {
          return Box(p, {0, 0}, {3.8f, 0.8f}, 0.8f);
        });
  }
  if (name == "RoundRect")
    return Shape(kSize, kSize, [](Vector2 p) { return Box(p, {0, 0}, {0.97f, 0.97f}, 0.35f); });
  if (name == "Pill")
    return Shape(4 * kSize / 2, kSize / 2, [](Vector2 p) {
      return Box(p, {0, 0}, {3.94f, 0.94f}, 0.94f);
    });
  if (name == "Frame")
    return Shape(4 * kSize / 2, kSize / 2, [](Vector2 p) {
      return std::abs(Box(p, {0, 0}, {3.9f, 0.9f}, 0.5f)) - 0.05f;
    });
  if (name == "BarEdge")
    return Shape(4 * kSize / 2, kSize / 2, [](Vector2 p) {
      return Box(p, {0, 0}, {3.94f, 0.94f}, 0.3f);
    });
  if (name == "EdgeGlow") {
    // Clear in the middle, thick towards the edges: a screen-sized frame of colour.
    return Draw(kSize, kSize, [](Vector2 p) {
      Vector2 q = glm::abs(p);
      // Blends a square distance with a round one, so the clear middle has softened corners. The
      // middle of a side gives 1 and an alpha of 0.81; a corner gives about 1.17 and is fully
      // opaque.
      float edge = std::max(q.x, q.y) * 0.6f + glm::length(p) * 0.4f;
      float t = std::clamp((edge - 0.55f) / 0.5f, 0.0f, 1.0f);
      return t * t;
    });
  }
  if (name == "Glow") {
    return Draw(kSize, kSize, [](Vector2 p) {
      // Fades out at radius 1, so the canvas corners stay clear; squaring makes the fall steeper,
      // with 0.25 left at half the radius.
      float t = std::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
      return t * t;
    });
  }
  if (name == "Splat") {
    // A blot with runs and droplets round it, the same every time.
    return Shape(kSize, kSize, [](Vector2 p) {
      // Five whole waves round the circle vary the radius between 0.36 and 0.48 and meet without a
      // jump where atan2 wraps.
      float blot = Disc(p, {0, 0}, 0.42f + 0.06f * std::sin(std::atan2(p.y, p.x) * 5));
      for (int i = 0; i < 9; ++i) {
        // Each step turns by about 137.5 degrees, so successive blobs land far apart instead of
        // side by side.
        float a = i * 2.39996f, r = 0.35f + 0.07f * (i % 4);
        Vector2 c = Vector2(std::cos(a), std::sin(a)) * r;
        // Blobs shrink from 0.16 to 0.08 as i grows, and each has a droplet further out on the
        // same ray. The farthest droplet ends near 0.96, still on the canvas.
        blot = std::min({blot, Disc(p, c, 0.16f - 0.01f * i),
                         Disc(p, c * (1.5f + 0.1f * (i % 3)), 0.05f + 0.01f * (i % 2))});
      }
      return blot;
    });
  }
  if (name == "HitMarker") {
    return Shape(kSize, kSize, [](Vector2 p) {
      float marks = 1e9f;
      for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
          // One stroke on each diagonal, starting at 0.3 of the way to the corner so the centre
          // stays open.
          marks =
              std::min(marks, Stroke(p, Vector2(sx, sy) * 0.3f, Vector2(sx, sy) * 0.82f, 0.09f));
        }
      }
      return marks;
    });
  }
  const auto& icons = Icons();
  if (auto found = icons.find(name); found != icons.end())
    return Shape(kSize, kSize, found->second);
  return nullptr;
}

}  // namespace rw::built_in
