#pragma once

#include "CommandLine.h"
#include "OptionTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// Qt's own options of a window program, which QApplication takes from the command line itself.
struct TWindowOption {
    const char* Name;
    bool TakesValue;
};

// Qt's window option that the argument is, with its value joined by '=' or not; nullptr if none.
const TWindowOption* WindowOptionOf(std::string_view argument);

// An option's value as given, with the option's name as typed ("-o" or "--export").
struct TGivenValue {
    std::string Typed;
    std::string Value;
};

// The command line read as getopt_long reads it: "--name value", "--name=value", "-o value" or
// "-ovalue"; a value is the next argument as it is, unless it is missing, empty or one of our
// options. Every option's last value is kept, and the first fault, so that the help and the
// version win over any fault wherever they stand.
class TGivenOptions {
public:
    explicit TGivenOptions(const TArguments& arguments);

    bool IsSet(const TOption& option) const { return Value(option).has_value(); }
    // The option's last value, if it is given.
    const std::optional<TGivenValue>& Value(const TOption& option) const;
    const std::optional<std::string>& Fault() const { return FirstFault; }

private:
    void Found(std::string fault);
    // The value of the option at arguments[at], joined to it or following it; the index of the
    // option's last argument.
    std::size_t Read(const TOption& option, std::string typed, std::optional<std::string> joined,
                     const TArguments& arguments, std::size_t at);

    std::vector<std::optional<TGivenValue>> Values;
    std::optional<std::string> FirstFault;
};

} // namespace vexilo
