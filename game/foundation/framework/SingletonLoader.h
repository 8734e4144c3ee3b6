#pragma once
// SingletonLoader: the boot scene's component that starts the persistent services. When it wakes it
// instantiates every template of coreSingleton, then every template of gameSingleton, each at the root
// and in list order; each instance wakes inside Instantiate, so a service's Initial() has finished (and
// it has published itself) before the next template is made.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace MainGame::Services::Utils {

class SingletonLoader final : public vl::Component {
public:
    void Awake() override;

    std::vector<vl::TemplateRef> coreSingleton;  // editor-set, in start-up order
    std::vector<vl::TemplateRef> gameSingleton;  // editor-set, started after the core list

private:
    void InstantiateList(const std::vector<vl::TemplateRef>& list, const char* listName);
};

}  // namespace MainGame::Services::Utils
