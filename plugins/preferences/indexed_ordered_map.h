#pragma once

// The object type of every JSON value in the program. It lives at the lowest library that
// holds JSON (the preference stores) so that their values and the application's are one type.

#include <QtCore/qhashfunctions.h>

#include <nlohmann/json.hpp>

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvanta {

// nlohmann's ordered_map finds a key by walking its vector, so reading an object of n keys
// costs n² comparisons: a stored file of 200 000 keys took minutes. This map keeps the same
// vector of pairs in insertion order (iteration, comparison and writing are unchanged) and,
// from kIndexFrom keys on, an open-addressed table of positions beside it. The table is hashed
// with Qt's per-process seed, so keys chosen by a file's author cannot make them collide. It
// is kept up to date by every change and only read by const members, so values shared between
// threads stay read-only. Erasing stays linear in the keys after the erased one, as in a vector.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap : private std::vector<std::pair<const Key, T>, Allocator> {
    static_assert(std::is_same_v<Key, std::string>, "keys are UTF-8 texts");
    using Container = std::vector<std::pair<const Key, T>, Allocator>;

    template <class K>
    static constexpr bool kIsKey = std::is_convertible_v<const K&, std::string_view>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using allocator_type = typename Container::allocator_type;
    using reference = typename Container::reference;
    using const_reference = typename Container::const_reference;
    using pointer = typename Container::pointer;
    using const_pointer = typename Container::const_pointer;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using reverse_iterator = typename Container::reverse_iterator;
    using const_reverse_iterator = typename Container::const_reverse_iterator;
    using key_compare = std::equal_to<>;

    // Below this many keys a walk is as quick as hashing.
    static constexpr size_type kIndexFrom = 16;

    IndexedOrderedMap() = default;
    explicit IndexedOrderedMap(const Allocator& alloc) : Container(alloc) {}
    template <class It>
    IndexedOrderedMap(It first, It last, const Allocator& alloc = Allocator()) : Container(alloc) {
        insert(first, last);
    }
    IndexedOrderedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : Container(alloc) {
        insert(init.begin(), init.end());
    }

    using Container::back;
    using Container::begin;
    using Container::capacity;
    using Container::cbegin;
    using Container::cend;
    using Container::crbegin;
    using Container::crend;
    using Container::data;
    using Container::empty;
    using Container::end;
    using Container::front;
    using Container::get_allocator;
    using Container::max_size;
    using Container::rbegin;
    using Container::rend;
    using Container::reserve;
    using Container::shrink_to_fit;
    using Container::size;

    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    std::pair<iterator, bool> emplace(K&& key, T&& value) {
        const std::string_view view(key);
        if (m_slots.empty()) {
            const size_type at = walk(view);
            if (at != npos) {
                return {begin() + static_cast<difference_type>(at), false};
            }
            Container::emplace_back(std::forward<K>(key), std::move(value));
            if (size() >= kIndexFrom) {
                rebuild();
            }
            return {std::prev(end()), true};
        }
        const std::size_t slot = slotOf(view);
        if (m_slots[slot] != 0) {
            return {begin() + static_cast<difference_type>(m_slots[slot] - 1), false};
        }
        Container::emplace_back(std::forward<K>(key), std::move(value));
        if (size() * 2 > m_slots.size()) {
            rebuild();
        } else {
            m_slots[slot] = static_cast<std::uint32_t>(size());
        }
        return {std::prev(end()), true};
    }

    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    const T& operator[](const K& key) const {
        return at(key);
    }

    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    T& at(const K& key) {
        const size_type found = position(key);
        if (found == npos) {
            throw std::out_of_range("key not found");
        }
        return Container::operator[](found).second;
    }
    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    const T& at(const K& key) const {
        const size_type found = position(key);
        if (found == npos) {
            throw std::out_of_range("key not found");
        }
        return Container::operator[](found).second;
    }

    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    iterator find(const K& key) {
        const size_type found = position(key);
        return found == npos ? end() : begin() + static_cast<difference_type>(found);
    }
    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    const_iterator find(const K& key) const {
        const size_type found = position(key);
        return found == npos ? end() : begin() + static_cast<difference_type>(found);
    }
    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    size_type count(const K& key) const {
        return position(key) == npos ? 0 : 1;
    }

    template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
    size_type erase(const K& key) {
        const size_type found = position(key);
        if (found == npos) {
            return 0;
        }
        erase(begin() + static_cast<difference_type>(found));
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        if (first == last) {
            return first;
        }
        const auto offset = static_cast<size_type>(first - begin());
        const auto removed = static_cast<size_type>(last - first);
        if (!m_slots.empty()) {
            unindex(offset, removed);
        }
        // Keys are const: each later pair is rebuilt in place one step forward.
        for (auto it = first; std::next(it, static_cast<difference_type>(removed)) != end();
             ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, static_cast<difference_type>(removed)))};
        }
        Container::resize(size() - removed);
        if (size() < kIndexFrom) {
            m_slots = {};
        } else if (size() * 8 < m_slots.size()) {
            rebuild();
        }
        return begin() + static_cast<difference_type>(offset);
    }

    void pop_back() { erase(std::prev(end())); }

    void clear() noexcept {
        Container::clear();
        m_slots = {};
    }

    std::pair<iterator, bool> insert(value_type&& value) {
        return emplace(value.first, std::move(value.second));
    }
    std::pair<iterator, bool> insert(const value_type& value) {
        return emplace(value.first, T(value.second));
    }
    template <class It, std::enable_if_t<std::is_convertible_v<
                                              typename std::iterator_traits<It>::iterator_category,
                                              std::input_iterator_tag>,
                                          int> = 0>
    void insert(It first, It last) {
        for (; first != last; ++first) {
            emplace(first->first, T(first->second));
        }
    }

    // Appends as a vector does, for callers that know their keys are new. Look-ups find the
    // first of two equal keys, as a walk would.
    template <class... Args>
    reference emplace_back(Args&&... args) {
        Container::emplace_back(std::forward<Args>(args)...);
        indexLast();
        return back();
    }
    void push_back(const value_type& value) { emplace_back(value); }
    void push_back(value_type&& value) { emplace_back(std::move(value)); }

    void swap(IndexedOrderedMap& other) noexcept {
        Container::swap(other);
        m_slots.swap(other.m_slots);
    }
    friend void swap(IndexedOrderedMap& a, IndexedOrderedMap& b) noexcept { a.swap(b); }

    friend bool operator==(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return a.items() == b.items();
    }
    friend bool operator<(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return a.items() < b.items();
    }
// The same test as the library's for comparing its values with <=>.
#if defined(__cpp_impl_three_way_comparison) && __cpp_impl_three_way_comparison >= 201907L && \
    defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
    friend auto operator<=>(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return a.items() <=> b.items();
    }
#endif

private:
    static constexpr size_type npos = static_cast<size_type>(-1);

    const Container& items() const { return *this; }

    static std::size_t hashOf(std::string_view key) noexcept {
        return qHashBits(key.data(), key.size(), QHashSeed::globalSeed());
    }

    std::string_view keyAt(size_type index) const {
        return Container::operator[](index).first;
    }

    size_type walk(std::string_view key) const {
        for (size_type i = 0; i < size(); ++i) {
            if (keyAt(i) == key) {
                return i;
            }
        }
        return npos;
    }

    // The slot holding the key, or the empty slot where it would go.
    std::size_t slotOf(std::string_view key) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = m_slots[slot];
            if (entry == 0 || keyAt(entry - 1) == key) {
                return slot;
            }
        }
    }

    template <class K>
    size_type position(const K& key) const {
        const std::string_view view(key);
        if (m_slots.empty()) {
            return walk(view);
        }
        const std::uint32_t entry = m_slots[slotOf(view)];
        return entry == 0 ? npos : entry - 1;
    }

    void indexLast() {
        if (m_slots.empty()) {
            if (size() >= kIndexFrom) {
                rebuild();
            }
            return;
        }
        if (size() * 2 > m_slots.size()) {
            rebuild();
            return;
        }
        const std::size_t slot = slotOf(back().first);
        if (m_slots[slot] == 0) {
            m_slots[slot] = static_cast<std::uint32_t>(size());
        }
    }

    // At most half the slots in use; each slot holds a position + 1, 0 when empty.
    void rebuild() {
        std::size_t wanted = 32;
        while (wanted < size() * 2) {
            wanted *= 2;
        }
        m_slots.assign(wanted, 0);
        for (size_type i = 0; i < size(); ++i) {
            const std::size_t slot = slotOf(keyAt(i));
            if (m_slots[slot] == 0) {
                m_slots[slot] = static_cast<std::uint32_t>(i + 1);
            }
        }
    }

    // Drops the slots of positions [offset, offset + removed) while their keys are still in
    // place, then numbers the later positions as they will be once the vector closes up.
    void unindex(size_type offset, size_type removed) {
        const std::size_t mask = m_slots.size() - 1;
        for (size_type index = offset; index < offset + removed; ++index) {
            std::size_t hole = slotOf(keyAt(index));
            if (m_slots[hole] != index + 1) {
                continue;  // a repeated key whose first copy holds the slot
            }
            // Backward-shift deletion keeps every later key reachable from its home slot.
            for (std::size_t next = (hole + 1) & mask; m_slots[next] != 0;
                 next = (next + 1) & mask) {
                const std::size_t home = hashOf(keyAt(m_slots[next] - 1)) & mask;
                const bool between =
                    hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
                if (!between) {
                    m_slots[hole] = m_slots[next];
                    hole = next;
                }
            }
            m_slots[hole] = 0;
        }
        const size_type after = offset + removed;
        if (after == size()) {
            return;  // nothing after the erased keys moves
        }
        // Few keys after them (a list of erasures near the end): find their slots rather than
        // walking the whole table.
        if ((size() - after) * 8 < m_slots.size()) {
            std::vector<std::size_t> moved;
            moved.reserve(size() - after);
            for (size_type index = after; index < size(); ++index) {
                const std::size_t slot = slotOf(keyAt(index));
                if (m_slots[slot] == index + 1) {
                    moved.push_back(slot);
                }
            }
            for (const std::size_t slot : moved) {
                m_slots[slot] -= static_cast<std::uint32_t>(removed);
            }
            return;
        }
        for (std::uint32_t& entry : m_slots) {
            if (entry > offset + removed) {
                entry -= static_cast<std::uint32_t>(removed);
            }
        }
    }

    std::vector<std::uint32_t> m_slots;
};

using OrderedJson = nlohmann::basic_json<IndexedOrderedMap>;

}  // namespace corvanta
