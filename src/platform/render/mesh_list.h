#pragma once
/// \file
/// MeshList<T, N>: a mesh's list of values (positions, texture coordinates, colours, indices) that
/// holds up to N of them inside itself and moves to the heap beyond that. A sprite's quad lives
/// in its mesh's own bytes this way, so that a frame change writes one run of memory and
/// allocates nothing. Reads like std::vector (size, data, [], iteration), compares with one and
/// converts to one. T must be trivially copyable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <vector>

namespace hop {

template <class T, std::size_t N>
/// A list of up to N values held inline, more on the heap (see the file's description).
class MeshList {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(N > 0);

  public:
    /// The member types of a standard container; iterators are plain pointers.
    ///@{
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    ///@}

    /// An empty list, its values inline.
    MeshList() = default;
    /// A list of the given values.
    MeshList(std::initializer_list<T> v) { assign(v.begin(), v.end()); }
    /// A copy of `o`'s values.
    MeshList(const MeshList& o) { assign(o.begin(), o.end()); }
    /// Takes `o`'s values; `o` is left empty.
    MeshList(MeshList&& o) noexcept { Take(o); }
    ~MeshList() { Release(); }

    /// Copies, or takes (leaving `o` empty), or assigns the given values.
    ///@{
    MeshList& operator=(const MeshList& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    MeshList& operator=(MeshList&& o) noexcept {
        if (this != &o) {
            Release();
            Take(o);
        }
        return *this;
    }
    MeshList& operator=(std::initializer_list<T> v) {
        assign(v.begin(), v.end());
        return *this;
    }
    ///@}

    /// A std::vector of the values.
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    /// The number of values, whether there are none, and how many fit before the list grows.
    ///@{
    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_type capacity() const { return cap_; }
    ///@}
    /// The values, contiguous; invalidated when the list grows or is moved.
    ///@{
    T* data() { return OnHeap() ? heap_ : InlineData(); }
    const T* data() const { return OnHeap() ? heap_ : InlineData(); }
    ///@}
    /// Unchecked element access, as std::vector's.
    ///@{
    T& operator[](size_type i) { return data()[i]; }
    const T& operator[](size_type i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    ///@}

    /// Empties the list, keeping its room.
    void clear() { size_ = 0; }
    /// Makes room for `n` values (on the heap beyond N); never shrinks.
    void reserve(size_type n) {
        if (n <= cap_) return;
        T* p = static_cast<T*>(::operator new(n * sizeof(T)));
        if (size_) std::memcpy(static_cast<void*>(p), data(), size_ * sizeof(T));
        Release();
        heap_ = p;
        cap_ = static_cast<uint32_t>(n);
    }
    /// Sets the size; new values are `v`. Grows the room at least twofold when it must grow.
    void resize(size_type n, const T& v = T{}) {
        if (n > cap_) reserve(std::max(n, size_type{cap_} * 2));
        T* d = data();
        for (size_type i = size_; i < n; ++i) d[i] = v;
        size_ = static_cast<uint32_t>(n);
    }
    /// Appends `v` (which may be one of the list's values).
    void push_back(const T& v) {
        if (size_ == cap_) {
            const T copy = v;  // `v` may lie in the list
            reserve(size_type{cap_} * 2);
            data()[size_++] = copy;
            return;
        }
        data()[size_++] = v;
    }
    /// Replaces the values with `n` copies of `v`, with a range, or with the given values;
    /// allocates only when they do not fit.
    ///@{
    void assign(size_type n, const T& v) {
        const T copy = v;
        clear();
        resize(n, copy);
    }
    template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    void assign(It first, It last) {
        const auto n = static_cast<size_type>(std::distance(first, last));
        if (n > cap_) {
            /// Built aside first: the range may lie in the list.
            MeshList fresh;
            fresh.reserve(n);
            std::copy(first, last, fresh.data());
            fresh.size_ = static_cast<uint32_t>(n);
            *this = std::move(fresh);
            return;
        }
        std::copy(first, last, data());
        size_ = static_cast<uint32_t>(n);
    }
    void assign(std::initializer_list<T> v) { assign(v.begin(), v.end()); }
    ///@}
    /// Inserts values before `pos` (the range may lie in the list); returns where the first went.
    ///@{
    iterator insert(const_iterator pos, std::initializer_list<T> v) {
        return insert(pos, v.begin(), v.end());
    }
    template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    iterator insert(const_iterator pos, It first, It last) {
        const std::vector<T> added(first, last);  // the range may lie in the list
        const auto at = static_cast<size_type>(pos - begin());
        const size_type n = added.size(), old = size_;
        if (old + n > cap_) reserve(std::max(old + n, size_type{cap_} * 2));
        T* d = data();
        std::copy_backward(d + at, d + old, d + old + n);
        std::copy(added.begin(), added.end(), d + at);
        size_ = static_cast<uint32_t>(old + n);
        return d + at;
    }
    ///@}

    /// Element-wise, like std::vector (T's own ==).
    friend bool operator==(const MeshList& a, const MeshList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    /// The same against a std::vector.
    friend bool operator==(const MeshList& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    bool OnHeap() const { return cap_ > N; }
    T* InlineData() { return reinterpret_cast<T*>(store_); }
    const T* InlineData() const { return reinterpret_cast<const T*>(store_); }
    void Release() {
        if (OnHeap()) ::operator delete(heap_);
        cap_ = N;
    }
    /// Takes `o`'s values; `o` is left empty with its own room.
    void Take(MeshList& o) {
        size_ = o.size_;
        cap_ = o.cap_;
        if (o.OnHeap())
            heap_ = o.heap_;
        else
            std::memcpy(store_, o.store_, sizeof store_);
        o.size_ = 0;
        o.cap_ = N;
    }

    uint32_t size_ = 0;
    uint32_t cap_ = N;
    /// The values while they fit, else the heap block's address.
    union {
        alignas(T) unsigned char store_[N * sizeof(T) < sizeof(T*) ? sizeof(T*) : N * sizeof(T)];
        T* heap_;
    };
};

}  // namespace hop
