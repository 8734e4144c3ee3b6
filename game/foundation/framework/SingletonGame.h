#pragma once
// SingletonGame<T>: a scene object found on first use, or created when the scene has none. The cached
// instance goes empty with its scene, and the next Ins finds the new scene's object.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/foundation/tools/TypeNames.h"

template <class T>
class SingletonGame : public vl::Component {
public:
    // Never null: an active T of the loaded scenes, else a new object "<full type name> (Singleton)"
    // holding a bare T (its data-set fields at their defaults).
    static T* Ins() {
        if (T* live = m_Ins.get()) return live;
        m_Ins = vl::FindObjectOfType<T>();
        if (!m_Ins) {
            vl::GameObject* go = vl::GameObject::Create();
            m_Ins = go->AddComponent<T>();  // T's Awake runs here
            go->set_name(MainGame::FullTypeName<T>() + " (Singleton)");
        }
        return m_Ins.get();
    }

protected:
    inline static vl::Ref<T> m_Ins;
};
