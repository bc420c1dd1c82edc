// A scene object can go at any time: a player leaves, a merchant is dismissed, the
// world changes. Whatever keeps one past a frame (a selection, a pick highlight, a
// drag source, a seat, a storage owner) keeps it through a SceneObjectRef, which turns
// empty when the object is deleted, and may ask to be told so. Every CYBaseObject
// announces its going from its destructor; nothing else has to remember to.
#pragma once

#include <functional>

class SceneObjectRef {
public:
    SceneObjectRef() = default;
    // onGone runs after the reference turned empty because its object was deleted
    // (never on reset or reassignment). It must not delete references.
    explicit SceneObjectRef(std::function<void()> onGone) : m_onGone(std::move(onGone)) {}
    SceneObjectRef(const SceneObjectRef&) = delete;
    SceneObjectRef& operator=(const SceneObjectRef&) = delete;
    ~SceneObjectRef() { reset(); }

    // The object as the scene hands it out (a CYBaseObject, seen as void* by the
    // interfaces that do not know the object classes).
    SceneObjectRef& operator=(void* object)
    {
        set(object);
        return *this;
    }
    void set(void* object);
    void reset() { set(nullptr); }
    void* get() const { return m_object; }
    template <class T>
    T* as() const
    {
        return static_cast<T*>(m_object);
    }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const void* object) const { return m_object == object; }

private:
    friend void ForgetSceneObject(const void* object);
    void* m_object = nullptr;
    // Linked among all non-empty references while m_object is set.
    SceneObjectRef* m_prev = nullptr;
    SceneObjectRef* m_next = nullptr;
    std::function<void()> m_onGone;
};

// A typed reference for fields that read like the plain pointer they replace: it
// converts to T*, copies (a copy refers to the same object, no call) and empties
// itself when the object goes. CYBaseObject is the first and only base of every
// object class, so an object's address is the same seen as any of its classes.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* object) { m_ref = static_cast<void*>(object); } // NOLINT: reads as the pointer
    ObjectRef(const ObjectRef& other) { m_ref = other.m_ref.get(); }
    ObjectRef& operator=(const ObjectRef& other)
    {
        m_ref = other.m_ref.get();
        return *this;
    }
    ObjectRef& operator=(T* object)
    {
        m_ref = static_cast<void*>(object);
        return *this;
    }
    T* get() const { return m_ref.as<T>(); }
    operator T*() const { return get(); } // NOLINT: reads as the pointer
    T* operator->() const { return get(); }

private:
    SceneObjectRef m_ref;
};

// The object at this address is being deleted: every reference to it turns empty and
// those that asked are told. CYBaseObject's destructor calls it.
void ForgetSceneObject(const void* object);
