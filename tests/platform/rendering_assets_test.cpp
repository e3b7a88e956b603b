/*
 * Loads materials, effect profiles and built-in textures the way the game does, and checks both
 * the values read and the wording of the complaints. The fixture gives each test a fresh content
 * directory; a test writes JSON there, opens an Assets on it and asks for things by name. Check
 * reports a problem as text, empty when there is none, while Get throws for the same names. Get
 * hands out one shared object per name, which several tests confirm by comparing references or by
 * changing the object and fetching it again.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/content.h"
#include "platform/rendering.h"
#include "platform/schema.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

class RenderAssetFiles : public ::testing::Test {
 protected:
  RenderAssetFiles() {
    // mkdtemp replaces the six X's in place with a unique suffix, so it needs a writable string
    // and the name must end in them. Each test then has a directory of its own, even when several
    // run at once.
    std::string pattern = (fs::temp_directory_path() / "rotwalker-render-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    fs::create_directories(directory / "materials");
    fs::create_directories(directory / "effects");
  }
  ~RenderAssetFiles() override { fs::remove_all(directory); }
  void Write(const std::string& relative, const std::string& text) {
    // The stream is a temporary, so it closes at the end of this statement and the text is on disk
    // before a library reads it. The subdirectory must already exist, as a stream does not create
    // one.
    std::ofstream(directory / relative) << text;
  }
  fs::path directory;
};

TEST_F(RenderAssetFiles, MaterialReadsColoursAsListsOrHexAndIsSharedByName) {
  Write("materials/Eyes.json", R"({"color": "#ff8000", "emission": [2, 0.5, 0]})");
  Assets library(directory);
  MaterialRef eyes = library.Get<MaterialRef>("Eyes");
  EXPECT_EQ(eyes->name, "Eyes");
  // The middle pair of #ff8000 is 0x80, which is 128 of 255. With no fourth pair, alpha becomes 1.
  EXPECT_NEAR(eyes->color.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(eyes->color.a, 1);
  // A list of three also gets alpha 1, and the 2 is kept, so emission may be brighter than 1.
  EXPECT_EQ(eyes->emission, Color(2, 0.5f, 0, 1));
  EXPECT_EQ(library.Get<MaterialRef>("Eyes"), eyes);
}

TEST_F(RenderAssetFiles, MaterialNamesABuiltInTextureLaidOnAtItsTiling) {
  Write("materials/Wall.json", R"({"color": "#8a4b3a", "texture": "Brick", "tiling": 3})");
  Assets library(directory);
  MaterialRef wall = library.Get<MaterialRef>("Wall");
  EXPECT_EQ(wall->texture, BuiltInTexture("Brick")) << "one picture shared by every material";
  EXPECT_EQ(wall->tiling, 3);
}

TEST(BuiltInTextures, EveryNameGivesAWholePictureWithSomethingDrawnOnIt) {
  for (std::string_view name : BuiltInTextureNames()) {
    SCOPED_TRACE(name);
    TextureRef texture = BuiltInTexture(name);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->rgba.size(), std::size_t(texture->width) * texture->height * 4);
    // Neither blank nor one flat colour: some texels differ from the first.
    std::size_t differing = 0;
    // Steps over four bytes a texel, starting at the second, and compares red and alpha with the
    // first texel's.
    for (std::size_t i = 4; i < texture->rgba.size(); i += 4) {
      differing += texture->rgba[i + 3] != texture->rgba[3] || texture->rgba[i] != texture->rgba[0];
    }
    // More than one texel in fifty must differ: a 64 by 64 picture has 4096 texels, so at least
    // 82.
    EXPECT_GT(differing, texture->rgba.size() / 4 / 50);
  }
  EXPECT_EQ(BuiltInTexture("Velvet"), nullptr);
}

TEST(BuiltInTextures, TheHudsPicturesShareOneAtlasThatHoldsEachWhereItsCornersSay) {
  const TextureRef ring = BuiltInTexture("Ring");
  ASSERT_NE(ring->atlas, nullptr);
  for (std::string_view name : {"Ring", "PillButton", "IconFire", "HitMarker"}) {
    SCOPED_TRACE(name);
    const TextureRef sprite = BuiltInTexture(name);
    ASSERT_EQ(sprite->atlas, ring->atlas) << "one texture for every shape and icon";
    const Texture& atlas = *sprite->atlas;
    // Texel by texel along the middle row, the atlas holds the picture.
    const int row = sprite->height / 2;
    for (int column = 0; column < sprite->width; ++column) {
      // The half added to column and row aims at the middle of a texel. Aiming at its edge could
      // let rounding tip the conversion to int below into the neighbouring texel.
      const Vector2 at = sprite->atlasMin + (sprite->atlasMax - sprite->atlasMin) *
                                                Vector2((column + 0.5f) / sprite->width,
                                                        (row + 0.5f) / sprite->height);
      const int ax = static_cast<int>(at.x * atlas.width),
                ay = static_cast<int>(at.y * atlas.height);
      // The 3 picks the alpha byte, so this compares the shapes' coverage and not their colours.
      ASSERT_EQ(atlas.rgba[(std::size_t(ay) * atlas.width + ax) * 4 + 3],
                sprite->rgba[(std::size_t(row) * sprite->width + column) * 4 + 3])
          << column;
    }
  }
  EXPECT_EQ(BuiltInTexture("Brick")->atlas, nullptr) << "surfaces repeat, so they stand alone";
  EXPECT_EQ(BuiltInTexture("Ring"), BuiltInTexture("Ring"));
}

TEST_F(RenderAssetFiles, BrokenMaterialsSayWhichFileAndWhatIsWrong) {
  Write("materials/Typo.json", R"({"colour": [1, 0, 0]})");
  Write("materials/Short.json", R"({"color": [1, 0]})");
  Write("materials/Garbled.json", R"({"color": )");
  // 1e999 is too large even for a double, so the parser rejects it and can give the position: the
  // number starts at column 12, counting from 1. The 1e39 below fits a double but not a float,
  // whose limit is about 3.4e38, so it is refused later, as a colour, and the message names the
  // field instead.
  Write("materials/Huge.json", R"({"color": [1e999, 0, 0]})");
  Write("materials/Infinite.json", R"({"emission": [1e39, 0, 0]})");
  Write("materials/NoSuchTexture.json", R"({"texture": "Velvet"})");
  Write("materials/NegativeTiling.json", R"({"texture": "Brick", "tiling": -2})");
  // Half a million levels: the message must not print them one inside the other.
  Write("materials/Nested.json",
        "{\"color\": " + std::string(500000, '[') + std::string(500000, ']') + "}");
  Assets library(directory);
  struct Case {
    const char* name;
    const char* mentions;
  };
  for (Case c :
       {Case{"Typo", "unknown field \"colour\""}, Case{"Short", "expected a colour"},
        Case{"Garbled", "Garbled.json"}, Case{"Missing", "no such file"},
        Case{"Huge", "Huge.json: line 1, column 12: color[0]: the number 1e999 is beyond"},
        Case{"Nested", "expected a colour [r, g, b, a] or \"#rrggbb[aa]\", got a list of 1"},
        Case{"Infinite", "Infinite.json: \"emission\": expected a colour"},
        Case{"NoSuchTexture",
             "NoSuchTexture.json: \"texture\": no built-in texture named \"Velvet\""},
        Case{"NegativeTiling", "\"tiling\" must be 0 or more metres"},
        Case{"../effects/x", "plain names only"}}) {
    SCOPED_TRACE(c.name);
    std::string problem = library.Library<MaterialRef>().Check(c.name);
    EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
    EXPECT_THROW(library.Get<MaterialRef>(c.name), RenderContentError);
  }
  EXPECT_EQ(library.Library<MaterialRef>().Check(""), "") << "no material is allowed";
}

TEST_F(RenderAssetFiles, ProfileKeepsOneObjectPerNameSoSwitchesHoldEverywhere) {
  Write("effects/Game.json", R"({"bloom": {"enabled": true, "iterations": 4},
                                 "vignette": {"intensity": 0.6}})");
  Assets library(directory);
  ProfileRef first = library.Get<ProfileRef>("Game");
  EXPECT_TRUE(first->bloom.enabled);
  EXPECT_EQ(first->bloom.iterations, 4);
  EXPECT_FLOAT_EQ(first->vignette.intensity, 0.6f);
  // The file says nothing about colour grading, and an effect left out stays off.
  EXPECT_FALSE(first->colorGrading.enabled);
  first->bloom.enabled = false;
  EXPECT_FALSE(library.Get<ProfileRef>("Game")->bloom.enabled);

  Write("effects/Bad.json", R"({"bloom": {"iterations": 2.5}})");
  EXPECT_NE(
      library.Library<ProfileRef>().Check("Bad").find("\"iterations\" must be a whole number"),
      std::string::npos);
}

TEST(RenderAssets, TheGamesDefaultProfileLoads) {
  EXPECT_EQ(Assets(DefaultContentDirectory()).Library<ProfileRef>().Check("Default"), "");
}

TEST(RenderingRegistration, ComponentsAreAuthoredByTheirNames) {
  ComponentRegistry registry;
  RegisterRenderingComponents(registry);
  for (const char* name : {"Camera", "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "Light",
                           "ParticleSystem", "LineRenderer", "TrailRenderer"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  EXPECT_NE(registry.Find("SkinnedMeshRenderer")->FindField("materials"), nullptr);
  EXPECT_NE(registry.Find("ParticleSystem")->FindMethod("Play"), nullptr);
  const FieldInfo* mesh = registry.Find("MeshFilter")->FindField("mesh");
  ASSERT_NE(mesh, nullptr);
  Assets assets(DefaultContentDirectory());
  // An empty answer means the name is good, as with Check on a library.
  EXPECT_EQ(mesh->type->checkAsset(assets, "Capsule"), "");
  EXPECT_NE(mesh->type->checkAsset(assets, "Teapot").find("no mesh named \"Teapot\""),
            std::string::npos);
}

}  // namespace
}  // namespace rw
