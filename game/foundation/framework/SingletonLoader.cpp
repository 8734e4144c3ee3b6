#include "game/foundation/framework/SingletonLoader.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/text/Format.h"

namespace MainGame::Services::Utils {

VL_COMPONENT(SingletonLoader, fields.Add("coreSingleton", &SingletonLoader::coreSingleton)
                                  .Add("gameSingleton", &SingletonLoader::gameSingleton));

void SingletonLoader::Awake() {
    InstantiateList(coreSingleton, "coreSingleton");
    InstantiateList(gameSingleton, "gameSingleton");
}

// A template that fails, or whose service throws while it starts, is reported by name and the loader
// goes on: one broken service must not keep the others (and the boot) from starting.
void SingletonLoader::InstantiateList(const std::vector<vl::TemplateRef>& list, const char* listName) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const vl::TemplateRef& tpl = list[i];
        if (!tpl) {
            vl::LogError(vl::Format("SingletonLoader: {0}[{1}] names no template; going on with the next one",
                                    listName, static_cast<int>(i)),
                         this);
            continue;
        }
        // The engine catches what a service's Awake or Initial throws and logs it; watch for those lines
        // so the failure can be tied to its template.
        std::string firstFault;
        int sink = vl::Logger::AddSink([&firstFault](const vl::LogEntry& e) {
            if (e.level == vl::LogLevel::Exception && firstFault.empty()) firstFault = std::string(e.message);
        });
        vl::GameObject* made = nullptr;
        try {
            made = vl::Instantiate(tpl);
        } catch (const std::exception& e) {
            if (firstFault.empty()) firstFault = e.what();
        } catch (...) {
            if (firstFault.empty()) firstFault = "unknown exception";
        }
        vl::Logger::RemoveSink(sink);

        if (!firstFault.empty()) {
            vl::LogError(
                vl::Format("SingletonLoader: template \"{0}\" ({1}[{2}]) failed while starting: {3}; "
                           "going on with the next one",
                           tpl->path(), listName, static_cast<int>(i), firstFault),
                this);
        } else if (!made) {
            vl::LogError(
                vl::Format("SingletonLoader: template \"{0}\" ({1}[{2}]) was not created; going on with "
                           "the next one",
                           tpl->path(), listName, static_cast<int>(i)),
                this);
        }
    }
}

}  // namespace MainGame::Services::Utils
