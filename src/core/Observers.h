#pragma once
#include <cstddef>
#include <vector>

// The views a model tells of its changes, in the order they were added. A view added while the others
// are being told (a notification that opens a window observing the same model) hears from the next
// change on; the list may grow meanwhile without upsetting the walk.
template<class View>
class Observers
{
public:
    void Add(View *view) { views.push_back(view); }

    template<class Call>
    void ForEach(Call &&call) const
    {
        for (std::size_t i = 0, count = views.size(); i < count; i++)
            call(views[i]);
    }

    template<class... Params, class... Args>
    void Notify(void (View::*method)(Params...), Args &&...args) const
    {
        ForEach([&](View *view) { (view->*method)(args...); });
    }

    bool Empty() const { return views.empty(); }

private:
    std::vector<View *> views;
};
