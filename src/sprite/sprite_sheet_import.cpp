/*
 * Reads a JSON sprite-sheet export into an AnimationAsset, checking each value it uses before
 * converting it. FromFile reads the text, FromText parses it, and a Reader walks the tree from the
 * root through clips to frames, passing down a description of the current place for error
 * messages. Materials are loaded first because their count bounds the material index of each
 * frame. The first failure throws an AssetError, so a partly filled asset is never returned. A
 * static initialiser at the end registers FromFile as the loader for the export's file extension.
 */
#include "hop/sprite/sprite_sheet_import.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/json_text.h"
#include "hop/platform/render/material.h"

namespace hop {
namespace {
using json = nlohmann::json;

// A number that keeps its value as a float (a larger double would become infinite and the
// frame's geometry NaN).
bool IsFloat(const json& j) { return IsFiniteFloat(j); }

std::string Describe(const json& j) { return JsonExcerpt(j); }

// Reads one export; every failure names the file and where in it the problem lies.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Being noreturn, it lets callers use a value straight after its check without an else branch.
    // Both parts are shortened because they can carry text from the export, such as a long frame
    // name. An empty place is left out of the message.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw AssetError(file_ + ": " + (where.empty() ? "" : Shorten(where, 120) + ": ") +
                         Shorten(what, 400));
    }

    std::shared_ptr<AnimationAsset> Read(const json& root) {
        if (!root.is_object()) Fail("", "expected a JSON object with \"materials\" and \"clips\"");
        auto asset = std::make_shared<AnimationAsset>();

        // The setting is optional, and without it the asset keeps its default. When the key is
        // present, a wrong value is an error and does not fall back to that default.
        if (auto it = root.find("importSettings"); it != root.end()) {
            // Compared as the integer it is: a wider value must not be truncated into range.
            if (!JsonInt(*it, 0, 1))
                Fail("importSettings",
                     "expected 0 (Simple) or 1 (UseLocalTransfromation), got " + Describe(*it));
            asset->ImportSettings = static_cast<Animation2DImportSettings>(it->get<int>());
        }

        const json* materials = Find(root, "materials");
        if (!materials || !materials->is_array() || materials->empty())
            Fail("materials", "expected a non-empty array of material names");
        // The order of the names matters: frames refer to materials by their position in this
        // list, so an entry that fails to load has to stop the import, as skipping it would shift
        // the later indices.
        for (std::size_t i = 0; i < materials->size(); ++i) {
            const json& m = (*materials)[i];
            std::string where = "materials[" + std::to_string(i) + "]";
            if (!m.is_string()) Fail(where, "expected a material name, got " + Describe(m));
            try {
                // An AssetError from the load is thrown again with this file and the entry's index
                // in front, so the message leads back to the export that named the material.
                asset->Materials.push_back(Assets::Load<Material>(m.get<std::string>()));
            } catch (const AssetError& e) {
                Fail(where, e.what());
            }
            // A load can also end without an exception but with a null pointer, which is refused
            // here so that no frame can refer to an empty entry.
            if (!asset->Materials.back())
                Fail(where, "\"" + m.get<std::string>() + "\" is not a material");
        }

        const json* clips = Find(root, "clips");
        if (!clips || !clips->is_array() || clips->empty())
            Fail("clips", "expected a non-empty array of clips");
        // Clips are appended in file order, so a clip's index in Events equals its index in the
        // export and the number shown in error messages, counted from 0.
        for (std::size_t c = 0; c < clips->size(); ++c)
            asset->Events.push_back(
                ReadClip((*clips)[c], static_cast<int>(c), asset->Materials.size()));
        return asset;
    }

  private:
    // Returns a pointer into the parsed document, valid only while that document lives, or null
    // when the key is missing. A key whose value is JSON null still gives a non-null pointer, so
    // it counts as present and has to pass the type checks.
    static const json* Find(const json& o, const char* key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }

    Animation2DEvent ReadClip(const json& clip, int index, std::size_t materialCount) {
        const std::string where = "clip " + std::to_string(index);
        if (!clip.is_object()) Fail(where, "expected an object, got " + Describe(clip));
        const json* fps = Find(clip, "fps");
        // Zero is accepted as a rate; negative numbers and those that do not fit a finite float
        // are not. The sign is tested on the double, before the conversion to float.
        if (!fps || !IsFloat(*fps) || fps->get<double>() < 0)
            Fail(where, "\"fps\" must be a number of frames per second, 0 or more");
        int flags = 0;
        if (const json* f = Find(clip, "flags")) {
            // Only the range is checked, not the individual bits: 9 means EVENT_LOOP plus
            // EVENT_PING_PONG, and a bit without a name in AnimationFlags passes through
            // unchanged. A missing key means no flags.
            if (!JsonInt(*f, 0, INT32_MAX))
                Fail(where,
                     "\"flags\" must be a non-negative integer of AnimationFlags bits, got " +
                         Describe(*f));
            flags = f->get<int>();
        }
        const json* frames = Find(clip, "frames");
        if (!frames || !frames->is_array() || frames->empty())
            Fail(where, "\"frames\" must be a non-empty array of frames");
        auto list = std::make_shared<Animation2DFrames>();
        list->reserve(frames->size());
        for (std::size_t i = 0; i < frames->size(); ++i)
            list->push_back(ReadFrame((*frames)[i], where, static_cast<int>(i), materialCount));
        return Animation2DEvent(fps->get<float>(), static_cast<AnimationFlags>(flags),
                                std::move(list));
    }

    Animation2DFrame ReadFrame(const json& f, const std::string& clipWhere, int index,
                               std::size_t materialCount) {
        std::string where = clipWhere + ", frame " + std::to_string(index);
        if (!f.is_object()) Fail(where, "expected an object, got " + Describe(f));
        std::string name;
        // The name serves only to make messages easier to follow, as in: clip 0, frame 2
        // ("spin-2"). A name that is not a string is ignored. The two lambdas below capture the
        // place by reference, so their messages include it too.
        if (const json* n = Find(f, "name"); n && n->is_string()) {
            name = n->get<std::string>();
            where += " (\"" + name + "\")";
        }
        // Reads a required array of exactly count integers, which is what lets the code below
        // index the result without a size check. The loop stops at the first bad element, and the
        // message then shows the whole array. With positive set the lowest accepted value is 1;
        // the frame constructor divides by the sheet size, so zero must not get through.
        auto ints = [&](const char* key, std::size_t count, bool positive) {
            const json* v = Find(f, key);
            std::vector<int> out;
            bool ok = v && v->is_array() && v->size() == count;
            for (std::size_t i = 0; ok && i < count; ++i) {
                const json& e = (*v)[i];
                ok = JsonInt(e, positive ? 1 : INT32_MIN, INT32_MAX).has_value();
                if (ok) out.push_back(e.get<int>());
            }
            if (!ok)
                Fail(where, std::string("\"") + key + "\" must be " + std::to_string(count) +
                                (positive ? " positive" : "") + " integers, got " +
                                (v ? Describe(*v) : "nothing"));
            return out;
        };
        auto numbers = [&](const char* key, std::size_t count, std::vector<float> fallback,
                           bool positiveSize) {
            const json* v = Find(f, key);
            if (!v) {
                // An empty fallback marks the key as required. The fallback replaces only a
                // missing key; an array of the wrong length or type is still refused.
                if (fallback.empty()) Fail(where, std::string("\"") + key + "\" is missing");
                return fallback;
            }
            std::vector<float> out;
            bool ok = v->is_array() && v->size() == count;
            for (std::size_t i = 0; ok && i < count; ++i) {
                const json& e = (*v)[i];
                // The finite-float test comes first, because the comparisons on the next step read
                // the element as a double and need it to be a number.
                ok = IsFloat(e);
                // For an image rectangle: left and top at least 0, width and height above 0.
                if (ok && positiveSize) ok = i < 2 ? e.get<double>() >= 0 : e.get<double>() > 0;
                if (ok) out.push_back(e.get<float>());
            }
            if (!ok)
                Fail(where, std::string("\"") + key + "\" must be " + std::to_string(count) +
                                " numbers" +
                                (positiveSize ? " (left, top >= 0; width, height > 0)" : "") +
                                ", got " + Describe(*v));
            return out;
        };

        const json* mat = Find(f, "material");
        int material = 0;
        if (mat) {
            // The list of materials is known to be non-empty here, so subtracting 1 cannot wrap
            // and the default index 0 is valid. With three materials the accepted range is 0 to 2.
            if (!JsonInt(*mat, 0, static_cast<int64_t>(materialCount) - 1))
                Fail(where, "\"material\" must be an index into \"materials\" (0 to " +
                                std::to_string(materialCount - 1) + "), got " + Describe(*mat));
            material = mat->get<int>();
        }
        std::vector<int> sheet = ints("sheet", 2, true);
        std::vector<float> image = numbers("image", 4, {}, true);
        std::vector<int> anchor = ints("anchor", 2, false);
        std::vector<int> position = ints("position", 2, false);
        // Negative factors are allowed, since a negative x scale is how an export asks for a
        // mirrored frame.
        std::vector<float> scale = numbers("scale", 2, {1.0f, 1.0f}, false);
        float angle = 0;
        if (const json* a = Find(f, "angle")) {
            if (!IsFloat(*a))
                Fail(where, "\"angle\" must be a number of degrees, got " + Describe(*a));
            angle = a->get<float>();
        }
        int opacity = 100;
        // Unlike the fields above, a malformed opacity or wav is ignored and not refused, as the
        // frame constructor does not keep either value.
        if (const json* o = Find(f, "opacity"); o && JsonInt(*o, INT32_MIN, INT32_MAX))
            opacity = o->get<int>();
        std::string wav;
        if (const json* w = Find(f, "wav"); w && w->is_string()) wav = w->get<std::string>();

        // The image array is ordered left, top, width, height, but the constructor takes the size
        // first, hence indices 2, 3, 0, 1.
        return Animation2DFrame(material, name, opacity, scale[0], scale[1], angle, anchor[0],
                                anchor[1], wav, position[0], position[1], sheet[0], sheet[1],
                                image[2], image[3], image[0], image[1]);
    }

    std::string file_;
};
}  // namespace

std::shared_ptr<AnimationAsset> SpriteSheetImport::FromText(const std::string& text,
                                                            const std::string& fileName) {
    // A syntax error is reported here with the file name, before a Reader exists to add it. The
    // parsed tree stays alive in root for the whole of Read, which Find's pointers depend on.
    std::string error;
    std::optional<json> root = ParseJson(text, error);
    if (!root) throw AssetError(fileName + ": " + error);
    return Reader(fileName).Read(*root);
}

std::shared_ptr<AnimationAsset> SpriteSheetImport::FromFile(const std::string& file) {
    FileRead r = ReadFile(file, kAssetFileCap);
    if (!r.ok()) throw AssetError(file + ": cannot be read (" + r.error + ")");
    return FromText(r.text, file);
}

namespace {
// The variable exists for its initialiser, which registers the loader during static
// initialisation; its value is not read. The loader ignores the asset name and passes the path on,
// so import errors show the file's path.
[[maybe_unused]] const bool registered = Assets::RegisterLoader<AnimationAsset>(
    "sprite animation", {".anim.json"},
    [](const std::string&, const std::filesystem::path& file) -> std::shared_ptr<Asset> {
        return SpriteSheetImport::FromFile(file.string());
    });
}  // namespace

}  // namespace hop
