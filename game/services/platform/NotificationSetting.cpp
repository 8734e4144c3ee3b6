/*
 * Registers the record type with its single field and loads the read-only record from the assets.
 * Load finds the type by its typeid, so the registration must have run before it.
 */
#include "game/services/platform/NotificationSetting.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"

namespace MainGame::Services::Notification {

VL_RECORD(NotificationSetting, fields.Add("TopicRegister", &NotificationSetting::TopicRegister));

std::shared_ptr<const NotificationSetting> NotificationSetting::Load(std::string& error) {
    error.clear();
    const vl::RecordInfo* info = vl::ComponentRegistry::FindRecord(typeid(NotificationSetting));
    if (!info) {
        error = "the record type NotificationSetting is not registered";
        return nullptr;
    }
    auto record = std::static_pointer_cast<const NotificationSetting>(
        vl::Resources::LoadRecord(*info, kResourcePath, error));
    // A reason already given by the loader is kept; only silence becomes "no file".
    if (!record && error.empty()) error = std::string("no file ") + kResourcePath + ".json in the assets";
    return record;
}

}  // namespace MainGame::Services::Notification
