#pragma once
// Insertion-ordered array whose elements have unique names: adding a name that is already there does nothing.
#include <cstddef>
#include <vector>

namespace rz {

template <typename T>
class unique_vector {
public:
    // Returns false (and keeps the first) when an element with the same name is already held.
    bool add(T element)
    {
        for (const T& held : elements)
            if (held.name == element.name)
                return false;
        elements.push_back(std::move(element));
        return true;
    }

    std::size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }
    T& operator[](std::size_t index) { return elements[index]; }
    const T& operator[](std::size_t index) const { return elements[index]; }
    typename std::vector<T>::iterator begin() { return elements.begin(); }
    typename std::vector<T>::iterator end() { return elements.end(); }
    typename std::vector<T>::const_iterator begin() const { return elements.begin(); }
    typename std::vector<T>::const_iterator end() const { return elements.end(); }

private:
    std::vector<T> elements;
};

} // namespace rz
