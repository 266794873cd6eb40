#include "CommandLine.h"

#include "PictureFile.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace vexilo {

namespace {

constexpr const char* Usage =
    "Usage: vexilo --export FILE [--figure NAME] [--azimuth N] [--elevation N]\n"
    "                            [--distance N] [--screen N] [--to-camera N]\n"
    "       vexilo --help\n"
    "\n"
    "Writes the picture that the window shows for these values to FILE, as PNG or SVG by the\n"
    "file's extension (.png or .svg), with no window.\n"
    "  --figure NAME     \"Cube\", \"Sphere\", \"Sphere In Cube\", \"Surface\" or \"Football Field\",\n"
    "                    in any case; Cube when not given\n"
    "  --azimuth N       the eye's azimuth in degrees\n"
    "  --elevation N     the eye's elevation in degrees\n"
    "  --distance N      the eye's distance from the origin\n"
    "  --screen N        the screen's width and height\n"
    "  --to-camera N     the screen's distance from the eye\n"
    "Each N is an integer, used as given. Values not given take the figure's presets, as when the\n"
    "figure is chosen in the window.\n"
    "Exit status: 0 written; 1 the picture could not be drawn or written; 2 a bad command line.\n";

struct TValueOption {
    const char* Name;
    int TSceneValues::*Field;
};

constexpr TValueOption ValueOptions[] = {
    {"--azimuth", &TSceneValues::Azimuth},
    {"--elevation", &TSceneValues::Elevation},
    {"--distance", &TSceneValues::Distance},
    {"--screen", &TSceneValues::ScreenWidthHeight},
    {"--to-camera", &TSceneValues::ScreenToCamera},
};
constexpr int ValueOptionCount = static_cast<int>(std::size(ValueOptions));

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

std::optional<int> FigureIndexOf(std::string_view name)
{
    for (int index = 0; index < FigureCount; ++index)
        if (EqualsIgnoringCase(name, FigureAt(index)->Name))
            return index;
    return std::nullopt;
}

// Like a value typed into a spin edit: an optional sign and digits, nothing else.
std::optional<int> ParseInteger(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

struct TExportRequest {
    bool Help = false;
    std::string Error;
    QString FileName;
    int FigureIndex = 0;
    TSceneValues Values{};
};

TExportRequest ParseCommandLine(int argc, char** argv)
{
    TExportRequest request;
    std::optional<std::string> file;
    std::optional<int> given[ValueOptionCount];
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            request.Help = true;
            return request;
        }
        const bool takesValue =
            option == "--export" || option == "--figure" ||
            std::any_of(std::begin(ValueOptions), std::end(ValueOptions),
                        [&](const TValueOption& o) { return option == o.Name; });
        if (!takesValue) {
            request.Error = option.starts_with("-") ? "Unknown option " + Quoted(option)
                                                    : "Unexpected argument " + Quoted(option);
            return request;
        }
        // A following option is not taken for the value: "--export --figure" lacks a file.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty() ||
            std::string_view(argv[i + 1]).starts_with("--")) {
            request.Error = "Missing value for " + std::string(option);
            return request;
        }
        const std::string_view value = argv[++i];
        if (option == "--export") {
            file = std::string(value);
        } else if (option == "--figure") {
            const auto index = FigureIndexOf(value);
            if (!index) {
                request.Error = "Unknown figure " + Quoted(value) + ": use";
                for (int k = 0; k < FigureCount; ++k)
                    request.Error += (k == 0 ? " " : k + 1 < FigureCount ? ", " : " or ") +
                                     Quoted(std::string_view(FigureAt(k)->Name));
                return request;
            }
            request.FigureIndex = *index;
        } else {
            const auto number = ParseInteger(value);
            if (!number) {
                request.Error = "The value of " + std::string(option) + " is not an integer: " +
                                Quoted(value);
                return request;
            }
            for (int k = 0; k < ValueOptionCount; ++k)
                if (option == ValueOptions[k].Name)
                    given[k] = *number;
        }
    }
    if (!file) {
        request.Error = "No file to write: give --export FILE";
        return request;
    }
    request.FileName = QString::fromLocal8Bit(file->c_str());
    if (!PictureKindOf(request.FileName)) {
        request.Error = UnknownKindMessage(request.FileName);
        return request;
    }
    request.Values = *FigurePreset(request.FigureIndex);
    for (int k = 0; k < ValueOptionCount; ++k)
        if (given[k])
            request.Values.*ValueOptions[k].Field = *given[k];
    return request;
}

} // namespace

// Every option of ours is written with two dashes, Qt's own with one ("-style fusion"), so a
// mistyped option of ours still reaches the usage instead of opening the window.
bool IsExportCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--"))
            return true;
    return false;
}

int RunExportCommand(int argc, char** argv)
{
    const TExportRequest request = ParseCommandLine(argc, argv);
    if (request.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!request.Error.empty()) {
        std::fprintf(stderr, "%s\n\n%s", request.Error.c_str(), Usage);
        return 2;
    }

    // No window is opened, so no display is needed, not even one that DISPLAY names: Qt starts
    // on its offscreen platform unless the user chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name, so it takes none of the export's arguments for its own.
    char programName[] = "vexilo";
    int appArgc = 1;
    char* appArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    std::optional<QGuiApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(appArgc, appArgv);

    try {
        WritePicture(request.FileName, request.FigureIndex, request.Values);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace vexilo
