/*
 * Turns the JSON text of a scene or prefab file into game objects, and lists the scene files with
 * the names that load them. A build has two passes over one parsed document: BuildObject creates
 * the object tree and queues each component, then ReadComponents fills the component fields, so
 * that a reference may point to an object further down the file. The queue points into the parsed
 * JSON, which must therefore outlive the Builder. A prefab named along the way is loaded through
 * Assets, which starts another Builder inside the current one; they share the limits in Budget().
 * Bad input throws LoadError, and the half-built scene is destroyed as the exception unwinds.
 */
#include "hop/platform/data/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/clone.h"
#include "hop/platform/data/json_text.h"
#include "hop/platform/data/reflect.h"

namespace hop {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Both are defined here because the header only forward-declares Scene, and destroying holder_
// needs the complete type.
Prefab::Prefab() = default;
Prefab::~Prefab() = default;

namespace {

// Names a value's type for the "expected ..., got ..." messages. Floats and integers are told
// apart, so 3.0 in an integer field reads "expected an integer, got a number".
std::string TypeOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        default:
            return "a value";
    }
}

// The path of element `i` of the object list at `list` ("$.objects", "...children"): by the
// object's name when it has one (`$.objects["StarA"]`), which is what a reader looks for in the
// file, else by its index.
std::string ObjectPath(const std::string& list, const json& j, std::size_t i) {
    // find("name") is only meaningful on an object, and the element may be anything here: the path
    // is made before BuildObject checks the type. Dumping the name as JSON adds the quotes and
    // escapes any inside it.
    if (j.is_object())
        if (auto n = j.find("name"); n != j.end() && n->is_string())
            return list + "[" + json(Shorten(n->get<std::string>(), 40)).dump() + "]";
    return list + "[" + std::to_string(i) + "]";
}

// What one build may use, counted across the prefab files it loads (each is built by a Builder
// of its own, inside the first): how deep objects and prefab files nest, and how many objects
// are made. A chain of files each holding the next, or prefabs that each hold several of the
// next, stop at these bounds with a message instead of running the stack or the memory out.
struct BuildBudget {
    int builders = 0;  // builds in progress: the first starts the count afresh
    int depth = 0;
    std::size_t objects = 0;
};
// One instance shared by nested Builders. A nested build is reached through Assets::Load, which
// takes only a name, so the running counts cannot be handed down as an argument.
BuildBudget& Budget() {
    static BuildBudget b;
    return b;
}

// Builds objects of one file into a scene, collecting component data for the second pass.
class Builder {
  public:
    // Only the outermost Builder resets the counts; its own entry is the 1. A nested one finds
    // builders above zero and adds to the running totals. The destructor also runs when a build
    // throws, so the next outermost build starts afresh.
    Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {
        if (Budget().builders++ == 0) Budget() = BuildBudget{1, 0, 0};
    }
    ~Builder() { --Budget().builders; }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // Being noreturn lets callers use a value straight after checking it, as Require does with its
    // iterator.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        // Paths and names come from the file: a message quotes only their start.
        throw LoadError(file_ + ": " + Shorten(path, 160) + ": " + Shorten(what, 400));
    }

    const json& Require(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(path, std::string("missing \"") + key + "\"");
        return *it;
    }

    // Objects and prefab files are built recursively: one depth for the whole build, whatever
    // file a level is in, so that no chain of files runs the stack out; and one count of objects.
    static constexpr int kMaxDepth = 100;
    static constexpr std::size_t kMaxObjects = 100000;

    // Enters one level of nesting (an object, or a prefab file) for its lifetime.
    class Level {
      public:
        // Throws before it counts: a constructor that throws gets no destructor call, so depth
        // stays balanced. At depth 99 one more level is allowed and makes 100; the next one is
        // refused. A prefab instance whose file has to be read takes two levels, one for the
        // instance and one for the prefab's root inside it.
        Level(const Builder& b, const std::string& path) {
            if (Budget().depth >= kMaxDepth)
                b.Fail(path, "objects nested deeper than " + std::to_string(kMaxDepth) +
                                 " levels (prefab files included)");
            ++Budget().depth;
        }
        ~Level() { --Budget().depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };

    // Called after the objects exist, so the total may pass the limit by the size of one clone
    // before the build stops. The first use of a ten-object prefab that is not loaded yet counts
    // 20, ten while its own file is built and ten for the clone; a later use of the loaded prefab
    // counts 10.
    void Made(std::size_t objects, const std::string& path) const {
        Budget().objects += objects;
        if (Budget().objects > kMaxObjects)
            Fail(path, "more than " + std::to_string(kMaxObjects) +
                           " objects in one file with the prefabs it uses");
    }

    // Creates one object and, depth first, its children. A null parent makes a root. The scene
    // owns the result; the returned pointer only refers to it. Component fields are not set here,
    // only queued in pending_.
    GameObject* BuildObject(const json& j, Transform* parent, const std::string& path) {
        if (!j.is_object()) Fail(path, "expected an object, got " + TypeOf(j));
        const Level level(*this, path);
        static const std::set<std::string> allowed = {"name",     "tag",      "layer", "active",
                                                      "position", "rotation", "scale", "components",
                                                      "children", "prefab"};
        // Refusing unknown keys turns a misspelling such as "postion" into an error instead of an
        // object silently left at its default place.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key()))
                Fail(path, "unknown key \"" + Shorten(it.key(), 40) + "\" of an object");

        GameObject* go = nullptr;
        if (auto p = j.find("prefab"); p != j.end()) {
            if (!p->is_string())
                Fail(path + ".prefab", "expected a prefab name, got " + TypeOf(*p));
            // Refused here, so the component and child loops further down only run for objects
            // written out in full.
            if (j.contains("components") || j.contains("children"))
                Fail(path, "a prefab instance cannot add components or children");
            std::shared_ptr<Prefab> prefab = LoadPrefab(p->get<std::string>(), path + ".prefab");
            // CloneTree returns just the root of the copy, so the number of objects it made is
            // taken from the growth of the scene's count.
            const std::size_t before = scene_.objectCount();
            go = CloneTree(scene_, *prefab->root(), parent);
            Made(scene_.objectCount() - before, path);
            // The name is optional for an instance, which otherwise keeps the one it was cloned
            // with. From here on, instances and plain objects share the same code: a key that is
            // absent leaves the object's present value alone, which for an instance is the
            // prefab's.
            if (auto n = j.find("name"); n != j.end()) go->name = String(*n, path + ".name");
        } else {
            go = scene_.CreateGameObject(String(Require(j, "name", path), path + ".name"), parent);
            Made(1, path);
        }
        if (auto t = j.find("tag"); t != j.end()) go->tag = String(*t, path + ".tag");
        if (auto l = j.find("layer"); l != j.end()) {
            // An unsigned value too large for int64_t, such as 18446744073709551615, converts to a
            // negative number and is caught by the first comparison, so the narrowing to int below
            // stays within 0 to 31.
            if (!l->is_number_integer() || l->get<int64_t>() < 0 || l->get<int64_t>() > 31)
                Fail(path + ".layer", "expected an integer from 0 to 31, got " + JsonExcerpt(*l));
            go->layer = l->get<int>();
        }
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) Fail(path + ".active", "expected a boolean, got " + TypeOf(*a));
            Lifecycle::SetActiveFlag(*go, a->get<bool>());
        }
        Transform* tr = go->transform();
        if (auto v = j.find("position"); v != j.end())
            tr->SetLocalPosition(Vec3(*v, path + ".position"));
        if (auto v = j.find("rotation"); v != j.end())
            tr->SetLocalEulerAngles(Vec3(*v, path + ".rotation"));
        if (auto v = j.find("scale"); v != j.end()) tr->SetLocalScale(Vec3(*v, path + ".scale"));

        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array())
                Fail(path + ".components", "expected an array, got " + TypeOf(*cs));
            for (std::size_t i = 0; i < cs->size(); ++i) {
                const json& cj = (*cs)[i];
                std::string cpath = path + ".components[" + std::to_string(i) + "]";
                if (!cj.is_object()) Fail(cpath, "expected an object, got " + TypeOf(cj));
                std::string type = String(Require(cj, "type", cpath), cpath + ".type");
                auto comp = ComponentRegistry::Create(type);
                if (!comp) Fail(cpath + ".type", "unknown component type \"" + type + "\"");
                if (auto e = cj.find("enabled"); e != cj.end()) {
                    if (!e->is_boolean())
                        Fail(cpath + ".enabled", "expected a boolean, got " + TypeOf(*e));
                    Lifecycle::SetEnabledFlag(*comp, e->get<bool>());
                }
                // The raw pointer is taken before ownership moves to the object. The queue needs
                // it in the second pass, by which time comp is empty.
                Component* raw = comp.get();
                Lifecycle::AttachLoaded(*go, std::move(comp));
                pending_.push_back({raw, &cj, cpath, type});
            }
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) Fail(path + ".children", "expected an array, got " + TypeOf(*ch));
            // The index runs in file order, and each child is finished with its whole subtree
            // before the next begins. The Level held by this call stays in force meanwhile, which
            // is how depth adds up along a branch.
            for (std::size_t i = 0; i < ch->size(); ++i)
                BuildObject((*ch)[i], tr, ObjectPath(path + ".children", (*ch)[i], i));
        }
        return go;
    }

    // Second pass: component fields, once every object of the file exists.
    void ReadComponents() {
        // Reflect hands the component's fields to reader.Field, which looks each one up in the
        // JSON. A field the file does not mention keeps the value the component was created with.
        for (const auto& p : pending_) {
            FieldReader reader(*this, *p.data, p.path);
            p.component->Reflect(reader);
            // This check has to follow Reflect, since only then does the reader know which names
            // exist. "type" and "enabled" were already used by BuildObject and are not fields. The
            // message lists the known fields to help find a misspelling.
            for (auto it = p.data->begin(); it != p.data->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                if (!reader.seen.count(it.key())) {
                    std::string known;
                    for (const auto& n : reader.names) known += (known.empty() ? "" : ", ") + n;
                    Fail(p.path + "." + Shorten(it.key(), 40),
                         "unknown field of " + p.type +
                             (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
                }
            }
        }
    }

    std::string String(const json& j, const std::string& path) const {
        if (!j.is_string()) Fail(path, "expected a string, got " + TypeOf(j));
        return j.get<std::string>();
    }
    // Integers are accepted as well. A number such as 1e300 is valid JSON but does not fit a
    // float, and is refused before the conversion.
    float Number(const json& j, const std::string& path) const {
        if (!j.is_number()) Fail(path, "expected a number, got " + TypeOf(j));
        if (!IsFiniteFloat(j))
            Fail(path, "expected a number within the range of a float, got " + JsonExcerpt(j));
        return j.get<float>();
    }
    int32_t Int32(const json& j, const std::string& path, const char* expected) const {
        if (!j.is_number_integer())
            Fail(path, std::string("expected ") + expected + ", got " + TypeOf(j));
        // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would
        // become -1 and pass the signed test. 2147483647 is accepted and 2147483648 refused.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                              : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
        if (!fits) Fail(path, "expected a 32-bit integer, got " + JsonExcerpt(j));
        return static_cast<int32_t>(j.get<int64_t>());
    }
    // With two numbers, z keeps the value a new Vector3 has. The index in the path lets a message
    // point at the bad element, as in "position[1]".
    Vector3 Vec3(const json& j, const std::string& path) const {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3))
            Fail(path, "expected [x, y] or [x, y, z], got " + TypeOf(j));
        Vector3 v;
        for (std::size_t i = 0; i < j.size(); ++i)
            v[static_cast<int>(i)] = Number(j[i], path + "[" + std::to_string(i) + "]");
        return v;
    }
    Color ColorOf(const json& j, const std::string& path) const {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            // Reads the two hex digits at an offset as a fraction of 255. It must only be called
            // once ok holds, because std::stoi throws on text without digits. "#ff8000" gives ff =
            // 255/255 = 1, 80 = 128/255, about 0.502, and 00 = 0, with alpha 1 as the text has
            // seven characters.
            auto hex = [&](std::size_t at) {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok)
                Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonExcerpt(j));
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            Fail(path, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + TypeOf(j));
        // Alpha starts at 1 so that three numbers give an opaque colour. The numbers are stored as
        // written, without being limited to 0 to 1.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            c[i] = Number(j[i], path + "[" + std::to_string(i) + "]");
        return {c[0], c[1], c[2], c[3]};
    }

    // Loads a prefab by name and rethrows any failure as an error of this file at `path`, so the
    // message leads from the file being built to the cause. If a holds b and b holds a, reading is
    // [a, b] when a is asked for again, and the search below stops it.
    std::shared_ptr<Prefab> LoadPrefab(const std::string& name, const std::string& path) {
        // A prefab is cached only once it is loaded, so one that includes itself (directly or
        // through others) would be read again and again: the names being read are kept here.
        static std::vector<std::string> reading;
        if (std::find(reading.begin(), reading.end(), name) != reading.end())
            Fail(path, "prefab \"" + name + "\" includes itself");
        reading.push_back(name);
        // Takes the name off on every way out, exceptions included. A name left behind by a failed
        // load would make the next attempt report that the prefab includes itself.
        struct Pop {
            ~Pop() { reading.pop_back(); }
        } pop;
        try {
            return Assets::Load<Prefab>(name);
        } catch (const AssetError& e) {
            Fail(path, e.what());
        } catch (const LoadError& e) {
            // Chains of prefabs make long messages: the innermost reason, at the end, is kept.
            Fail(path, ShortenMiddle(std::string("in prefab \"") + name + "\": " + e.what(), 390));
        }
    }

    // Reads one field's value from `j`; `path` names the field in error messages. Each kind with
    // more than one check has a reader of its own below.
    void ReadValue(void* field, const FieldOps& ops, const json& j, const std::string& path) {
        switch (ops.kind) {
            case FieldKind::Bool:
                if (!j.is_boolean()) Fail(path, "expected a boolean, got " + TypeOf(j));
                *static_cast<bool*>(field) = j.get<bool>();
                return;
            case FieldKind::Int:
                *static_cast<int32_t*>(field) = Int32(j, path, "an integer");
                return;
            case FieldKind::Enum:
                ops.setInt(field, Int32(j, path, "an integer (enum value)"));
                return;
            case FieldKind::Float:
                *static_cast<float*>(field) = Number(j, path);
                return;
            case FieldKind::String:
                *static_cast<std::string*>(field) = String(j, path);
                return;
            case FieldKind::Vector2:
                *static_cast<Vector2*>(field) = Vec2(j, path);
                return;
            case FieldKind::Vector3:
                *static_cast<Vector3*>(field) = Vec3(j, path);
                return;
            case FieldKind::Quaternion:
                *static_cast<Quaternion*>(field) = Quaternion::Euler(Vec3(j, path));
                return;
            case FieldKind::Color:
                *static_cast<Color*>(field) = ColorOf(j, path);
                return;
            case FieldKind::Rect:
                *static_cast<Rect*>(field) = RectOf(j, path);
                return;
            case FieldKind::Bounds:
                *static_cast<Bounds*>(field) = BoundsOf(j, path);
                return;
            case FieldKind::ObjectRef:
                ReadRef(field, ops, j, path);
                return;
            case FieldKind::AssetRef:
                ReadAsset(field, ops, j, path);
                return;
            case FieldKind::List:
                ReadList(field, ops, j, path);
                return;
            case FieldKind::Struct:
                ReadStruct(field, ops, j, path);
                return;
        }
    }

    // Vec3 runs first and settles that `j` is an array of two or three numbers; the size test then
    // refuses the third.
    Vector2 Vec2(const json& j, const std::string& path) const {
        Vector3 v = Vec3(j, path);
        if (j.size() != 2) Fail(path, "expected [x, y]");
        return Vector2{v.x, v.y};
    }
    Rect RectOf(const json& j, const std::string& path) const {
        if (!j.is_array() || j.size() != 4)
            Fail(path, "expected [x, y, width, height], got " + TypeOf(j));
        float v[4];
        for (std::size_t i = 0; i < 4; ++i)
            v[i] = Number(j[i], path + "[" + std::to_string(i) + "]");
        return Rect{v[0], v[1], v[2], v[3]};
    }
    Bounds BoundsOf(const json& j, const std::string& path) const {
        if (!j.is_object())
            Fail(path, "expected {\"center\": [..], \"size\": [..]}, got " + TypeOf(j));
        Vector3 c = Vec3(Require(j, "center", path), path + ".center");
        Vector3 s = Vec3(Require(j, "size", path), path + ".size");
        return Bounds{c, s};
    }

    void ReadAsset(void* field, const FieldOps& ops, const json& j, const std::string& path) {
        if (j.is_null()) {
            ops.setAsset(field, nullptr);
            return;
        }
        // Requiring exactly one key refuses stray ones, and the contains test is what allows
        // j["asset"] below: indexing a const JSON object by a missing key is undefined.
        if (!j.is_object() || !j.contains("asset") || j.size() != 1)
            Fail(path, "expected {\"asset\": \"name\"} or null, got " + TypeOf(j));
        std::string name = String(j["asset"], path + ".asset");
        try {
            ops.setAsset(field, Assets::Load(*ops.assetType, name));
        } catch (const AssetError& e) {
            Fail(path, e.what());
        } catch (const LoadError& e) {
            Fail(path, e.what());
        }
    }

    void ReadList(void* field, const FieldOps& ops, const json& j, const std::string& path) {
        if (!j.is_array()) Fail(path, "expected an array, got " + TypeOf(j));
        // The list takes the length of the array before its elements are filled, since `at` needs
        // them to exist. An empty array therefore leaves an empty list, whatever the field held
        // before.
        ops.resize(field, j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            ReadValue(ops.at(field, i), *ops.element, j[i], path + "[" + std::to_string(i) + "]");
    }

    void ReadStruct(void* field, const FieldOps& ops, const json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, "expected an object, got " + TypeOf(j));
        // Works as ReadComponents does for a component: the record's own fields go through a
        // reader, then keys that no field claimed are refused. Members the file leaves out keep
        // their values.
        FieldReader reader(*this, j, path);
        ops.reflect(field, reader);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!reader.seen.count(it.key()))
                Fail(path + "." + Shorten(it.key(), 40), "unknown field");
    }

    // Points a field at an object of this scene or at a prefab's root, which is not cloned. It
    // relies on the second pass: in the first, an object further down the file would not exist
    // yet.
    void ReadRef(void* field, const FieldOps& ops, const json& j, const std::string& path) {
        if (j.is_null()) {
            ops.setRef(field, nullptr);
            return;
        }
        if (!j.is_object() || j.size() != 1 || !(j.contains("object") || j.contains("prefab")))
            Fail(path, "expected {\"object\": \"path\"}, {\"prefab\": \"name\"} or null, got " +
                           TypeOf(j));
        GameObject* go = nullptr;
        std::string what;
        if (j.contains("object")) {
            what = String(j["object"], path + ".object");
            go = scene_.Find("/" + what, true);
            if (!go) Fail(path, "no object at path \"" + what + "\" in this file");
        } else {
            what = String(j["prefab"], path + ".prefab");
            // A prefab a field names is a level too: one whose fields name the next, and so on,
            // builds one inside the other.
            const Level level(*this, path);
            go = LoadPrefab(what, path)->root();
        }
        // Picks from the object what the field's type calls for. Null means the object was found
        // but does not have it, which is reported apart from a path that leads nowhere.
        Object* target = ops.pick(go);
        if (!target)
            Fail(path, "object \"" + what + "\" has no component of the type this field needs");
        ops.setRef(field, target);
    }

    // Connects Reflect to the JSON. `names` gathers every field offered and serves the error text;
    // `seen` holds those also present in the file, and a key outside it is unknown.
    class FieldReader : public FieldVisitor {
      public:
        FieldReader(Builder& b, const json& data, std::string path)
            : b_(b), data_(data), path_(std::move(path)) {}
        void Field(std::string_view name, void* field, const FieldOps& ops) override {
            names.emplace_back(name);
            auto it = data_.find(std::string(name));
            if (it == data_.end()) return;
            seen.insert(std::string(name));
            b_.ReadValue(field, ops, *it, path_ + "." + std::string(name));
        }
        std::set<std::string> seen;
        std::vector<std::string> names;

      private:
        Builder& b_;
        const json& data_;
        std::string path_;
    };

  private:
    // A component waiting for its fields. `component` belongs to its object and `data` points into
    // the document that LoadText or LoadPrefabText holds, so neither may go away before
    // ReadComponents has run.
    struct PendingComponent {
        Component* component;
        const json* data;
        std::string path;
        std::string type;
    };
    Scene& scene_;
    std::string file_;
    std::vector<PendingComponent> pending_;
};

json Parse(const std::string& text, const std::string& file) {
    std::string error;
    std::optional<json> j = ParseJson(text, error);
    if (!j) throw LoadError(file + ": " + error);
    return std::move(*j);
}

std::string ReadSceneFile(const fs::path& file) {
    FileRead r = ReadFile(file.string(), kAssetFileCap);
    if (!r.ok()) throw LoadError(file.string() + ": cannot be read (" + r.error + ")");
    return std::move(r.text);
}

// Returns at least one name or throws, which is why LoadText can take names.front() without a
// check.
std::vector<std::string> Names(const json& j, const std::string& file) {
    if (!j.is_object()) throw LoadError(file + ": $: expected an object, got " + TypeOf(j));
    auto it = j.find("names");
    if (it == j.end() || !it->is_array() || it->empty())
        throw LoadError(file + ": $.names: expected a non-empty array of scene names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string())
            throw LoadError(file + ": $.names[" + std::to_string(i) + "]: expected a string");
        names.push_back((*it)[i].get<std::string>());
    }
    return names;
}

// Adapts LoadPrefabFile to the loader signature; the asset name is not needed, as the prefab is
// named after its root object.
std::shared_ptr<Asset> LoadPrefabAsset(const std::string&, const fs::path& file) {
    return SceneLoader::LoadPrefabFile(file);
}
// Registration happens as a side effect of initializing this constant, whose value is not read
// anywhere.
[[maybe_unused]] const bool prefabLoader =
    Assets::RegisterLoader<Prefab>("prefab", {".json"}, &LoadPrefabAsset);

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadText(const std::string& text, const std::string& file) {
    json j = Parse(text, file);
    std::vector<std::string> names = Names(j, file);
    auto scene = std::make_unique<Scene>(names.front());
    scene->names = names;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "names" && it.key() != "objects")
            throw LoadError(file + ": $." + Shorten(it.key(), 40) +
                            ": unknown key of a scene file");
    // Declared after the document and the scene, so it is destroyed before either of them.
    Builder b(*scene, file);
    // "objects" may be absent, which gives a scene with names and no objects.
    if (auto objs = j.find("objects"); objs != j.end()) {
        if (!objs->is_array()) throw LoadError(file + ": $.objects: expected an array");
        for (std::size_t i = 0; i < objs->size(); ++i)
            b.BuildObject((*objs)[i], nullptr, ObjectPath("$.objects", (*objs)[i], i));
    }
    // Runs once after all the roots, not after each, so that a field in the first root can refer
    // to an object in the last.
    b.ReadComponents();
    return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const fs::path& file) {
    return LoadText(ReadSceneFile(file), file.string());
}

std::shared_ptr<Prefab> SceneLoader::LoadPrefabText(const std::string& text,
                                                    const std::string& file) {
    json j = Parse(text, file);
    auto prefab = std::make_shared<Prefab>();
    // The template lives in a scene of its own, owned by the prefab. root_ points into that scene
    // and is valid for as long as holder_ is.
    prefab->holder_ = std::make_unique<Scene>("prefab");
    Builder b(*prefab->holder_, file);
    prefab->root_ = b.BuildObject(j, nullptr, "$");
    b.ReadComponents();
    prefab->name = prefab->root_->name;
    return prefab;
}

std::shared_ptr<Prefab> SceneLoader::LoadPrefabFile(const fs::path& file) {
    return LoadPrefabText(ReadSceneFile(file), file.string());
}

namespace {
// A scene file's names (or why they cannot be read), kept with the text they were read from:
// every scene load and the choice of the first scene list the catalogue, and reading the names
// means parsing the whole file, while reading the text again is cheap.
struct CatalogueEntry {
    std::string text;
    std::vector<std::string> names;
    std::string error;
};
std::mutex& CatalogueMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, CatalogueEntry>& CatalogueCache() {
    static std::map<std::string, CatalogueEntry> cache;
    return cache;
}

// The names of the scene file `f`; throws LoadError as reading it does.
std::vector<std::string> CataloguedNames(const fs::path& f) {
    // Reading happens on every call and outside the lock. A file that cannot be read throws here
    // and leaves the cache untouched.
    std::string text = ReadSceneFile(f);
    {
        std::lock_guard lock(CatalogueMutex());
        auto it = CatalogueCache().find(f.string());
        // The whole text is compared, so an edited file is parsed again and its entry replaced.
        if (it != CatalogueCache().end() && it->second.text == text) {
            if (!it->second.error.empty()) throw LoadError(it->second.error);
            return it->second.names;
        }
    }
    // Parsing is done without the lock, so a large file does not hold up other threads. Two
    // threads may parse the same file at once; the later one simply overwrites the entry.
    CatalogueEntry e;
    try {
        e.names = Names(Parse(text, f.string()), f.string());
    } catch (const LoadError& err) {
        e.error = err.what();
    }
    e.text = std::move(text);
    // Copied before the entry is moved into the cache, so that the result can be returned or
    // thrown without the lock.
    std::vector<std::string> names = e.names;
    const std::string error = e.error;
    {
        std::lock_guard lock(CatalogueMutex());
        CatalogueCache()[f.string()] = std::move(e);
    }
    if (!error.empty()) throw LoadError(error);
    return names;
}
}  // namespace

std::vector<SceneEntry> SceneLoader::Catalogue() {
    std::vector<SceneEntry> out;
    std::set<std::string> seenFiles;
    for (const auto& root : Assets::Roots()) {
        std::error_code ec;
        fs::path dir = root / "scenes";
        // With the error code passed in, a root that has no scenes directory is skipped instead of
        // throwing.
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified; sorting makes the catalogue's order the same from run to
        // run. Roots stay in their own order, and only files directly in scenes/ are listed.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            // The name is claimed before the file is read, so a bad file in an earlier root still
            // hides one of the same name in a later root.
            if (!seenFiles.insert(f.filename().string()).second) continue;  // earlier root wins
            try {
                out.push_back({CataloguedNames(f), f});
            } catch (const LoadError& e) {
                Debug::LogError(e.what());
            }
        }
    }
    return out;
}

}  // namespace hop
