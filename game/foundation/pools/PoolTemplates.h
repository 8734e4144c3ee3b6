#pragma once
// Live stand-ins for templates, so the pools can treat a template named in data like any template object
// made in code: each template is built once, under one inactive persistent holder ("PoolTemplates"),
// where its components never wake, never tick and collide with nothing. Pools copy the stand-in. The
// holder survives scene loads; the engine's reset forgets it.
//
// Searches that include inactive objects see the stand-ins; searches of active objects never do.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

class PoolTemplates {
public:
    PoolTemplates() = delete;

    // The stand-in of the template (built on first use, then the same object); null for a null or
    // unusable template (the build's error is logged).
    static vl::GameObject* Object(const vl::TemplateRef& tpl);

    // The stand-in root's T; null when there is no stand-in or its root has no T, which is an error
    // logged naming the template and `what` (the caller).
    template <class T>
    static T* Of(const vl::TemplateRef& tpl, const char* what) {
        vl::GameObject* go = Object(tpl);
        if (!go) return nullptr;
        T* t = go->GetComponent<T>();
        if (!t) ReportMissing(tpl, what, vl::data::detail::TypeName(typeid(T)));
        return t;
    }

    // Forgets every stand-in (the holder itself goes with the engine's reset).
    static void Clear();

private:
    static void ReportMissing(const vl::TemplateRef& tpl, const char* what, const std::string& type);
};
