// Drives the platform services from the loop: the rewarded video's countdown and the cloud writes.
#include "engine/platform/PlatformPump.h"

#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace engine {

void PlatformPump::Update() {
    if (Platform::Exists()) Platform::Get().Update(Time::unscaledDeltaTime);
}

}  // namespace engine
