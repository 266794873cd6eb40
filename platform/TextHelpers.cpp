/*
 * Quotes texts, splits paths at their last slash and reads strict integers, in independent
 * functions that share no state.
 */
#include "TextHelpers.h"

#include <charconv>

namespace vexilo {

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::string_view BaseName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // For "/a" the slash is at 0, and cutting before it would leave an empty folder.
    return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

TReadInteger ReadInteger(std::string_view text)
{
    // In "+-5" the plus stays, so from_chars refuses the text instead of reading -5; a lone "+"
    // fails likewise.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1); // from_chars takes a minus sign only
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars still passes all the digits, so "99999999999" reaches the range test
    // while "99999999999x" is no integer.
    if (text.empty() || end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        return {TIntegerReading::NotAnInteger, 0};
    if (error == std::errc::result_out_of_range)
        return {TIntegerReading::OutOfRange, 0};
    return {TIntegerReading::Integer, value};
}

} // namespace vexilo
