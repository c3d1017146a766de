#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <list>
#include <type_traits>
#include <vector>

namespace Engine {

[[noreturn]] void ThrowIndexOutOfRange(std::ptrdiff_t index, std::size_t count);

/// The game's list. A bad index throws `std::out_of_range`, and a loop over it stays defined when a callback or another
/// task changes the list, provided that it takes the elements by value.
template <class T>
class List {
    // vector<bool> has no addressable elements.
    using Storage = std::conditional_t<std::is_same_v<T, bool>, std::deque<T>, std::vector<T>>;

    template <class Element, class Items>
    class Cursor {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Element*;
        using reference = Element&;

        Cursor() = default;
        Cursor(Items* items, std::size_t index) : items(items), index(index) {}

        Element& operator*() const { return items->at(index); }
        Element* operator->() const { return &items->at(index); }
        Cursor& operator++() {
            ++index;
            return *this;
        }
        Cursor operator++(int) { return {items, index++}; }
        bool operator==(const Cursor& other) const {
            return index == other.index || (index >= items->size() && other.index >= items->size());
        }

    private:
        Items* items = nullptr;
        std::size_t index = 0;
    };

public:
    using value_type = T;
    using iterator = Cursor<T, Storage>;
    using const_iterator = Cursor<const T, const Storage>;

    List() = default;
    List(std::initializer_list<T> values) : items(values) {}
    template <class U>
        requires(!std::is_same_v<U, T>) && std::is_convertible_v<U, T>
    List(const List<U>& other) : items(other.begin(), other.end()) {}

    int Count() const { return static_cast<int>(items.size()); }
    bool Empty() const { return items.empty(); }
    bool HasIndex(std::ptrdiff_t index) const { return index >= 0 && index < Count(); }

    T& operator[](std::ptrdiff_t index) { return items[Checked(index)]; }
    const T& operator[](std::ptrdiff_t index) const { return items[Checked(index)]; }
    T& First() { return (*this)[0]; }
    const T& First() const { return (*this)[0]; }
    T& Last() { return (*this)[Count() - 1]; }
    const T& Last() const { return (*this)[Count() - 1]; }

    T& Add(T value) { return items.emplace_back(std::move(value)); }
    void AddRange(List values) { items.insert(items.end(), values.items.begin(), values.items.end()); }
    void Insert(std::ptrdiff_t index, T value) {
        items.insert(index == Count() ? items.end() : items.begin() + Checked(index), std::move(value));
    }
    void RemoveAt(std::ptrdiff_t index) { items.erase(items.begin() + Checked(index)); }
    /// Removes the first equal element and answers whether there was one.
    template <class U>
    bool Remove(const U& value) {
        const int index = IndexOf(value);
        if (index >= 0)
            RemoveAt(index);
        return index >= 0;
    }
    template <class Predicate>
    int RemoveIf(Predicate predicate) {
        return static_cast<int>(std::erase_if(items, predicate));
    }
    void Clear() { items.clear(); }
    void Resize(int count) { items.resize(static_cast<std::size_t>(std::max(count, 0))); }
    /// Equal elements keep their order.
    template <class Less = std::less<>>
    void Sort(Less less = {}) {
        // The standard library's stable sort asks for its buffer through a call that it has itself deprecated, which
        // fails the build; the linked list's sort is stable without one.
        std::list<T> sorting(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        sorting.sort(less);
        items.assign(std::make_move_iterator(sorting.begin()), std::make_move_iterator(sorting.end()));
    }
    void Reverse() { std::reverse(items.begin(), items.end()); }

    /// The position of the first match, or -1.
    template <class Predicate>
    int FindIndex(Predicate predicate) const {
        for (int index = 0; index < Count(); ++index)
            if (predicate(items[static_cast<std::size_t>(index)]))
                return index;
        return -1;
    }
    /// A copy of the first match, or a default value: an empty handle in a list of handles.
    template <class Predicate>
    T FirstOrDefault(Predicate predicate) const {
        const int index = FindIndex(predicate);
        return index < 0 ? T{} : (*this)[index];
    }
    template <class Predicate>
    bool Any(Predicate predicate) const {
        return FindIndex(predicate) >= 0;
    }
    template <class Predicate>
    bool All(Predicate predicate) const {
        return !Any([&](const T& item) { return !predicate(item); });
    }
    template <class Predicate>
    List Where(Predicate predicate) const {
        List result;
        for (const T& item : *this)
            if (predicate(item))
                result.Add(item);
        return result;
    }
    template <class U>
    int IndexOf(const U& value) const {
        return FindIndex([&](const T& item) { return item == value; });
    }
    template <class U>
    bool Contains(const U& value) const {
        return IndexOf(value) >= 0;
    }

    bool operator==(const List& other) const { return items == other.items; }

    iterator begin() { return {&items, 0}; }
    iterator end() { return {&items, items.size()}; }
    const_iterator begin() const { return {&items, 0}; }
    const_iterator end() const { return {&items, items.size()}; }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }

private:
    std::size_t Checked(std::ptrdiff_t index) const {
        if (!HasIndex(index))
            ThrowIndexOutOfRange(index, items.size());
        return static_cast<std::size_t>(index);
    }

    Storage items;
};

} // namespace Engine
