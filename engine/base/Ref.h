#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Intrusive reference count. A new object holds one reference, owned by whoever created it;
// autorelease() hands that reference to the pool, which gives it back at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    uint32_t _referenceCount = 1;
};

// Objects handed over with autorelease(); drained by the engine at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far, including ones added while draining.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Holds one reference for the lifetime of a scope: keeps a node alive across a callback
// that may remove it.
class RefGuard {
public:
    explicit RefGuard(Ref* r) : _ref(r) {
        if (_ref) _ref->retain();
    }
    ~RefGuard() {
        if (_ref) _ref->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* _ref;
};

// Owns one reference for as long as it points at an object: a member that holds what it points
// at, set, replaced and cleared with no retain or release kept in step by hand. It reads like the
// raw pointer it stands for (`held = node;`, `held->run()`, `if (held)`); a new object is retained
// before the old one is released, so setting it to what it holds is safe, and the old one goes
// only after the pointer already holds the new one.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {  // NOLINT: implicit, like the pointer it replaces
        if (_object != nullptr) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) {
        reset(other._object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = _object;
            _object = other._object;
            other._object = nullptr;
            if (old != nullptr) old->release();
        }
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object != nullptr) object->retain();
        T* old = _object;
        _object = object;
        if (old != nullptr) old->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    operator T*() const { return _object; }  // NOLINT: implicit, like the pointer it replaces

private:
    T* _object = nullptr;
};

}  // namespace eng
