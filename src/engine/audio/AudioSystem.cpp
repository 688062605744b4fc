// The game's sound: clips by name, a music source, an effects source, global volume and echo.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Volumes outside 0 to 1 (or not numbers) are brought inside.
float ClampVolume(float volume) { return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; }
}  // namespace

void MusicSource::SetClip(ClipPtr newClip) {
    // A changed clip ends the old playback and waits for the next Play; setting the clip already
    // held leaves its music running.
    if (newClip != clip && IsPlaying()) Stop();
    clip = std::move(newClip);
}

void MusicSource::Play() {
    if (!clip) {
        // Without a clip the channel is silenced, so music started earlier does not run on.
        system.backend->StopMusic();
        return;
    }
    system.backend->PlayMusic(clip, loop);
}

void MusicSource::Play(ClipPtr newClip, bool loops) {
    clip = std::move(newClip);
    loop = loops;
    Play();
}

void MusicSource::Stop() { system.backend->StopMusic(); }
bool MusicSource::IsPlaying() const { return system.backend->IsMusicPlaying(); }
float MusicSource::Time() const { return system.backend->MusicTime(); }

void MusicSource::SetVolume(float v) {
    volume = ClampVolume(v);
    system.ApplyVolumes();
}

void EffectSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
    if (!clip) return;
    // Only the shot's own scale is passed: the effects volume sent by ApplyVolumes already carries
    // the master volume, which would otherwise count twice.
    system.backend->PlayEffect(clip, ClampVolume(volumeScale));
}

void EffectSource::Stop() { system.backend->StopEffects(); }
int EffectSource::PlayingCount() const { return system.backend->PlayingEffectCount(); }

void EffectSource::SetVolume(float v) {
    volume = ClampVolume(v);
    system.ApplyVolumes();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> device)
    : backend(device ? std::move(device) : std::make_unique<NullAudioBackend>()) {
    ApplyVolumes();
}

int AudioSystem::LoadClips(const std::filesystem::path& soundDir) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Paths are gathered before the first clip is added, so a folder that fails partway adds
    // nothing and returns 0.
    for (std::filesystem::directory_iterator it(soundDir, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (error) {
        Log::Errorf("사운드 폴더 {} 을(를) 읽을 수 없음: {}", soundDir.string(), error.message());
        return 0;
    }
    // Directory order is unspecified; sorting fixes which clip wins when two files share a name,
    // since AddClip keeps the first.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files)
        for (auto& recipe : LoadSoundRecipeFile(file))
            if (AddClip(std::make_shared<AudioClip>(std::move(recipe)))) ++added;
    return added;
}

bool AudioSystem::AddClip(ClipPtr clip) {
    if (!clip) return false;
    if (clips.contains(clip->Name())) {
        Log::Warningf("사운드 \"{}\" 이(가) 이미 있어 나중 것을 무시함", clip->Name());
        return false;
    }
    // Both containers must grow together: order keeps the adding sequence, clips finds by name.
    order.push_back(clip);
    clips.emplace(clip->Name(), std::move(clip));
    return true;
}

ClipPtr AudioSystem::FindClip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<ClipPtr> AudioSystem::ClipsOfGroup(std::string_view group) const {
    std::vector<ClipPtr> out;
    for (const auto& clip : order)
        if (clip->Group() == group) out.push_back(clip);
    return out;
}

AudioSystem::~AudioSystem() {
    // The flag must be set before the join, which then waits for the clip being made and not for
    // the rest of the list.
    stopSynthesizing = true;
    if (synthesizer.joinable()) synthesizer.join();
}

void AudioSystem::SynthesizeAll() const {
    for (const auto& clip : order) clip->Samples();
}

void AudioSystem::SynthesizeInBackground() {
    if (!backend->PlaysSamples() || synthesizer.joinable() || order.empty()) return;
    // The thread walks its own copy of the list, so AddClip can change order meanwhile. A finished
    // thread stays joinable until the destructor, so later calls return early.
    synthesizer = std::thread([this, clips = order] {
        for (const ClipPtr& clip : clips) {
            if (stopSynthesizing) return;
            clip->Samples();
        }
    });
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume = ClampVolume(volume);
    ApplyVolumes();
}

void AudioSystem::SetEcho(bool on) {
    echo = on;
    backend->SetEcho(on);
}

// Sends the products to the device, so it must run after a change to one of the three volumes:
// master 0.5 and music 0.8 give 0.4.
void AudioSystem::ApplyVolumes() {
    backend->SetMusicVolume(masterVolume * music.volume);
    backend->SetEffectsVolume(masterVolume * effects.volume);
}

}  // namespace engine
