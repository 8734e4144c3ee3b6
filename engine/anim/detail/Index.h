#pragma once
// Internal to engine/anim. The controller's tables hold their indices as int (-1 meaning none), and
// enums number the bones and goals; this is the one place where such an index becomes a position in a
// vector or array. A negative or too large index is a fault of the caller: it throws instead of reading
// past the table, and the evaluation's guard logs it.
#include <cstddef>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vl::anim::detail {

template <class Index>
constexpr std::size_t CheckedIndex(Index index, std::size_t size) {
    long long i;
    if constexpr (std::is_enum_v<Index>) {
        i = static_cast<long long>(static_cast<std::underlying_type_t<Index>>(index));
    } else {
        static_assert(std::is_integral_v<Index>);
        i = static_cast<long long>(index);
    }
    if (i < 0 || static_cast<std::size_t>(i) >= size) [[unlikely]] {
        throw std::out_of_range("animator index " + std::to_string(i) + " outside 0.." +
                                std::to_string(size));
    }
    return static_cast<std::size_t>(i);
}

// c[index] for an int or enum index.
template <class Container, class Index>
constexpr decltype(auto) At(Container& c, Index index) {
    return c[CheckedIndex(index, std::size(c))];
}

// The `count` elements of `c` from `first` on (a state's children, transitions or conditions); empty
// when count is 0 or less.
template <class Container>
auto Run(Container& c, int first, int count) {
    using Span = std::span<std::remove_reference_t<decltype(*std::data(c))>>;
    if (count <= 0) return Span{};
    const std::size_t begin = CheckedIndex(first, std::size(c));
    CheckedIndex(first + (count - 1), std::size(c));
    return Span(std::data(c) + begin, static_cast<std::size_t>(count));
}

}  // namespace vl::anim::detail
