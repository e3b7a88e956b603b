#include "platform/rendering/render_assets.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace rw {
namespace {

using Json = nlohmann::json;

bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

Json ReadJson(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw RenderContentError(path.string() + ": no such file");
  try {
    return Json::parse(file);
  } catch (const Json::parse_error& error) {
    throw RenderContentError(path.string() + ": " + error.what());
  }
}

// [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
Color ReadColor(const Json& value, const std::string& where) {
  if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
      std::all_of(value.begin(), value.end(), [](const Json& c) { return c.is_number(); })) {
    Color color{0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i)
      color[static_cast<int>(i)] = value[i].get<float>();
    return color;
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      Color color{0, 0, 0, 1};
      for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        color[static_cast<int>(channel)] = std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f;
      }
      return color;
    }
  }
  throw RenderContentError(where + ": expected a colour [r, g, b, a] or \"#rrggbb[aa]\", got " +
                           value.dump());
}

// Reads the keys of one JSON object into the fields a table names; any other key, or a
// value of the wrong type, is an error naming the file and the key.
class FieldTable {
 public:
  explicit FieldTable(std::string where) : where_(std::move(where)) {}
  FieldTable& Bool(const char* key, bool& field) {
    return Add(key, [&field, this, key](const Json& v) {
      if (!v.is_boolean()) Fail(key, "true or false", v);
      field = v.get<bool>();
    });
  }
  FieldTable& Float(const char* key, float& field) {
    return Add(key, [&field, this, key](const Json& v) {
      if (!v.is_number()) Fail(key, "a number", v);
      field = v.get<float>();
    });
  }
  FieldTable& Int(const char* key, int& field) {
    return Add(key, [&field, this, key](const Json& v) {
      if (!v.is_number_integer()) Fail(key, "a whole number", v);
      field = v.get<int>();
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
      read(v, where_ + ": \"" + key + "\"");
    });
  }

  void Read(const Json& object) const {
    if (!object.is_object()) throw RenderContentError(where_ + ": expected an object");
    for (const auto& [key, value] : object.items()) {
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
                             value.dump());
  }

  std::string where_;
  std::vector<Entry> entries_;
};

MaterialRef ReadMaterial(const std::filesystem::path& path, std::string_view name) {
  auto material = std::make_shared<rw::Material>();
  material->name = name;
  FieldTable(path.string())
      .Colour("color", material->color)
      .Colour("emission", material->emission)
      .Read(ReadJson(path));
  return material;
}

ProfileRef ReadProfile(const std::filesystem::path& path) {
  auto profile = std::make_shared<PostProcessProfile>();
  auto& grading = profile->colorGrading;
  auto& bloom = profile->bloom;
  auto& ao = profile->ambientOcclusion;
  auto& vignette = profile->vignette;
  auto& grain = profile->grain;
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

std::string AssetTraits<MeshRef>::Check(Assets&, std::string_view name) {
  if (name.empty() || PrimitiveMesh(name)) return "";
  return "no mesh named \"" + std::string(name) +
         "\" (the meshes are Box, Sphere, Capsule, Cylinder, Plane and Quad)";
}

}  // namespace rw
