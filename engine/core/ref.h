// Intrusive reference counting with an autorelease pool drained once a frame.
// Factories hand back autoreleased objects: a node nobody adds to the tree is freed at the
// end of the frame; adding it to a parent keeps it alive.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/live_count.h"

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release();
    Ref* autorelease();
    int ref_count() const { return refs_; }
    // Reference-counted objects (nodes, scenes) alive in the process.
    static long live_objects() { return LiveCount<Ref>::live(); }

protected:
    virtual ~Ref() = default;

private:
    int refs_ = 1;
    LiveCount<Ref> counted_;
};

// Holds the objects handed out by factories until the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// A retaining pointer, for the few places in the engine that must keep a node alive.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    ~RefPtr() { if (p_) p_->release(); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
