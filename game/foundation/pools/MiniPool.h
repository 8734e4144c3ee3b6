#pragma once
// A small pool owned by one caller (a list of cells, a row of icons): entries up to `index` are handed
// out, in list order; Collect takes them all back at once, so a caller rebuilds its list from the start
// by collecting and spawning again.
//
//     MiniPool<ShopItem> cells;
//     cells.OnInit(cellTemplate, 10, content);
//     cells.Collect();
//     for (const auto& item : items) cells.Spawn()->SetData(...);
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

template <class T>
class MiniPool {
public:
    std::vector<vl::Ref<T>> listActives;  // every entry, handed out or not
    std::int32_t index = 0;               // how many entries are handed out
    vl::Ref<T> prefab;
    vl::Ref<vl::Transform> parent;

    // Makes `amount` inactive copies of the template under `parent_`.
    void OnInit(T* prefab_, std::int32_t amount, vl::Transform* parent_) {
        prefab = prefab_;
        parent = parent_;
        index = 0;
        for (std::int32_t i = 0; i < amount; ++i) {
            T* copy = MakeCopy();
            if (!copy) break;
            copy->gameObject()->SetActive(false);
            listActives.emplace_back(copy);
        }
    }

    // The next entry, activated; a new copy when the list has none left. An entry destroyed since it
    // was made is replaced where it stood, so no entry is ever handed out twice. Null, with an error,
    // when a copy is needed and the template is gone.
    T* Spawn() {
        T* obj = nullptr;
        const auto at = static_cast<std::size_t>(index);
        if (at < listActives.size()) {
            obj = listActives[at].get();
            if (!vl::IsAlive(obj)) {
                obj = MakeCopy();
                if (!obj) return nullptr;
                listActives[at] = obj;
            }
        } else {
            obj = MakeCopy();
            if (!obj) return nullptr;
            listActives.emplace_back(obj);
        }
        ++index;
        obj->gameObject()->SetActive(true);
        return obj;
    }

    T* Spawn(const vl::Vector3& position, const vl::Quaternion& rotation) {
        T* obj = Spawn();
        if (obj) obj->transform()->SetPositionAndRotation(position, rotation);
        return obj;
    }

    void Despawn(T* obj) {
        if (vl::IsAlive(obj) && obj->gameObject()->activeSelf()) obj->gameObject()->SetActive(false);
    }

    // Deactivates the handed-out entries; the next Spawn starts again from the first entry.
    void Collect() {
        const std::size_t n = std::min(static_cast<std::size_t>(index), listActives.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (T* obj = listActives[i].get(); vl::IsAlive(obj)) obj->gameObject()->SetActive(false);
        }
        index = 0;
    }

    // Collects, then destroys every entry and forgets them.
    void Release() {
        Collect();
        for (auto& entry : listActives) {
            if (T* obj = entry.get()) vl::Objects::Destroy(obj->gameObject());
        }
        listActives.clear();
        index = 0;
    }

private:
    T* MakeCopy() {
        T* tpl = prefab.get();
        if (!vl::IsAlive(tpl)) {
            vl::LogErrorFormat("MiniPool<{}>: the template is empty.", vl::data::detail::TypeName(typeid(T)));
            return nullptr;
        }
        return vl::Instantiate(tpl, parent.get());
    }
};
