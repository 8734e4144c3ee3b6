#pragma once
// A topic-keyed publish and subscribe registry. All subscribers of one topic take the same argument type.
#include <any>
#include <memory>
#include <string>
#include <typeinfo>

#include "game/foundation/framework/Observer.h"
#include "game/foundation/tools/TypeNames.h"

namespace MainGame::Services::Interfaces {

// The argument type of a topic's callbacks, with the name error lines show.
struct ObserverArgType {
    const std::type_info* type;
    std::string name;  // "Observer<int>", "Observer<string>", "Observer<object>"

    template <class T>
    static ObserverArgType Of() {
        if constexpr (std::is_same_v<T, std::string>)
            return {&typeid(T), "Observer<string>"};
        else if constexpr (std::is_same_v<T, std::any>)
            return {&typeid(T), "Observer<object>"};
        else
            return {&typeid(T), "Observer<" + FullTypeName<T>() + ">"};
    }
};

class IObserverManager {
public:
    virtual ~IObserverManager() = default;

    // Appends the callback to the topic's subscribers. A topic whose subscribers take another argument
    // type keeps them, and the mismatch is logged as an error.
    template <class T>
    void AddObserver(const std::string& topic, Observer<T> callback) {
        AddObserverOf(topic, ObserverArgType::Of<T>(), std::make_shared<Observer<T>>(std::move(callback)));
    }
    // Removes the last subscription equal to the callback when the topic's subscribers take T; a topic
    // left without subscribers is dropped.
    template <class T>
    void RemoveObserver(const std::string& topic, const Observer<T>& callback) {
        RemoveObserverOf(topic, ObserverArgType::Of<T>(), callback);
    }

protected:
    virtual void AddObserverOf(const std::string& topic, ObserverArgType type,
                               std::shared_ptr<ObserverBase> callback) = 0;
    virtual void RemoveObserverOf(const std::string& topic, const ObserverArgType& type,
                                  const ObserverBase& callback) = 0;
};

}  // namespace MainGame::Services::Interfaces
