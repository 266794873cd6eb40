#pragma once

#include <string>
#include <string_view>

namespace vexilo {

// The words of messages and the parts of file names, shared by the file writing, the picture
// kinds and the command line. File names here are the system's bytes, which need not be UTF-8.

// A text in double quotes.
std::string Quoted(std::string_view text);

// The last name of a path: what follows its last slash.
std::string_view BaseName(std::string_view path);
// The folder a path names its file in: "." for a bare name, "/" for a file in the root.
std::string FolderOf(std::string_view path);

} // namespace vexilo
