// Tiling surface details for the world, grey around white so the material's colour stays
// the colour: each is periodic noise and a pattern (seams, planks, ridges) on 256 texels
// that repeat without a seam.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/rendering/built_in_textures.h"

namespace rw::built_in {
namespace {

// Side of the square tile in texels; at four bytes a texel one texture takes 256 * 256 * 4 =
// 262144 bytes.
constexpr int kSize = 256;

// Mixes a cell and a seed into 32 bits. Unsigned arithmetic wraps by definition, so large products
// are well defined and the same input gives the same texture on each run. The shifts bring high
// bits down, since callers read just the low 8 or 16.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Value at a lattice point, repeating after `period` points, which must be above 0. C++ keeps the
// sign of the dividend in %, hence the added period: with period 4, -1 becomes 3, and 4 becomes 0.
float Lattice(int x, int y, int period, std::uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Smooth noise in [0, 1] with `cells` cells across the tile, so it wraps at the tile's edge.
float Noise(float u, float v, int cells, std::uint32_t seed) {
  float x = u * cells, y = v * cells;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Eases the fraction so the slope is zero at both cell borders and no creases show there: 0.25
  // becomes 0.0625 * 2.5 = 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // In the last cell x0 + 1 equals `cells`, which Lattice wraps to column 0; that is what joins
  // the right edge to the left.
  float a = Lattice(x0, y0, cells, seed), b = Lattice(x0 + 1, y0, cells, seed);
  float c = Lattice(x0, y0 + 1, cells, seed), d = Lattice(x0 + 1, y0 + 1, cells, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves from `cells` upwards, each half as strong, in [0, 1].
float Fractal(float u, float v, int cells, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0, strength = 1;
  for (int i = 0; i < octaves; ++i) {
    // Shifting doubles the cell count per octave, 4, 8, 16 and so on, so whole cells still fit the
    // tile and each octave wraps. The changed seed keeps octaves from repeating one another.
    sum += Noise(u, v, cells << i, seed + static_cast<std::uint32_t>(i)) * strength;
    weight += strength;
    strength *= 0.5f;
  }
  // Dividing by the summed strengths (1.75 for three octaves) keeps the result in [0, 1].
  // `octaves` must be at least 1, or this is 0 / 0.
  return sum / weight;
}

// Picks single texels at random, about `share` of them: 0.08 marks some 8 in 100. Paint samples
// texel centres, so u * kSize truncates back to the texel's own column.
float Speckle(float u, float v, std::uint32_t seed, float share) {
  int x = static_cast<int>(u * kSize), y = static_cast<int>(v * kSize);
  return (Hash(x, y, seed) & 0xffffu) / 65535.0f < share ? 1.0f : 0.0f;
}

// Returns brightness (about 0.5 to 1.1) at (u, v) in [0, 1).
using Pattern = std::function<float(float, float)>;

TextureRef Paint(const Pattern& brightness) {
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = kSize;
  texture->rgba.resize(std::size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Sampling at centres keeps u and v between 0.5 / 256 and 255.5 / 256, so they never reach
      // 1. Patterns may run past 1; the clamp turns that into full white.
      float b = std::clamp(brightness((x + 0.5f) / kSize, (y + 0.5f) / kSize), 0.0f, 1.0f);
      std::uint8_t* px = &texture->rgba[(std::size_t(y) * kSize + x) * 4];
      px[0] = px[1] = px[2] = static_cast<std::uint8_t>(std::lround(b * 255));
      px[3] = 255;
    }
  }
  return texture;
}

// 0 on a line of the grid with `count` lines across, rising to 1 `width` (tile units) away.
float Seam(float t, int count, float width) {
  float f = t * count;
  // Distance to the nearest line, back in tile units. With 2 lines, t = 0.498 gives f = 0.996 and
  // d = 0.002; at width 0.006 the result is 0.33. Lines also fall on t = 0 and 1, half on each
  // side of the tile's edge.
  float d = std::abs(f - std::round(f)) / count;
  return std::clamp(d / width, 0.0f, 1.0f);
}

}  // namespace

// Paints a new texture on each call and keeps none. Names match exactly, and an unknown one gives
// nullptr, which the caller has to expect.
TextureRef MakeSurface(std::string_view name) {
  if (name == "Asphalt") {
    return Paint([](float u, float v) {
      float grain = Fractal(u, v, 16, 4, 11);
      float stones = Speckle(u, v, 12, 0.08f) * 0.12f;
      float patches = Fractal(u, v, 2, 2, 13);
      return 0.72f + 0.22f * grain + stones - 0.1f * patches;
    });
  }
  if (name == "Concrete") {
    return Paint([](float u, float v) {
      float mottle = Fractal(u, v, 4, 5, 21);
      float pits = Speckle(u, v, 22, 0.02f) * 0.15f;
      // The smaller Seam is the nearer line, so a slab darkens to 0.75 at its border in either
      // direction.
      float slab = 0.75f + 0.25f * std::min(Seam(u, 2, 0.006f), Seam(v, 2, 0.006f));
      return (0.78f + 0.24f * mottle - pits) * slab;
    });
  }
  if (name == "Corrugated") {
    return Paint([](float u, float v) {
      // Sixteen whole waves fit the tile, one per 16 texels, so the ridges meet at its edge.
      float ridge = 0.5f + 0.5f * std::cos(u * 16 * 6.2831853f);
      float rust = Fractal(u, v, 4, 4, 31);
      float streak = Fractal(u * 0.25f, v, 8, 2, 32);
      return 0.62f + 0.32f * ridge - 0.18f * std::max(0.0f, rust - 0.55f) * 3 - 0.06f * streak;
    });
  }
  if (name == "Wood") {
    return Paint([](float u, float v) {
      int plank = static_cast<int>(v * 6);
      // One hash per plank sets both its grain's phase and its tone, so planks differ while
      // staying even along their length.
      float offset = static_cast<float>(Hash(plank, 0, 41) & 0xff) / 255.0f;
      float grain = 0.5f + 0.5f * std::sin((u * 3 + offset) * 40 + 6 * Fractal(u, v, 4, 3, 42));
      float tone = 0.85f + 0.15f * offset;
      return (0.7f + 0.22f * grain) * tone * (0.7f + 0.3f * Seam(v, 6, 0.006f));
    });
  }
  if (name == "Grass") {
    return Paint([](float u, float v) {
      float blades = Fractal(u, v, 32, 3, 51);
      float clumps = Fractal(u, v, 4, 3, 52);
      return 0.62f + 0.3f * blades + 0.15f * clumps + Speckle(u, v, 53, 0.05f) * 0.1f;
    });
  }
  if (name == "Dirt") {
    return Paint([](float u, float v) {
      float soil = Fractal(u, v, 8, 5, 61);
      float pebbles = Speckle(u, v, 62, 0.04f) * 0.15f;
      return 0.66f + 0.34f * soil + pebbles;
    });
  }
  if (name == "Brick") {
    return Paint([](float u, float v) {
      constexpr int kRows = 8, kColumns = 4;
      int row = static_cast<int>(v * kRows);
      // Odd rows move half a brick, 0.125. The modulo below brings column 4 back to 0, so a brick
      // cut by the tile's right edge has the same tone as its other half on the left.
      float shifted = u + (row % 2 ? 0.5f / kColumns : 0.0f);
      int column = static_cast<int>(shifted * kColumns) % kColumns;
      float mortar = std::min(Seam(v, kRows, 0.008f), Seam(shifted, kColumns, 0.006f));
      float tone = 0.8f + 0.2f * static_cast<float>(Hash(column, row, 71) & 0xff) / 255.0f;
      float face = tone * (0.85f + 0.15f * Fractal(u, v, 16, 3, 72));
      // Below 1 the point lies in a joint, which runs from 1.05 on its centre line to 0.85 at its
      // border; elsewhere the brick face shows.
      return mortar < 1 ? 1.05f - 0.2f * mortar : face;
    });
  }
  if (name == "Plaster") {
    return Paint([](float u, float v) {
      float stain = Fractal(u, v * 0.5f, 3, 4, 81);
      return 0.86f + 0.14f * Fractal(u, v, 24, 2, 82) - 0.2f * std::max(0.0f, stain - 0.55f);
    });
  }
  if (name == "Metal") {
    return Paint([](float u, float v) {
      float brushed = Fractal(u * 0.1f, v, 64, 2, 91);
      // Squeezing v by 0.05 makes 20 rows share one hash, so a speckle becomes a scratch one texel
      // wide and 20 long.
      float scratches = Speckle(u, v * 0.05f, 92, 0.01f) * 0.1f;
      return 0.8f + 0.15f * brushed + scratches - 0.12f * Fractal(u, v, 3, 3, 93);
    });
  }
  if (name == "Cloth") {
    return Paint([](float u, float v) {
      float weave = 0.5f + 0.25f * (std::sin(u * kSize * 1.6f) + std::sin(v * kSize * 1.6f));
      float grime = Fractal(u, v, 4, 4, 101);
      return 0.75f + 0.12f * weave - 0.3f * std::max(0.0f, grime - 0.5f) + 0.1f;
    });
  }
  if (name == "Skin") {
    return Paint([](float u, float v) {
      float blotch = Fractal(u, v, 6, 4, 111);
      // The noise passes through 0.5 along winding lines, so keeping just 0.48 to 0.52 leaves thin
      // veins.
      float veins = std::abs(Fractal(u, v, 3, 3, 112) - 0.5f) < 0.02f ? 0.15f : 0.0f;
      return 0.82f + 0.2f * blotch - veins;
    });
  }
  if (name == "Tiles") {
    return Paint([](float u, float v) {
      constexpr int kTiles = 4;
      int column = static_cast<int>(u * kTiles), row = static_cast<int>(v * kTiles);
      float grout = std::min(Seam(u, kTiles, 0.01f), Seam(v, kTiles, 0.01f));
      // Tiles differ a little in tone and wear, and dirt gathers along the grout, so a lit
      // floor shows its grid instead of one pale sheet.
      float tone = 0.84f + 0.12f * static_cast<float>(Hash(column, row, 121) & 0xff) / 255.0f;
      float wear = 0.08f * Fractal(u, v, 8, 3, 122);
      float face = tone - wear + 0.05f * Fractal(u, v, 32, 2, 123);
      // Grout rises from 0.45 on the line to 0.8 at its border, then gives way to the tile.
      return grout < 1 ? 0.45f + 0.35f * grout : face;
    });
  }
  return nullptr;
}

}  // namespace rw::built_in
