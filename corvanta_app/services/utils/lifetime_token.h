#pragma once

#include <QtGlobal>

namespace corvanta {

// Which owners of a LifetimeToken are alive, by serial number. UI thread only.
bool isLifetimeTokenAlive(quint64 id);

// A handle on an object that callbacks and coroutines may outlive. Plain data: copying or even
// destroying it twice (as this compiler does with some coroutine temporaries) changes no count,
// unlike QPointer or std::weak_ptr.
template <typename T>
class LifetimeGuarded {
public:
    LifetimeGuarded() = default;
    LifetimeGuarded(T* object, quint64 id) : m_object(object), m_id(id) {}

    T* get() const { return isLifetimeTokenAlive(m_id) ? m_object : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_object = nullptr;
    quint64 m_id = 0;
};

// Owned by the object; its handles stop answering once it is destroyed. Serial numbers are
// never reused, so a new object at the same address is not mistaken for the old one.
class LifetimeToken {
public:
    LifetimeToken();
    ~LifetimeToken();
    LifetimeToken(const LifetimeToken&) = delete;
    LifetimeToken& operator=(const LifetimeToken&) = delete;

    template <typename T>
    LifetimeGuarded<T> guard(T* object) const {
        return LifetimeGuarded<T>(object, m_id);
    }

private:
    quint64 m_id;
};

}  // namespace corvanta
