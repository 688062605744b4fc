// The VIP market shown as the store's fifth tab shows it, for the tests and the pictures: in the
// store page's own holder "UICanvas/StorePage/VIPMarketPage" when the city has one, else in a plain
// stand-in of it (the store's tab column left empty).
#pragma once

#include <string>

#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITap.h"
#include "items/ui/VIPMarketPage.h"

// True while the stand-in serves as the HUD's store page.
inline bool& VipMarketStandIn() {
    static bool standIn = false;
    return standIn;
}

inline VIPMarketPage* ShowVipMarket(LocalMapUIViewController& hud) {
    engine::GameObject* store = hud.gameObject->FindChild("StorePage");
    if (!store) {
        store = shellui::StretchPanel(hud.gameObject, "StorePage", {0.06f, 0.06f, 0.1f, 0.97f},
                                      {40.0f, 20.0f, 40.0f, 20.0f})
                    ->gameObject;
        store->SetActive(false);
    }
    engine::GameObject* holder = store->FindChild("VIPMarketPage");
    if (!holder) {
        holder = engine::GameObject::Create("VIPMarketPage", store);
        engine::RectTransform::Of(holder)->SetStretch(190.0f, 0.0f, 0.0f, 0.0f);
        holder->SetActive(false);
    }
    VIPMarketPage* page = holder->GetComponent<VIPMarketPage>();
    if (!page) page = VIPMarketPage::Build(*holder, hud);
    // The stand-in opens as the store page would, through the HUD's store button.
    if (!hud.storePageObj) {
        hud.storePageObj = store;
        VipMarketStandIn() = true;
    }
    hud.TouchBtnStorePage();
    holder->SetActive(true);
    return page;
}

// Back to the map; the stand-in stops serving as the store page, so the HUD's button is as before.
inline void HideVipMarket(LocalMapUIViewController& hud) {
    if (engine::GameObject* store = hud.gameObject->FindChild("StorePage"))
        if (engine::GameObject* holder = store->FindChild("VIPMarketPage")) holder->SetActive(false);
    hud.TouchToMain();
    if (VipMarketStandIn()) {
        hud.storePageObj = nullptr;
        VipMarketStandIn() = false;
    }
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
