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

}  // namespace eng
