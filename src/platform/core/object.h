#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class Members;
class Object;

/// Tells one load of a scene from every other. `none` is for things that belong to no scene.
enum class SceneId : std::uint32_t { none };

/// Thrown by the use of a handle that is empty or whose target is destroyed.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::type_info& type);
};

/// The name of a type without its namespaces.
std::string TypeName(const std::type_info& type);

/// An untyped weak link to an `Object`. Game code uses `Ref`.
class Lifeline {
public:
    Lifeline() = default;
    Lifeline(const Lifeline& other) noexcept : cell(other.cell) {
        if (cell)
            ++cell->holders;
    }
    Lifeline(Lifeline&& other) noexcept : cell(std::exchange(other.cell, nullptr)) {}
    Lifeline& operator=(Lifeline other) noexcept {
        std::swap(cell, other.cell);
        return *this;
    }
    ~Lifeline() {
        if (cell && --cell->holders == 0)
            delete cell;
    }

    Object* Target() const noexcept { return cell ? cell->target : nullptr; }
    /// Where the target is told, for as long as this link lives; null for an empty link.
    Object* const* TargetSlot() const noexcept { return cell ? &cell->target : nullptr; }
    /// The links that share this one's target, the object's own among them: 1 means that no handle leads to it.
    std::uint32_t Holders() const noexcept { return cell ? cell->holders : 0; }

private:
    friend class Object;

    struct Cell {
        Object* target;
        std::uint32_t holders;
    };

    explicit Lifeline(Object* target) : cell(new Cell{target, 1}) {}

    Cell* cell = nullptr;
};

/// The root of everything a handle can point to, an event can call or a task can belong to. Interfaces inherit it
/// virtually. Main thread only.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// True once the object is gone for the game, although a running task may still hold its memory.
    bool IsDestroyed() const { return life.Target() == nullptr; }
    /// Unique within a run and the same in every replay of it: the key to use in maps.
    std::uint64_t InstanceId() const { return instanceId; }
    /// The id of the object made last: when it changes, something new exists.
    static std::uint64_t LastInstanceId() { return lastInstanceId; }
    const Lifeline& Life() const { return life; }

    /// How the log names this object.
    virtual std::string DebugName() const;
    /// The scene whose unloading cancels this object's tasks.
    virtual SceneId HomeScene() const { return SceneId::none; }
    /// Lists fields, services and operations. Written by `COMPONENT`, `DATA_ASSET` and `DESCRIBE`.
    virtual void Describe(Members&) {}
    /// Asked once designer data is read. Text that is not empty is reported as a fault of the content file.
    virtual std::string Validate() const { return {}; }

protected:
    /// Makes every `Ref` to this object test false and ends its subscriptions.
    void MarkDestroyed() { life.cell->target = nullptr; }

private:
    template <class T>
    friend class Shared;
    friend class Runtime;

    static inline std::uint64_t lastInstanceId = 0;

    Lifeline life;
    std::uint64_t instanceId;
    // The first share is the creator's, so an object on the stack is never deleted by a handle.
    std::uint32_t shares = 1;
};

/// While it lives, the engine runs code for one object: a component's hook, the owner's task as it resumes, a
/// subscriber's handler. An object made without a parent joins that object's scene, so that what a level makes ends
/// with the level. An object of no scene leaves the one before in place.
class OnBehalfOf {
public:
    explicit OnBehalfOf(const Object* object) noexcept : OnBehalfOf(object, nullptr) {}
    OnBehalfOf(const OnBehalfOf&) = delete;
    ~OnBehalfOf() { innermost = previous; }

    /// Runs for another object from here on, as a loop that calls or resumes one after another does.
    void Switch(const Object* next) noexcept { object = next; }

    /// `none` when the engine runs for nobody in particular, such as between two steps of the frame. Asked only as
    /// something is made, so the scene is looked up then rather than at every hook, resume and handler.
    static SceneId Scene() {
        for (const OnBehalfOf* each = innermost; each; each = each->previous)
            if (each->object)
                if (const SceneId home = each->object->HomeScene(); home != SceneId::none)
                    return home;
        return SceneId::none;
    }

    /// How many of the calls under way hold on to `thing` for as long as they run.
    static int Holding(const void* thing) noexcept {
        int count = 0;
        for (const OnBehalfOf* each = innermost; each; each = each->previous)
            count += each->held == thing;
        return count;
    }

protected:
    /// A call that walks something, as a raise walks its handlers, keeps it alive through its own frame: it costs the
    /// call no count of its own, and whoever would free the thing asks `Holding` first.
    OnBehalfOf(const Object* object, const void* held) noexcept : object(object), previous(innermost), held(held) {
        innermost = this;
    }

private:
    static inline const OnBehalfOf* innermost = nullptr;
    const Object* object;
    const OnBehalfOf* previous;
    const void* held;
};

namespace Detail {

/// What one kind answered for each class of object it was asked about, in a table open-addressed by the class's
/// description: the engine asks it of every component it passes in a search, many thousand times a frame.
class KindAnswers {
public:
    /// 1 or 0 where `type` was answered, else -1.
    int Find(const std::type_info* type) const noexcept {
        if (slots.empty())
            return -1;
        for (std::size_t at = Start(type);; at = (at + 1) & (slots.size() - 1)) {
            if (slots[at].type == type)
                return slots[at].is ? 1 : 0;
            if (!slots[at].type)
                return -1;
        }
    }
    void Add(const std::type_info* type, bool is);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };

    std::size_t Start(const std::type_info* type) const noexcept {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9e3779b97f4a7c15ull) >> shift);
    }

    std::vector<Slot> slots;
    std::size_t used = 0;
    int shift = 64;
};

} // namespace Detail

/// Whether the object is a `T`. A cast that fails walks the whole class tree of the object comparing names, and the
/// engine asks this of every component it passes in a search; the answer is the same for every object of a class, so it
/// is remembered for each. A class can have several descriptions in a program made of several libraries: each is then
/// asked once.
template <class T>
bool IsKindOf(const Object& object) {
    thread_local Detail::KindAnswers known;
    const std::type_info* type = &typeid(object);
    if (const int answer = known.Find(type); answer >= 0)
        return answer != 0;
    const bool is = dynamic_cast<const T*>(&object) != nullptr;
    known.Add(type, is);
    return is;
}

/// An owning handle, for things with several holders: named events, data assets, plain helpers. Made by `MakeShared`.
/// Using an empty one throws `MissingReference`.
template <class T>
class Shared {
public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    explicit Shared(T* target) noexcept : pointer(target), object(target) { Retain(); }
    Shared(const Shared& other) noexcept : pointer(other.pointer), object(other.object) { Retain(); }
    Shared(Shared&& other) noexcept
        : pointer(std::exchange(other.pointer, nullptr)), object(std::exchange(other.object, nullptr)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Shared(const Shared<U>& other) noexcept : Shared(static_cast<T*>(other.Get())) {}
    Shared& operator=(Shared other) noexcept {
        std::swap(pointer, other.pointer);
        std::swap(object, other.object);
        return *this;
    }
    ~Shared() {
        if (object && --object->shares == 0)
            delete object;
    }

    T* Get() const noexcept { return pointer; }
    T* operator->() const {
        if (!pointer)
            throw MissingReference(typeid(T*));
        return pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return pointer != nullptr; }
    bool operator==(const Shared& other) const noexcept { return object == other.object; }

    /// The same object as a `U`, or an empty handle if it is not one.
    template <class U>
    Shared<U> As() const {
        return Shared<U>(dynamic_cast<U*>(object));
    }

    /// Takes over the creator's share of an object made with `new`.
    static Shared Adopt(T* created) noexcept {
        Shared result(created);
        --result.object->shares;
        return result;
    }

private:
    void Retain() noexcept {
        if (object)
            ++object->shares;
    }

    T* pointer = nullptr;
    Object* object = nullptr;
};

template <class T, class... Arguments>
Shared<T> MakeShared(Arguments&&... arguments) {
    return Shared<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

/// A weak handle to an object, a component, an asset or an interface of one. It tests false when empty or destroyed,
/// and using it then throws `MissingReference`. Keep a `Ref`, never a pointer or reference, across a `co_await`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : pointer(target), life(target ? static_cast<Object*>(target)->Life() : Lifeline()) {}
    template <class U>
        requires std::derived_from<U, Object> && std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}
    template <class U>
        requires(!std::same_as<U, T>) && std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Shared<U>& other) : Ref(other.Get()) {}

    /// The target, or null.
    T* Get() const noexcept { return life.Target() ? pointer : nullptr; }
    T* operator->() const {
        if (!life.Target())
            throw MissingReference(typeid(T*));
        return pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return life.Target() != nullptr; }

    /// The same object as a `U`, or an empty handle if it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(life.Target());
    }

    /// Handles of any two types are equal when they lead to one object, or both to none.
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return life.Target() == other.Life().Target();
    }
    bool operator==(const Object* other) const noexcept { return life.Target() == other; }

    const Lifeline& Life() const noexcept { return life; }

private:
    T* pointer = nullptr;
    Lifeline life;
};

template <class T>
Ref(T*) -> Ref<T>;

/// True when the object is a `T` and not of a class derived from it.
template <class T>
bool IsExactly(const Object& object) {
    return typeid(object) == typeid(T);
}

} // namespace Engine
