#pragma once
// One instance per process, built on first use (thread-safe one-time construction) and kept until the
// process ends: never destroyed, so a worker thread still using it at exit finds it intact.
template<class T>
class Singleton
{
public:
    static T &Ref()
    {
        static T *instance = new T();
        return *instance;
    }

    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    Singleton(const Singleton &) = delete;
    Singleton &operator=(const Singleton &) = delete;
};
