// The VIP market as the store's fifth tab shows it, for the tests and the pictures.
#pragma once

#include <string>

#include "city/ui/LocalMapUIViewController.h"
#include "core/state/GameManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UITap.h"
#include "items/ui/VIPMarketPage.h"

// Opens the store from the HUD and taps its VIP tab, as a player does.
inline VIPMarketPage* ShowVipMarket(LocalMapUIViewController& hud) {
    hud.TouchBtnStorePage();
    engine::TapUI("UICanvas/StorePage/leftBtnGroup/VIP");
    engine::GameObject* holder = hud.storePageObj ? hud.storePageObj->FindChild("VIPMarketPage") : nullptr;
    return holder ? holder->GetComponent<VIPMarketPage>() : nullptr;
}

// The market as the pictures and the layout test show it: every offer listed, the second grade
// and the starter pack bought (sold out, the first grade locked), and with `detailOf` that offer's
// detail opened. Returns the store page holding it.
inline engine::GameObject* ShowVipMarketScene(engine::World& world, LocalMapUIViewController& hud,
                                              const std::string& detailOf = "") {
    GameManager* gm = GameManager::Instance();
    gm->dataJSON["ID"]["VIP_ITEMS"] = ":2gradeMayor_1798966800:starterPack_1798967000";
    gm->nowCrystal = 640;
    VIPMarketPage* page = ShowVipMarket(hud);
    world.RunFrames(2);
    if (page->showOnlyAvailable) page->ToggleAvailable();
    world.RunFrames(2);
    if (!detailOf.empty()) {
        engine::TapUI("UICanvas/StorePage/VIPMarketPage/itemList/Content/" + detailOf);
        world.RunFrames(2);
    }
    return page->gameObject->Parent();
}
