/*
 * Keeps the player's gold, owned hats and worn hat in PlayerPrefs and shows hatList as rows. Start
 * loads the saved state and then builds the rows. A click comes back through OnHatClicked, which
 * buys or equips, saves, and rebuilds every row, since rows hold only a copy of their state.
 */
#include "game/ui/hats/HatShopUI.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/tools/EnumNames.h"
#include "game/ui/hats/HatItemUI.h"

VL_COMPONENT(HatShopUI, fields.Add("hatList", &HatShopUI::hatList)
                            .Add("itemPrefab", &HatShopUI::itemPrefab)
                            .Add("shopContentParent", &HatShopUI::shopContentParent));

void HatShopUI::Start() {
    LoadData();
    PopulateShop();
}

void HatShopUI::LoadData() {
    // A player with nothing saved starts with 500 gold, owning and wearing the CowboyHat.
    gold = vl::PlayerPrefs::GetInt(Key_Gold, 500);

    ownedHats.clear();
    const std::string owned = vl::PlayerPrefs::GetString(Key_OwnedHats, "CowboyHat");
    std::string_view rest = owned;
    while (true) {
        const std::size_t comma = rest.find(',');
        // At the last part `comma` is npos, and substr then takes all that is left.
        // "CowboyHat,,Cap,WizardHat" gives CowboyHat and WizardHat: the empty part is skipped
        // silently, Cap with a warning.
        const std::string_view part = rest.substr(0, comma);
        if (!part.empty()) {
            if (const auto id = ParseHatID(part)) {
                // Keeps ownedHats free of duplicates when the saved text repeats a name.
                if (!Owns(*id)) ownedHats.push_back(*id);
            } else {
                vl::LogWarningFormat("HatShopUI: \"{}\" in {} is no hat; skipped.", part, Key_OwnedHats);
            }
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }

    const std::string current = vl::PlayerPrefs::GetString(Key_CurrentHat, "CowboyHat");
    if (const auto id = ParseHatID(current)) {
        currentHat = *id;
    } else {
        vl::LogWarningFormat("HatShopUI: \"{}\" in {} is no hat; wearing CowboyHat.", current,
                             Key_CurrentHat);
        currentHat = HatID::CowboyHat;
    }
}

// Writes the names in the form LoadData splits and parses, so renaming a HatID member makes older
// saves lose that hat.
void HatShopUI::SaveData() {
    vl::PlayerPrefs::SetInt(Key_Gold, gold);
    std::string owned;
    for (HatID id : ownedHats) {
        if (!owned.empty()) owned += ',';
        owned += MainGame::EnumName(id);
    }
    vl::PlayerPrefs::SetString(Key_OwnedHats, owned);
    vl::PlayerPrefs::SetString(Key_CurrentHat, MainGame::EnumName(currentHat));
    vl::PlayerPrefs::Save();
}

void HatShopUI::PopulateShop() {
    vl::Transform* parent = shopContentParent.get();
    if (!parent) {
        vl::LogErrorFormat("HatShopUI on {}: no shopContentParent for the rows.", gameObject()->name());
        return;
    }
    // The old rows go at the end of the frame (a row's own click may be running); hidden now, so only
    // the new rows show and take taps.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        vl::GameObject* row = parent->GetChild(i)->gameObject();
        row->SetActive(false);
        vl::Objects::Destroy(row);
    }
    for (const std::shared_ptr<const HatData>& hat : hatList) {
        // Empty entries in the list get no row.
        if (!hat) continue;
        HatItemUI* row = itemPrefab ? vl::Instantiate<HatItemUI>(itemPrefab, parent) : nullptr;
        if (!row) {
            vl::LogErrorFormat("HatShopUI on {}: the row template has no HatItemUI.", gameObject()->name());
            return;
        }
        // Ownership is fixed here for the row's life, so gold or hat changes show only after
        // another PopulateShop.
        row->Setup(hat, Owns(hat->id), hat->id == currentHat);
        row->OnHatClicked.Subscribe(this, [this](const HatData& h) { OnHatClicked(h); }).Detach();
    }
}

void HatShopUI::OnHatClicked(const HatData& hat) {
    if (Owns(hat.id)) {
        if (hat.id == currentHat) return;
        EquipHat(hat.id);
        return;
    }
    // An exact amount is enough: 500 gold buys a hat for 500 and leaves 0. Buying does not equip;
    // the hat is worn after a second click, which takes the owned branch above.
    if (gold < hat.price) return;
    gold -= hat.price;
    ownedHats.push_back(hat.id);
    SaveData();
    PopulateShop();
}

void HatShopUI::EquipHat(HatID id) {
    currentHat = id;
    SaveData();
    PopulateShop();
}

bool HatShopUI::Owns(HatID id) const {
    return std::find(ownedHats.begin(), ownedHats.end(), id) != ownedHats.end();
}
