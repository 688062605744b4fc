// Skeleton data: reading data/anim/<key>.json and looking up animations, skins and mixes.
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resource/Resources.h"

namespace engine {

// Turns JSON text into a SkeletonData object and answers name lookups on it. Load checks a cache
// that all callers share, and on a miss fetches the text and hands it to Parse. Parse reads bones,
// slots, animations, mixes and skins in that order, because each later section is checked against
// names read earlier. A bad item is reported through Reader and then dropped or given a default,
// so one mistake does not lose the rest of the data. CheckShipped runs the same parser over the
// whole animation folder, without the cache, to collect the problems.
void Skin::AddSkin(const Skin& other) {
    for (const auto& [slot, color] : other.attachments) attachments[slot] = color;
}

// Null means this skin has no colour for the slot. Otherwise the pointer leads into the skin's own
// map, so it must not outlive the skin.
const glm::vec4* Skin::Attachment(const std::string& slot) const {
    auto it = attachments.find(slot);
    return it == attachments.end() ? nullptr : &it->second;
}

// Linear search where the first match wins. The pointer leads into this object's own list, so
// whoever keeps it must also keep the SkeletonData alive.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& s : skins)
        if (s.Name() == name) return &s;
    return nullptr;
}

// Returns an index rather than a pointer, since bones refer to their parents and slots to their
// bones by index. The readers below also use -1 to detect unknown names.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pair is ordered: a time stored for walk to run is not used for run to walk. A null on either
// side, as with the empty animation, skips the lookup and gives the default.
float SkeletonData::Mix(const AnimationData* from, const AnimationData* to) const {
    if (from && to) {
        auto it = mixes.find({from->name, to->name});
        if (it != mixes.end()) return it->second;
    }
    return defaultMix;
}

namespace {

using Node = nlohmann::json;

// Checks single values for the section readers and gathers what is wrong with them. Nothing here
// throws on a bad value: the caller gets a fallback or an empty optional and decides what to drop.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>* problems) : source(source), problems(problems) {}

    // Every problem goes to the log; it is also added to the list when the caller passed one, as
    // CheckShipped does.
    void Problem(const std::string& what) {
        std::string line = fmt::format("애니메이션 데이터 {}: {}", source, what);
        Log::Error(line);
        if (problems) problems->push_back(line);
    }

    // A finite number, or the fallback (with a problem when present but wrong).
    float Number(const Node& object, const char* field, float fallback, const std::string& where) {
        // An absent field is normal and gives the fallback silently. The test must also come first
        // because the const operator[] below requires the key to exist.
        if (!object.contains(field)) return fallback;
        const Node& n = object[field];
        if (!n.is_number() || !std::isfinite(n.get<double>())) {
            Problem(fmt::format("{}의 '{}' 값이 숫자가 아닙니다", where, field));
            return fallback;
        }
        return n.get<float>();
    }

    // Accepts hex text or an array of 3 or 4 numbers. Without an alpha part the colour stays
    // opaque, as both branches start from all ones. Anything else is reported and gives nullopt.
    std::optional<glm::vec4> Color(const Node& n, const std::string& where) {
        if (n.is_string()) {
            std::string text = n.get<std::string>();
            if (!text.empty() && text[0] == '#') text.erase(0, 1);
            // Checking length and digits here means std::stoi below only sees valid hex pairs and
            // cannot throw.
            bool hex = (text.size() == 6 || text.size() == 8) && std::all_of(text.begin(), text.end(), [](char c) {
                           return std::isxdigit(static_cast<unsigned char>(c));
                       });
            if (hex) {
                // Each pair of digits becomes one channel: "ff8000" gives 255/255 = 1, 128/255 =
                // about 0.5 and 0, with alpha left at 1.
                glm::vec4 c(1.0f);
                for (size_t i = 0; i * 2 < text.size(); ++i)
                    c[static_cast<int>(i)] = static_cast<float>(std::stoi(text.substr(i * 2, 2), nullptr, 16)) / 255.0f;
                return c;
            }
        } else if (n.is_array() && (n.size() == 3 || n.size() == 4) &&
                   std::all_of(n.begin(), n.end(), [](const Node& v) { return v.is_number(); })) {
            glm::vec4 c(1.0f);
            // Array colours are already on the 0 to 1 scale, so values outside it are clamped
            // without a report: [2, 0.5, 0] becomes (1, 0.5, 0, 1).
            for (size_t i = 0; i < n.size(); ++i) c[static_cast<int>(i)] = std::clamp(n[i].get<float>(), 0.0f, 1.0f);
            return c;
        }
        Problem(fmt::format("{}의 색이 올바르지 않습니다 (\"#rrggbb\", \"#rrggbbaa\" 또는 [r, g, b, a])", where));
        return std::nullopt;
    }

    std::string source;
    // Not owned and may be null; when set, it must outlive the reader.
    std::vector<std::string>* problems;
};

// Keeps the rule that a parent stands before its children in the list, so a parent's index is
// always lower than its child's.
void ReadBones(Reader& r, const Node& root, SkeletonData& data) {
    if (!root.contains("bones")) return;
    if (!root["bones"].is_array()) {
        r.Problem("'bones'는 배열이어야 합니다");
        return;
    }
    for (const Node& b : root["bones"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || b["name"].get<std::string>().empty()) {
            r.Problem("이름 없는 뼈는 건너뜁니다");
            continue;
        }
        BoneData bone;
        bone.name = b["name"].get<std::string>();
        std::string where = "뼈 '" + bone.name + "'";
        // The first bone of a name is kept. Names have to be unique because parents, slots and
        // timelines find bones by name.
        if (data.FindBone(bone.name) >= 0) {
            r.Problem(where + "이(가) 두 번 있습니다");
            continue;
        }
        if (b.contains("parent")) {
            // Only bones already stored can be found, so a bone cannot name itself, a later bone
            // or a skipped one as its parent. Skipping a bone therefore also skips everything
            // below it.
            int parent = b["parent"].is_string() ? data.FindBone(b["parent"].get<std::string>()) : -1;
            if (parent < 0) {
                r.Problem(where + "의 부모가 앞서 정의된 뼈가 아닙니다");
                continue;
            }
            bone.parent = parent;
        }
        bone.position = {r.Number(b, "x", 0.0f, where), r.Number(b, "y", 0.0f, where)};
        bone.rotation = r.Number(b, "rotation", 0.0f, where);
        bone.length = r.Number(b, "length", 0.0f, where);
        data.bones.push_back(bone);
    }
}

// Needs the bones to be read already, since a slot whose bone is unknown is dropped.
void ReadSlots(Reader& r, const Node& root, SkeletonData& data) {
    if (!root.contains("slots")) return;
    if (!root["slots"].is_array()) {
        r.Problem("'slots'는 배열이어야 합니다");
        return;
    }
    for (const Node& s : root["slots"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            r.Problem("이름 없는 슬롯은 건너뜁니다");
            continue;
        }
        SlotData slot;
        slot.name = s["name"].get<std::string>();
        std::string where = "슬롯 '" + slot.name + "'";
        int bone = s.contains("bone") && s["bone"].is_string() ? data.FindBone(s["bone"].get<std::string>()) : -1;
        if (bone < 0) {
            r.Problem(where + "의 뼈가 없습니다");
            continue;
        }
        slot.bone = bone;
        slot.size = {r.Number(s, "width", 0.1f, where), r.Number(s, "height", 0.1f, where)};
        // A bad colour is reported by Color, but the slot stays with its default colour.
        if (s.contains("color"))
            if (auto c = r.Color(s["color"], where)) slot.color = *c;
        data.slots.push_back(slot);
    }
}

// Reads one timeline: keys are [time, value] for rotation and [time, x, y] for translation. Bad
// keys are dropped one by one, and the result is sorted by time whatever order the file has.
std::vector<BoneKey> ReadKeys(Reader& r, const Node& keys, bool twoValues, float duration, const std::string& where) {
    std::vector<BoneKey> out;
    if (!keys.is_array()) {
        r.Problem(where + "의 키는 배열이어야 합니다");
        return out;
    }
    size_t values = twoValues ? 2 : 1;
    for (const Node& k : keys) {
        // The exact length check makes the k[1] and k[2] reads below valid: two elements for a
        // single value, three for a pair.
        bool ok = k.is_array() && k.size() == values + 1 && std::all_of(k.begin(), k.end(), [](const Node& v) {
                      return v.is_number() && std::isfinite(v.get<double>());
                  });
        if (!ok) {
            r.Problem(where + "의 키가 올바르지 않습니다 ([시간, 값" + std::string(twoValues ? ", 값]" : "]") + ")");
            continue;
        }
        BoneKey key;
        // Keeps keys inside the animation without a report: with a duration of 1, a key at 1.5
        // moves to 1.
        key.time = std::clamp(k[0].get<float>(), 0.0f, duration);
        key.value = {k[1].get<float>(), twoValues ? k[2].get<float>() : 0.0f};
        out.push_back(key);
    }
    // Stable, so keys with equal times, including several clamped to the end, keep their order
    // from the file.
    std::stable_sort(out.begin(), out.end(), [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
    return out;
}

// Only an unusable duration drops the whole animation; later errors cost just the event, key or
// timeline concerned. The bones must be read first, as timelines are checked against them.
void ReadAnimation(Reader& r, const std::string& name, const Node& a, SkeletonData& data) {
    std::string where = "애니메이션 '" + name + "'";
    // The tests run left to right, so "duration" is read only once it is known to exist and be a
    // number. A duration of 0 is accepted.
    if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number() ||
        !std::isfinite(a["duration"].get<double>()) || a["duration"].get<double>() < 0.0) {
        r.Problem(where + "의 길이(duration)가 0 이상의 숫자가 아니어서 건너뜁니다");
        return;
    }
    AnimationData anim;
    anim.name = name;
    anim.duration = a["duration"].get<float>();
    if (a.contains("events")) {
        if (!a["events"].is_array()) r.Problem(where + "의 'events'는 배열이어야 합니다");
        else
            for (const Node& e : a["events"]) {
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("time") ||
                    !e["time"].is_number() || !std::isfinite(e["time"].get<double>())) {
                    r.Problem(where + "의 이벤트에 이름(name)이나 시간(time)이 없어 건너뜁니다");
                    continue;
                }
                AnimationEvent event;
                event.name = e["name"].get<std::string>();
                event.time = e["time"].get<float>();
                // Unlike keys, an event outside the animation is reported as well as moved: with a
                // duration of 0.8, one at 1.0 ends up at 0.8 and is kept.
                if (event.time < 0.0f || event.time > anim.duration) {
                    r.Problem(fmt::format("{}의 이벤트 '{}' 시간 {}이(가) 0~{} 밖이라 끝에 맞춥니다", where, event.name,
                                          event.time, anim.duration));
                    event.time = std::clamp(event.time, 0.0f, anim.duration);
                }
                std::string eventWhere = where + "의 이벤트 '" + event.name + "'";
                if (e.contains("int")) {
                    if (e["int"].is_number_integer()) event.intValue = e["int"].get<int>();
                    else r.Problem(eventWhere + "의 'int'가 정수가 아닙니다");
                }
                event.floatValue = r.Number(e, "float", 0.0f, eventWhere);
                if (e.contains("string")) {
                    if (e["string"].is_string()) event.stringValue = e["string"].get<std::string>();
                    else r.Problem(eventWhere + "의 'string'이 문자열이 아닙니다");
                }
                anim.events.push_back(event);
            }
        // Events end up in time order, and events at the same time keep their order from the file.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
    }
    if (a.contains("bones")) {
        if (!a["bones"].is_object()) r.Problem(where + "의 'bones'는 객체여야 합니다");
        else
            for (const auto& [boneName, timelines] : a["bones"].items()) {
                std::string boneWhere = where + "의 뼈 '" + boneName + "'";
                if (data.FindBone(boneName) < 0 || !timelines.is_object()) {
                    r.Problem(boneWhere + "이(가) 없는 뼈이거나 객체가 아닙니다");
                    continue;
                }
                // The timeline refers to its bone by name, not index. A part the file leaves out
                // stays an empty key list.
                BoneTimeline timeline;
                timeline.bone = boneName;
                if (timelines.contains("rotate"))
                    timeline.rotate = ReadKeys(r, timelines["rotate"], false, anim.duration, boneWhere);
                if (timelines.contains("translate"))
                    timeline.translate = ReadKeys(r, timelines["translate"], true, anim.duration, boneWhere);
                anim.bones.push_back(std::move(timeline));
            }
    }
    if (a.contains("tint")) {
        if (!a["tint"].is_array()) r.Problem(where + "의 'tint'는 배열이어야 합니다");
        else
            for (const Node& k : a["tint"]) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                    r.Problem(where + "의 색 키가 올바르지 않습니다 ([시간, 색])");
                    continue;
                }
                // A key with a bad colour is dropped, while a time outside the animation is only
                // clamped.
                if (auto c = r.Color(k[1], where))
                    anim.tint.push_back({std::clamp(k[0].get<float>(), 0.0f, anim.duration), *c});
            }
        std::stable_sort(anim.tint.begin(), anim.tint.end(),
                         [](const TintKey& x, const TintKey& y) { return x.time < y.time; });
    }
    data.animations.push_back(std::move(anim));
}

// One map for the whole program, created on first use. std::less<> lets Load search with a
// string_view without building a string. A null value records a key that failed to load.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}

}  // namespace

// Returns null only when the text is not a JSON object. Other problems still give a result holding
// whatever could be read, so a non-null return does not mean the data had no errors.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view source,
                                                        std::vector<std::string>* problems) {
    Reader r(source, problems);
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    Node root = Node::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        r.Problem("JSON 객체로 읽을 수 없습니다");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->key = std::string(source);
    float mix = r.Number(root, "defaultMix", 0.0f, "defaultMix");
    data->defaultMix = mix < 0.0f ? 0.0f : mix;
    ReadBones(r, root, *data);
    ReadSlots(r, root, *data);
    if (!root.contains("animations") || !root["animations"].is_object()) {
        r.Problem("'animations' 객체가 없습니다");
    } else {
        for (const auto& [name, a] : root["animations"].items()) {
            if (data->FindAnimation(name)) continue;  // JSON keeps the last of duplicate keys anyway
            ReadAnimation(r, name, a, *data);
        }
    }
    if (root.contains("mix")) {
        if (!root["mix"].is_array()) r.Problem("'mix'는 배열이어야 합니다");
        else
            for (const Node& m : root["mix"]) {
                bool ok = m.is_object() && m.contains("from") && m["from"].is_string() && m.contains("to") &&
                          m["to"].is_string() && m.contains("duration") && m["duration"].is_number();
                // The name lookups run only when ok is true, so from and to are known to be
                // strings by then. This is also why mixes are read after the animations.
                if (!ok || !data->FindAnimation(m["from"].get<std::string>()) ||
                    !data->FindAnimation(m["to"].get<std::string>())) {
                    r.Problem("'mix' 항목은 있는 애니메이션 두 개(from, to)와 길이(duration)를 가져야 합니다");
                    continue;
                }
                // Negative times become 0, as with the default mix above.
                data->SetMix(m["from"].get<std::string>(), m["to"].get<std::string>(),
                             std::max(0.0f, m["duration"].get<float>()));
            }
    }
    if (root.contains("skins")) {
        if (!root["skins"].is_object()) r.Problem("'skins'는 객체여야 합니다");
        else
            for (const auto& [name, parts] : root["skins"].items()) {
                std::string where = "스킨 '" + name + "'";
                if (!parts.is_object()) {
                    r.Problem(where + "은(는) 슬롯 이름에서 색으로 가는 객체여야 합니다");
                    continue;
                }
                Skin skin(name);
                for (const auto& [slot, color] : parts.items()) {
                    const std::string& slotName = slot;  // lambdas cannot capture a structured binding everywhere
                    bool known = std::any_of(data->slots.begin(), data->slots.end(),
                                             [&slotName](const SlotData& s) { return s.name == slotName; });
                    // With no slots defined there is nothing to check against, so every slot name
                    // is accepted.
                    if (!data->slots.empty() && !known) {
                        r.Problem(where + "의 슬롯 '" + slot + "'이(가) 없습니다");
                        continue;
                    }
                    // A bad colour leaves only this slot out; the skin itself is still added.
                    if (auto c = r.Color(color, where)) skin.SetAttachment(slot, *c);
                }
                data->skins.push_back(std::move(skin));
            }
    }
    return data;
}

// Callers asking for the same key share one object. Failures are cached too, so a null result
// stays until ClearCache is called, even if the file appears later.
std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view key) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    std::string path = "anim/" + std::string(key);
    // An empty or unsafe key is refused before any file access; data then stays null and is cached
    // like a missing file.
    if (key.empty() || !Resources::IsSafePath(path)) {
        Log::Errorf("애니메이션 키 '{}'은(는) 쓸 수 없는 이름입니다", key);
    } else if (auto text = Resources::LoadText(path)) {
        data = Parse(*text, key);
    } else {
        Log::Errorf("애니메이션 데이터 '{}'을(를) 찾을 수 없습니다 (data/anim/{}.json)", key, key);
    }
    cache.emplace(std::string(key), data);  // a missing file is reported once
    return data;
}

// Returns one line per problem, and an empty list when none was found. It reads the files
// directly, so earlier Load calls do not hide anything, and the parsed data is thrown away.
std::vector<std::string> SkeletonData::CheckShipped() {
    std::vector<std::string> problems;
    std::error_code error;
    std::filesystem::path folder = Resources::DataDir() / "anim";
    std::vector<std::filesystem::path> files;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception, and is reported just below.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.path().extension() == ".json") files.push_back(item.path());
    if (error) problems.push_back(fmt::format("애니메이션 폴더 {}을(를) 읽을 수 없습니다", folder.string()));
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Resource paths here carry no extension, so "hero.json" is loaded as "anim/hero", the
        // same form Load builds.
        std::string key = file.stem().string();
        auto text = Resources::LoadText("anim/" + key);
        if (!text) {
            problems.push_back(fmt::format("애니메이션 데이터 {}을(를) 읽을 수 없습니다", key));
            continue;
        }
        Parse(*text, key, &problems);
    }
    return problems;
}

// Data still held through a shared_ptr elsewhere stays alive. The next Load of a key reads its
// file again and gives a new object.
void SkeletonData::ClearCache() { Cache().clear(); }

}  // namespace engine
