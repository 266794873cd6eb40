#pragma once

namespace vexilo {

// The bits of a value as another type of the same size, as std::bit_cast gives them; the
// browser build's C++ library lacks std::bit_cast, and both compilers have the builtin under it.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

} // namespace vexilo
