#pragma once
// A counter per type: NextUID() gives 1, 2, 3... for each T on its own. Engine thread only.
namespace ScreenMgr {

template <class T>
class UniqueID {
public:
    static int NextUID() { return ++uid_; }

private:
    inline static int uid_ = 0;
};

}  // namespace ScreenMgr
