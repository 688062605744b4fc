// Skeleton data: a figure's animations (lengths and timed events), skins and the rough drawn figure, read
// from data/anim/<key>.json.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A named moment inside an animation, with optional values for whoever listens.
struct AnimationEvent {
    std::string name;
    float time = 0.0f;  // seconds from the animation's start, 0..duration
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// A key of a bone's turn (degrees) or offset at a time; values between keys are interpolated linearly.
struct BoneKey {
    float time = 0.0f;
    glm::vec2 value{0.0f};  // rotate: x is the angle; translate: the offset
};

// How one animation moves one bone.
struct BoneTimeline {
    std::string bone;
    std::vector<BoneKey> rotate;
    std::vector<BoneKey> translate;
};

// A key of the whole figure's tint (r, g, b, a); used by colour overlays on upper tracks.
struct TintKey {
    float time = 0.0f;
    glm::vec4 color{1.0f};
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<AnimationEvent> events;  // in time order (file order among equal times)
    std::vector<BoneTimeline> bones;
    std::vector<TintKey> tint;
};

// The rough figure: bones with their set-up place, and slots (drawn boxes) on bones.
struct BoneData {
    std::string name;
    int parent = -1;  // index into bones, -1 for the root
    glm::vec2 position{0.0f};
    float rotation = 0.0f;  // degrees
    float length = 0.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    glm::vec2 size{0.1f, 0.1f};
    glm::vec4 color{1.0f};
};

// What a skin draws in each slot: a colour per slot name. Combining skins lets the later one win per slot.
class Skin {
public:
    Skin() = default;
    explicit Skin(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    // Adds every slot of `other` to this skin (replacing slots both have).
    void AddSkin(const Skin& other);
    void SetAttachment(const std::string& slot, const glm::vec4& color) { attachments[slot] = color; }
    // The colour this skin gives `slot`, or null when the skin leaves the slot alone.
    const glm::vec4* Attachment(const std::string& slot) const;
    const std::map<std::string, glm::vec4>& Attachments() const { return attachments; }

private:
    std::string name;
    std::map<std::string, glm::vec4> attachments;
};

class SkeletonData {
public:
    std::string key;          // the file's key ("hero" for data/anim/hero.json)
    float defaultMix = 0.0f;  // seconds of cross-fade when no pair mix is set
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;
    std::vector<Skin> skins;

    // The animation of that name, or null.
    const AnimationData* FindAnimation(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    int FindBone(std::string_view name) const;
    // Cross-fade from one animation to another (either may be null): the pair's mix, else the default.
    float Mix(const AnimationData* from, const AnimationData* to) const;
    void SetMix(const std::string& from, const std::string& to, float seconds) { mixes[{from, to}] = seconds; }

    // Reads skeleton data from JSON text. Broken JSON gives null; a broken entry is left out. Every problem
    // is logged in Korean naming `source`, and added to `problems` when given (the data check reads them).
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string_view source,
                                                     std::vector<std::string>* problems = nullptr);
    // Skeleton data by key from data/anim/<key>.json, read once and kept; null (logged) when missing.
    static std::shared_ptr<const SkeletonData> Load(std::string_view key);
    // Reads every data/anim/*.json and returns the problems found (empty when all is sound), for the data check.
    static std::vector<std::string> CheckShipped();
    // Forgets the kept data (tests, data reloads).
    static void ClearCache();

private:
    std::map<std::pair<std::string, std::string>, float> mixes;
};

}  // namespace engine
