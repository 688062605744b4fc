// The game's sound service: one music source, one effect source, the three sound tables, and music
// and effects played by name.
#include "core/services/SoundController.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"

namespace {
// Plays music and effects by name through the audio service's two sources. In Awake, only the
// instance that gets the singleton role fills the tables from the loaded clips and then applies
// the saved volumes; clips loaded later need another FillTables call. Each play call looks its
// name up in the music or effect table and logs a failed lookup. The sources belong to the audio
// service, so volume and echo changes act on shared state.
constexpr const char* kMissingKeyText = "등록된 소리가 없습니다.";

// Keys each clip by its own name; null clips are skipped because the name is read through the
// pointer.
void FillFrom(SoundDictionary& table, std::string_view group) {
    for (const engine::ClipPtr& clip : engine::AudioService::Get().ClipsOfGroup(group))
        if (clip) table.Add(clip->Name(), clip);
}
}  // namespace

// Makes a new object at every call, so callers test Instance() first, as EnsureAppServices does. A
// duplicate would leave Awake with empty tables.
SoundController* SoundController::Create() {
    engine::GameObject* object = engine::GameObject::Create("SoundController");
    return object->AddComponent<SoundController>();
}

engine::MusicSource& SoundController::BGMSource() { return engine::AudioService::Get().Music(); }

engine::EffectSource& SoundController::sfxSource() { return engine::AudioService::Get().Effects(); }

void SoundController::Awake() {
    if (!ClaimInstance(this)) return;
    FillTables();
    ApplySavedVolumes();
}

void SoundController::ApplySavedVolumes() {
    if (!engine::Platform::Exists()) return;
    const engine::PreferenceStore& prefs = engine::Platform::Get().prefs;
    // Clamped because the stored number may lie outside the volume range: 1.4 becomes 1.0 and -0.2
    // becomes 0.0.
    if (prefs.HasKey("BGMVolume")) BGMSource().SetVolume(std::clamp(prefs.GetFloat("BGMVolume"), 0.0f, 1.0f));
    if (prefs.HasKey("SFXVolume")) sfxSource().SetVolume(std::clamp(prefs.GetFloat("SFXVolume"), 0.0f, 1.0f));
}

void SoundController::OnDestroy() { ReleaseInstance(this); }

void SoundController::FillTables() {
    FillFrom(cityBgmDictionary, engine::kGroupCityMusic);
    FillFrom(bgmDictionary, engine::kGroupMusic);
    FillFrom(sfxDictionary, engine::kGroupEffect);
}

void SoundController::PlayBGM(const std::string& bgmName, bool isLoop) {
    engine::MusicSource& music = BGMSource();
    music.Stop();
    const engine::ClipPtr* clip = bgmDictionary.Find(bgmName);
    // Covers two cases: the name is not in the table, or its entry holds a null clip.
    if (!clip || !*clip) {
        engine::Log::Error(bgmName + " 에 해당하는 BGM Key가 없음! " + kMissingKeyText);
        return;
    }
    music.SetClip(*clip);
    music.SetLoop(isLoop);
    music.Play();
}

void SoundController::StopBGM() { BGMSource().Stop(); }

void SoundController::StopBGMIfPlaying(const std::string& bgmName) {
    const engine::ClipPtr* clip = bgmDictionary.Find(bgmName);
    // Compares the clip on the source with the one in the table, so an unknown name stops nothing.
    if (clip && *clip && BGMSource().Clip() == *clip) BGMSource().Stop();
}

float SoundController::PlaySFX(const std::string& sfxName) {
    // Recorded before the lookup, so a name missing from the table is kept here too.
    lastSFXName = sfxName;
    const engine::ClipPtr* clip = sfxDictionary.Find(sfxName);
    if (!clip || !*clip) {
        engine::Log::Error(sfxName + " 에 해당하는 SFX Key가 없음! " + kMissingKeyText);
        return 0.0f;
    }
    sfxSource().PlayOneShot(*clip);
    return (*clip)->Length();
}

// Picks first and looks up only the chosen name, so a missing effect is logged only when it is
// drawn. It leaves lastSFXName alone.
void SoundController::PlayOneOf(std::initializer_list<const std::string*> names) {
    // The upper bound must be exclusive: three names need a pick of 0, 1 or 2, as 3 would point
    // past the list. The list must not be empty; the overloads pass two to four names.
    const int pick = engine::Random::Cosmetic().Range(0, static_cast<int>(names.size()));
    // The list holds pointers to the caller's strings, hence the double dereference; they stay
    // valid until PlaySFX returns.
    const std::string& name = **(names.begin() + pick);
    const engine::ClipPtr* clip = sfxDictionary.Find(name);
    if (!clip || !*clip) {
        engine::Log::Error(name + " 에 해당하는 SFX Key가 없음! " + kMissingKeyText);
        return;
    }
    sfxSource().PlayOneShot(*clip);
}

void SoundController::PlaySFX(const std::string& sfxName0, const std::string& sfxName1) {
    PlayOneOf({&sfxName0, &sfxName1});
}

void SoundController::PlaySFX(const std::string& sfxName0, const std::string& sfxName1, const std::string& sfxName2) {
    PlayOneOf({&sfxName0, &sfxName1, &sfxName2});
}

void SoundController::PlaySFX(const std::string& sfxName0, const std::string& sfxName1, const std::string& sfxName2,
                              const std::string& sfxName3) {
    PlayOneOf({&sfxName0, &sfxName1, &sfxName2, &sfxName3});
}

void SoundController::SetEcho(bool on) { engine::AudioService::Get().SetEcho(on); }
