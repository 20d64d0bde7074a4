#pragma once
// A plain shared object without a scene object, made on first request.
#include <memory>

namespace game {

template <typename T>
class Singleton {
public:
    static T* Instance() { return _instance.get(); }
    static T* CreateInstance() {
        if (!_instance) _instance.reset(new T());
        return _instance.get();
    }
    static bool HasInstance() { return _instance != nullptr; }

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace game
