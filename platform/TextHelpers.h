#pragma once

#include <string>
#include <string_view>

namespace vexilo {

// The words of messages, the parts of file names and the integers that a user writes, shared by
// the file writing, the picture kinds, the command line and the page's link. File names here are
// the system's bytes, which need not be UTF-8.

// A text in double quotes.
std::string Quoted(std::string_view text);

// The last name of a path: what follows its last slash.
std::string_view BaseName(std::string_view path);
// The folder a path names its file in: "." for a bare name, "/" for a file in the root.
std::string FolderOf(std::string_view path);

// An integer written as a value typed into a spin edit: an optional sign and digits, nothing
// else, not even a space; one that an int cannot hold is out of range.
enum class TIntegerReading { Integer, NotAnInteger, OutOfRange };
struct TReadInteger {
    TIntegerReading Reading;
    int Value; // 0 unless Reading is Integer
};
TReadInteger ReadInteger(std::string_view text);

} // namespace vexilo
