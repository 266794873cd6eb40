/*
 * Turns the raw arguments into one slot for each row of the option table, plus the first fault
 * met. The constructor walks the arguments once, and Read fills the slots, moving the walk on past
 * a value that stands in the next argument. A fault doesn't stop the walk, so options after it are
 * still stored. Qt's window options are recognised only to be refused by name, with their values
 * stepped over.
 */
#include "GivenOptions.h"

#include "TextHelpers.h"

#include <iterator>
#include <utility>

namespace vexilo {

namespace {

constexpr TWindowOption WindowOptions[] = {
    {"-platform", true}, {"-platformpluginpath", true}, {"-platformtheme", true},
    {"-plugin", true},   {"-qwindowgeometry", true},    {"-geometry", true},
    {"-qwindowicon", true}, {"-icon", true},            {"-qwindowtitle", true},
    {"-title", true},    {"-session", true},            {"-style", true},
    {"-stylesheet", true}, {"-display", true},          {"-name", true},
    {"-visual", true},   {"-reverse", false},           {"-widgetcount", false},
    {"-testability", false}, {"-nograb", false},        {"-dograb", false},
};

// What the reader finds at fault in a command line. An option is named as it was typed.
std::string UnknownOption(std::string_view argument)
{
    return "Unknown option " + Quoted(argument);
}

std::string WindowOptionGiven(std::string_view name)
{
    return std::string(name) + " is a window option; the export opens no window";
}

std::string MissingValue(std::string_view typed)
{
    return "Missing value for " + std::string(typed);
}

std::string UnexpectedValue(std::string_view typed)
{
    return "Unexpected value for " + std::string(typed);
}

std::string UnexpectedArgument(std::string_view argument)
{
    return "Unexpected argument " + Quoted(argument);
}

// Pointer arithmetic, so the option must be a row of Options itself; a copy of one would give a
// meaningless index.
std::size_t IndexOf(const TOption& option)
{
    return static_cast<std::size_t>(&option - std::begin(Options));
}

// The row of an option by its long name, as "--export" or "--export=p.png"; nullptr if none.
const TOption* LongOptionOf(std::string_view argument)
{
    if (!argument.starts_with("--"))
        return nullptr;
    // For "--size=800" the '=' is at 6, so 4 characters are taken, "size". With no '=' the count
    // stays huge and substr stops at the end.
    return OptionNamed(argument.substr(2, argument.find('=') - 2));
}

const TOption* ShortOptionOf(std::string_view argument)
{
    if (argument.size() < 2 || argument.front() != '-' || argument[1] == '-')
        return nullptr;
    for (const TOption& option : Options)
        if (!option.ShortName.empty() && option.ShortName.front() == argument[1])
            return &option;
    return nullptr;
}

// Whether the argument is one of our options, given alone: one that follows an option in place
// of its value means the value was left out ("--export --figure Cube" names no file).
bool IsOurOption(std::string_view argument)
{
    const TOption* option = ShortOptionOf(argument);
    // "-o" alone counts, but "-opic.png" doesn't and can therefore be taken as a value.
    return LongOptionOf(argument) != nullptr || (option != nullptr && argument.size() == 2);
}

} // namespace

const TWindowOption* WindowOptionOf(std::string_view argument)
{
    for (const TWindowOption& option : WindowOptions) {
        const std::string_view name = option.Name;
        // The '=' check keeps "-stylesheet=a" from matching the shorter "-style".
        if (argument == name || (option.TakesValue && argument.starts_with(name) &&
                                 argument.size() > name.size() && argument[name.size()] == '='))
            return &option;
    }
    return nullptr;
}

const std::optional<TGivenValue>& TGivenOptions::Value(const TOption& option) const
{
    return Values[IndexOf(option)];
}

TGivenOptions::TGivenOptions(const TArguments& arguments) : Values(std::size(Options))
{
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--") { // what follows is no option, and the export takes no other
            if (at + 1 < arguments.size())
                Found(UnexpectedArgument(arguments[at + 1]));
            break;
        }
        // The order matters: a letter that takes a value claims every argument starting with it
        // before the window options are looked up, while a letter without one matches only when
        // alone.
        if (const TOption* option = LongOptionOf(argument)) {
            const auto equals = argument.find('=');
            at = Read(*option, argument.substr(0, equals),
                      equals == std::string::npos ? std::nullopt
                                                  : std::optional(argument.substr(equals + 1)),
                      arguments, at);
        } else if (const TOption* letter = ShortOptionOf(argument);
                   letter != nullptr && (letter->TakesValue() || argument.size() == 2)) {
            at = Read(*letter, argument.substr(0, 2),
                      argument.size() > 2 ? std::optional(argument.substr(2)) : std::nullopt,
                      arguments, at);
        } else if (const TWindowOption* window = WindowOptionOf(argument)) {
            Found(WindowOptionGiven(window->Name));
            // "-style=x" carries its value already, so only the bare name skips an argument.
            if (window->TakesValue && argument == window->Name)
                ++at; // its value, whatever it looks like
        } else if (argument.size() > 1 && argument.front() == '-') {
            Found(UnknownOption(argument.substr(0, argument.find('='))));
        } else {
            Found(UnexpectedArgument(argument));
        }
    }
}

void TGivenOptions::Found(std::string fault)
{
    if (!FirstFault)
        FirstFault = std::move(fault);
}

// Returns the last index used, which the loop then increments: "--size 800" at 0 gives 1,
// "--size=800" gives 0.
std::size_t TGivenOptions::Read(const TOption& option, std::string typed,
                                std::optional<std::string> joined, const TArguments& arguments,
                                std::size_t at)
{
    if (!option.TakesValue()) {
        if (joined)
            Found(UnexpectedValue(typed));
        else
            Values[IndexOf(option)] = TGivenValue{std::move(typed), {}};
        return at;
    }
    // A leading hyphen alone doesn't disqualify a value, so "--azimuth -30" reads -30.
    if (!joined && at + 1 < arguments.size() && !IsOurOption(arguments[at + 1]))
        joined = arguments[++at];
    // "--size=" counts as missing too; an earlier value of the option then stays in its slot.
    if (!joined || joined->empty())
        Found(MissingValue(typed));
    else
        Values[IndexOf(option)] = TGivenValue{std::move(typed), std::move(*joined)};
    return at;
}

} // namespace vexilo
