/*
 * Turns a template reference into one live object that pools can copy. A lookup by resource path
 * returns the existing object, or builds one under the shared inactive holder and remembers it.
 * The reset hook empties this state, so the next request makes a new holder.
 */
#include "game/foundation/pools/PoolTemplates.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"

namespace {

struct State {
    vl::Ref<vl::GameObject> holder;
    std::map<std::string, vl::Ref<vl::GameObject>> byPath;  // by resource path
};

State& S() {
    static State s;
    return s;
}

const bool kResetHook = [] {
    vl::Engine::AddResetHook([] { PoolTemplates::Clear(); });
    return true;
}();

vl::Transform* Holder() {
    State& s = S();
    if (!vl::IsAlive(s.holder.get())) {
        vl::GameObject* go = vl::GameObject::Create("PoolTemplates");
        // Deactivated before anything is built under it, so the children never become active in
        // the hierarchy.
        go->SetActive(false);
        vl::Objects::DontDestroyOnLoad(go);
        s.holder = go;
    }
    return s.holder->transform();
}

}  // namespace

vl::GameObject* PoolTemplates::Object(const vl::TemplateRef& tpl) {
    if (!tpl) return nullptr;
    State& s = S();
    auto it = s.byPath.find(tpl->path());
    // An entry whose object was destroyed fails this test; the template is then built again and
    // the entry overwritten.
    if (it != s.byPath.end() && vl::IsAlive(it->second.get())) return it->second.get();
    vl::GameObject* go = vl::Instantiate(tpl, Holder());
    if (!go) return nullptr;
    go->set_name(tpl->name());  // copies of it are then "<name>(Clone)", as copies of the template are
    s.byPath[tpl->path()] = go;
    return go;
}

void PoolTemplates::Clear() {
    S().byPath.clear();
    S().holder.reset();
}

void PoolTemplates::ReportMissing(const vl::TemplateRef& tpl, const char* what, const std::string& type) {
    vl::LogErrorFormat("{}: template \"{}\" has no {} on its root", what, tpl->path(), type);
}
