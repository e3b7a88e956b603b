/*
 * Turns authored JSON files into shared materials and post-processing profiles, and checks mesh
 * and texture names against the built-in sets. A trait's Read vets the name and builds the path,
 * then ReadMaterial or ReadProfile binds keys to the fields of a fresh object through a FieldTable
 * and runs the table over the parsed document. Fields the JSON leaves out keep the defaults of
 * their C++ types. Faults found in a file are thrown as RenderContentError with the path in front,
 * while the Check methods return their complaint as text, empty when the name is good.
 */
#include "platform/rendering/render_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/content/json_text.h"

namespace rw {
namespace {

using Json = nlohmann::json;

// The backslash is refused on every platform, not only where it separates folders, so a name means
// the same everywhere: "rust" passes, "old/rust" and "old\rust" do not.
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

Json ReadJson(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A failed open only sets the stream's state, so without this test a missing file would reach
  // the parser as empty text.
  if (!file) throw RenderContentError(path.string() + ": no such file");
  std::ostringstream text;
  text << file.rdbuf();
  content::JsonFault fault;
  std::optional<Json> document =
      content::ParseJsonText(text.str(), content::JsonShape::kPlain, fault);
  if (!document) {
    // A malformed text gets the extra words in front; a document refused for another reason is
    // described by the fault's message alone.
    throw RenderContentError(path.string() + ": " + (fault.malformed ? "not valid JSON: " : "") +
                             fault.Message());
  }
  return std::move(*document);
}

// A value for a message: lists and objects by their size, as a nested one would not fit
// on a line (nor be printed without recursing through every level).
std::string Shown(const Json& value) {
  if (value.is_array()) return "a list of " + std::to_string(value.size());
  if (value.is_object()) return "an object";
  return value.dump();
}

// [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
Color ReadColor(const Json& value, const std::string& where) {
  // The value is tested as a float, not just as a number: 1e39 is valid JSON but lies beyond
  // float's range and comes out infinite. List components are not clamped, so [2, 1, 0] gives (2,
  // 1, 0, 1).
  if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
      std::all_of(value.begin(), value.end(),
                  [](const Json& c) { return c.is_number() && std::isfinite(c.get<float>()); })) {
    // Alpha starts at 1, so a colour written with three components is opaque.
    Color color{0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i)
      color[static_cast<int>(i)] = value[i].get<float>();
    return color;
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // Length 7 or 9 means three or four whole pairs after the '#', and the digit test from index 1
    // on ensures that stoi below gets two hex digits and cannot throw.
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      Color color{0, 0, 0, 1};
      // i steps over the pairs and channel over the components: "#ff8000" is read at 1, 3 and 5 as
      // 255, 128 and 0, giving about (1, 0.502, 0) with alpha left at 1.
      for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        color[static_cast<int>(channel)] = std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f;
      }
      return color;
    }
  }
  // A string of the wrong shape falls through to here too, so it gets the same message as a value
  // of the wrong type.
  throw RenderContentError(where + ": expected a colour [r, g, b, a] or \"#rrggbb[aa]\", got " +
                           Shown(value));
}

// Reads the keys of one JSON object into the fields a table names; any other key, or a
// value of the wrong type, is an error naming the file and the key.
class FieldTable {
 public:
  // The stored readers hold `this`, the key pointers and references to the target fields, so the
  // table must not be copied or moved before Read, and the targets must outlive it. Callers ensure
  // this by chaining from a temporary to Read in one statement.
  explicit FieldTable(std::string where) : where_(std::move(where)) {}
  FieldTable& Bool(const char* key, bool& field) {
    return Add(key, [&field, this, key](const Json& v) {
      if (!v.is_boolean()) Fail(key, "true or false", v);
      field = v.get<bool>();
    });
  }
  FieldTable& Float(const char* key, float& field) {
    return Add(key, [&field, this, key](const Json& v) {
      if (!v.is_number() || !std::isfinite(v.get<float>())) Fail(key, "a number", v);
      field = v.get<float>();
    });
  }
  FieldTable& Int(const char* key, int& field) {
    return Add(key, [&field, this, key](const Json& v) {
      // The unsigned test catches what the signed ones miss: 18446744073709551615 turns into -1 as
      // an int64 and would pass both limits. A value written as 2.0 is stored as a float and is
      // refused.
      const bool fits = v.is_number_integer() &&
                        v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                        v.get<std::int64_t>() <= std::numeric_limits<int>::max() &&
                        !(v.is_number_unsigned() &&
                          v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()));
      if (!fits) Fail(key, "a whole number", v);
      field = v.get<int>();
    });
  }
  FieldTable& Text(const char* key, std::string& field) {
    return Add(key, [&field, this, key](const Json& v) {
      if (!v.is_string()) Fail(key, "a text", v);
      field = v.get<std::string>();
    });
  }
  FieldTable& Colour(const char* key, Color& field) {
    return Add(key, [&field, this, key](const Json& v) {
      field = ReadColor(v, where_ + ": \"" + key + "\"");
    });
  }
  FieldTable& Object(const char* key, std::function<void(const Json&, const std::string&)> read) {
    return Add(key, [read, this, key](const Json& v) {
      if (!v.is_object()) Fail(key, "an object", v);
      // The key is added to the prefix handed down, so a fault in a nested table shows its whole
      // way in: the path, then "fog", then "density".
      read(v, where_ + ": \"" + key + "\"");
    });
  }

  // Walks the document's keys rather than the table's, so an absent key leaves its field untouched
  // and a misspelt one is caught. Fields read before a fault stay written; both loaders then drop
  // the half-filled object as the exception leaves them.
  void Read(const Json& object) const {
    if (!object.is_object()) throw RenderContentError(where_ + ": expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      auto found = std::find_if(entries_.begin(), entries_.end(),
                                [&](const Entry& entry) { return entry.key == key; });
      if (found == entries_.end()) {
        throw RenderContentError(where_ + ": unknown field \"" + key + "\"");
      }
      found->read(value);
    }
  }

 private:
  struct Entry {
    std::string key;
    std::function<void(const Json&)> read;
  };
  FieldTable& Add(const char* key, std::function<void(const Json&)> read) {
    entries_.push_back({key, std::move(read)});
    return *this;
  }
  [[noreturn]] void Fail(const char* key, const char* expected, const Json& value) const {
    throw RenderContentError(where_ + ": \"" + key + "\" must be " + expected + ", got " +
                             Shown(value));
  }

  std::string where_;
  std::vector<Entry> entries_;
};

MaterialRef ReadMaterial(const std::filesystem::path& path, std::string_view name) {
  auto material = std::make_shared<rw::Material>();
  material->name = name;
  // The file gives the texture by name, so it is held here until the table has run and is then
  // looked up.
  std::string texture;
  FieldTable(path.string())
      .Colour("color", material->color)
      .Colour("emission", material->emission)
      .Text("texture", texture)
      .Float("tiling", material->tiling)
      .Read(ReadJson(path));
  // An empty text counts as no texture given and leaves the material's default in place.
  if (!texture.empty()) {
    material->texture = BuiltInTexture(texture);
    if (!material->texture) {
      throw RenderContentError(path.string() + ": \"texture\": no built-in texture named \"" +
                               texture + "\"");
    }
  }
  // Only the sign needs a test, as Float has already refused numbers that are not finite. Zero is
  // allowed.
  if (material->tiling < 0) {
    throw RenderContentError(path.string() + ": \"tiling\" must be 0 or more metres, got " +
                             std::to_string(material->tiling));
  }
  return material;
}

// Each section of the file has a nested table bound to one part of the profile. The section
// readers run inside the outer Read, while the references they capture are still alive. A section
// may set just some of its keys, and one left out keeps all its defaults.
ProfileRef ReadProfile(const std::filesystem::path& path) {
  auto profile = std::make_shared<PostProcessProfile>();
  auto& grading = profile->colorGrading;
  auto& bloom = profile->bloom;
  auto& ao = profile->ambientOcclusion;
  auto& vignette = profile->vignette;
  auto& grain = profile->grain;
  auto& fog = profile->fog;
  FieldTable(path.string())
      .Object("colorGrading",
              [&](const Json& v, const std::string& where) {
                FieldTable(where)
                    .Bool("enabled", grading.enabled)
                    .Float("exposure", grading.exposure)
                    .Float("contrast", grading.contrast)
                    .Float("saturation", grading.saturation)
                    .Colour("tint", grading.tint)
                    .Read(v);
              })
      .Object("bloom",
              [&](const Json& v, const std::string& where) {
                FieldTable(where)
                    .Bool("enabled", bloom.enabled)
                    .Float("threshold", bloom.threshold)
                    .Float("intensity", bloom.intensity)
                    .Float("blurSize", bloom.blurSize)
                    .Int("iterations", bloom.iterations)
                    .Read(v);
              })
      .Object("ambientOcclusion",
              [&](const Json& v, const std::string& where) {
                FieldTable(where)
                    .Bool("enabled", ao.enabled)
                    .Float("intensity", ao.intensity)
                    .Float("radius", ao.radius)
                    .Read(v);
              })
      .Object("vignette",
              [&](const Json& v, const std::string& where) {
                FieldTable(where)
                    .Bool("enabled", vignette.enabled)
                    .Float("intensity", vignette.intensity)
                    .Float("smoothness", vignette.smoothness)
                    .Colour("color", vignette.color)
                    .Read(v);
              })
      .Object("grain",
              [&](const Json& v, const std::string& where) {
                FieldTable(where)
                    .Bool("enabled", grain.enabled)
                    .Float("intensity", grain.intensity)
                    .Read(v);
              })
      .Object("fog",
              [&](const Json& v, const std::string& where) {
                FieldTable(where)
                    .Bool("enabled", fog.enabled)
                    .Colour("color", fog.color)
                    .Float("density", fog.density)
                    .Colour("skyColor", fog.skyColor)
                    .Colour("moonColor", fog.moonColor)
                    .Read(v);
              })
      .Read(ReadJson(path));
  return profile;
}

void RequirePlainName(std::string_view kind, std::string_view name) {
  if (!PlainName(name)) {
    throw RenderContentError("\"" + std::string(name) + "\" is not a " + std::string(kind) +
                             " name (plain names only, no folders)");
  }
}

}  // namespace

// The name is vetted before it becomes part of a path. It is also stored in the material, whereas
// a profile gets no name from its reader.
MaterialRef AssetTraits<MaterialRef>::Read(const std::filesystem::path& folder,
                                           std::string_view name) {
  RequirePlainName("material", name);
  return ReadMaterial(folder / (std::string(name) + ".json"), name);
}

ProfileRef AssetTraits<ProfileRef>::Read(const std::filesystem::path& folder,
                                         std::string_view name) {
  RequirePlainName("screen-effects profile", name);
  return ReadProfile(folder / (std::string(name) + ".json"));
}

// An empty name passes because it means no texture. For an unknown one the message lists the
// built-in names, gathered at the time of the call so that it follows the set.
std::string AssetTraits<TextureRef>::Check(Assets&, std::string_view name) {
  if (name.empty() || BuiltInTexture(name)) return "";
  std::string known;
  for (std::string_view each : BuiltInTextureNames())
    known += (known.empty() ? "" : ", ") + std::string(each);
  return "no texture named \"" + std::string(name) + "\" (the textures are " + known + ")";
}

// The names in this message are written by hand, so they must be kept in step with what
// PrimitiveMesh accepts.
std::string AssetTraits<MeshRef>::Check(Assets&, std::string_view name) {
  if (name.empty() || PrimitiveMesh(name)) return "";
  return "no mesh named \"" + std::string(name) +
         "\" (the meshes are Box, Sphere, Capsule, Cylinder, Plane and Quad)";
}

}  // namespace rw
