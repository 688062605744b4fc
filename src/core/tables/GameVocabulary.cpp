// The game's words that the engine looks things up by: sprite words, link names, collision layer names.
#include "core/tables/GameVocabulary.h"

#include "core/tables/GameLayers.h"
#include "core/tables/GameSprites.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/Browser.h"

void RegisterGameVocabulary() {
    engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
    engine::LayerMask::SetLayerName(kBuildingLayer, "Building");
    // The game's own pages: a host from the settings and the page's path.
    engine::Browser::RegisterLink("cafe", "communityHost", "/teamtevmarr");
    engine::Browser::RegisterLink("terms", "policyHost", "/terms.html");
    engine::Browser::RegisterLink("privacy", "policyHost", "/privacy.html");
    RegisterGameSprites();
}
