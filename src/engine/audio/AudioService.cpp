// The world's sound: the audio system with the game's clips, advanced once a frame in real time.
#include "engine/audio/AudioService.h"

#include "engine/resource/Resources.h"
#include "engine/time/Time.h"

namespace engine {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : audio(std::move(backend)) {
    audio.LoadClips(Resources::DataDir() / "sound");
    // The tunes are ready long before the title plays one, and the main thread never makes them.
    audio.SynthesizeInBackground();
}

void AudioService::Update() { audio.Update(Time::unscaledDeltaTime); }

AudioSystem& AudioService::Get() {
    World& world = World::Get();
    if (auto* service = world.GetSubsystem<AudioService>()) return service->Audio();
    return world.AddSubsystem<AudioService>()->Audio();
}

}  // namespace engine
