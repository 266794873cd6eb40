#include "CommandLine.h"

#include "FigureTable.h"
#include "ObserverScene.h"
#include "PictureFile.h"
#include "SceneValueRanges.h"
#include "UserFigures.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace vexilo {

namespace {

struct TValueOption {
    const char* Name;
    int TSceneValues::*Field;
    TValueRange WindowRange;
    const char* Meaning;
};

constexpr TValueOption ValueOptions[] = {
    {"azimuth", &TSceneValues::Azimuth, AzimuthRange, "the eye's azimuth in degrees"},
    {"elevation", &TSceneValues::Elevation, ElevationRange, "the eye's elevation in degrees"},
    {"distance", &TSceneValues::Distance, DistanceRange, "the eye's distance from the origin"},
    {"screen", &TSceneValues::ScreenWidthHeight, ScreenWidthHeightRange,
     "the screen's width and height"},
    {"to-camera", &TSceneValues::ScreenToCamera, ScreenToCameraRange,
     "the screen's distance from the eye"},
};

struct TObserverOption {
    const char* Name;
    int TObserverEye::*Field;
    const char* Meaning;
};

constexpr TObserverOption ObserverOptions[] = {
    {"observer-azimuth", &TObserverEye::Azimuth, "the observer's azimuth in degrees"},
    {"observer-elevation", &TObserverEye::Elevation, "the observer's elevation in degrees"},
    {"observer-distance", &TObserverEye::Distance, "the observer's distance from the point it looks at"},
};

// Qt's own options of a window program, which QApplication takes from the command line itself.
struct TWindowOption {
    const char* Name;
    bool TakesValue;
};

constexpr TWindowOption WindowOptions[] = {
    {"-platform", true}, {"-platformpluginpath", true}, {"-platformtheme", true},
    {"-plugin", true},   {"-qwindowgeometry", true},    {"-geometry", true},
    {"-qwindowicon", true}, {"-icon", true},            {"-qwindowtitle", true},
    {"-title", true},    {"-session", true},            {"-style", true},
    {"-stylesheet", true}, {"-display", true},          {"-name", true},
    {"-visual", true},   {"-reverse", false},           {"-widgetcount", false},
    {"-testability", false}, {"-nograb", false},        {"-dograb", false},
};

std::string Latin1Bytes(const QString& text) { return text.toLatin1().toStdString(); }

std::string RangeText(TValueRange range)
{
    return std::to_string(range.Min) + " to " + std::to_string(range.Max);
}

std::string FigureList()
{
    std::string list;
    for (int k = 0; k < FigureCount; ++k)
        list += (k == 0 ? "" : k + 1 < FigureCount ? ", " : " or ") +
                Quoted(std::string_view(FigureAt(k)->Name));
    return list;
}

std::string NumberText(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

constexpr const char* Synopsis =
    "Usage: vexilo --export FILE [--format png|svg] [--size N] [--figure NAME]\n"
    "                            [--azimuth N] [--elevation N] [--distance N]\n"
    "                            [--screen N] [--to-camera N]\n"
    "                            [--projection perspective|parallel] [--view main|observer]\n"
    "                            [--observer-azimuth N] [--observer-elevation N]\n"
    "                            [--observer-distance N]\n"
    "       vexilo --export FILE --formula EXPR [--range A] [--grid N] [...]\n"
    "       vexilo --export FILE --figure-file MODEL.obj [...]\n"
    "       vexilo --help | --version\n"
    "       vexilo [Qt's window options, such as -style NAME]   opens the window\n";

std::string Usage()
{
    std::string usage = std::string(Synopsis) +
        "\n"
        "Writes the picture that the window shows for these values, with no window.\n"
        "  -o, --export FILE  the file to write, or - for standard output\n"
        "  --format png|svg   the kind of picture; when not given, FILE's extension (.png or\n"
        "                     .svg) chooses; needed with --export -\n"
        "  --size N           the picture's width and height in pixels, " +
        RangeText(PictureSizeRange) + ";\n"
        "                     " + std::to_string(PictureSize) + ", the window's, when not given\n"
        "  --figure NAME      " + FigureList() + ",\n"
        "                     in any case; " + FigureAt(0)->Name + " when not given\n"
        "  --formula EXPR     instead of a figure, the surface z = EXPR of x and y, such as\n"
        "                     \"sin(x) * cos(y)\", scaled into the cube and seen as the cube is\n"
        "  --range A          x and y run from -A to A; " + NumberText(DefaultFormulaRange) +
        " when not given\n"
        "  --grid N           the surface's grid has N x N points, " +
        std::to_string(MinFormulaGridSize) + " to " + std::to_string(MaxFormulaGridSize) + "; " +
        std::to_string(DefaultFormulaGridSize) + " when not given\n"
        "  --figure-file FILE instead of a figure, the edges of a Wavefront OBJ model\n"
        "                     (.obj), scaled into the cube and seen as the cube is\n";
    for (const TValueOption& option : ValueOptions) {
        std::string line = "  --" + std::string(option.Name) + " N";
        line.resize(21, ' ');
        usage += line + option.Meaning + " (the window: " + RangeText(option.WindowRange) + ")\n";
    }
    usage += "  --projection KIND  perspective (when not given) or parallel: the eye's view\n"
             "                     without foreshortening, the plane through the origin at the\n"
             "                     same size\n"
             "  --view main|observer\n"
             "                     the eye's picture (when not given), or the observer's view of\n"
             "                     the scene from outside: the figure, grey where the eye's view\n"
             "                     cuts it away, the eye, its view and the screen with the picture\n";
    for (const TObserverOption& option : ObserverOptions) // too long to share a line
        usage += "  --" + std::string(option.Name) + " N\n                     " + option.Meaning +
                 "\n";
    usage += "                     (the observer looks at the middle of the scene, where the\n"
             "                     window's observer starts; values not given are the start's;\n"
             "                     the distance is kept within " +
             RangeText(ObserverDistanceRange) + ")\n";
    usage += "  -h, --help         print this text\n"
             "  -V, --version      print the program's name and version\n"
             "Each N is an integer. Values not given take the figure's presets, as when the figure\n"
             "is chosen in the window; a value outside the window's range is drawn as given, with\n"
             "a note. A value follows its option as --size 800 or --size=800; an option given\n"
             "twice counts as given last.\n"
             "Exit status: 0 written; 1 the picture could not be drawn or written; 2 a bad "
             "command line.\n";
    return usage;
}

std::optional<int> FigureIndexOf(const QString& name)
{
    for (int index = 0; index < FigureCount; ++index)
        if (name.compare(QString::fromStdString(FigureAt(index)->Name), Qt::CaseInsensitive) == 0)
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
    std::optional<std::string> Output; // standard output when set and done
    std::string Error;                 // a bad command line
    std::string FileName;
    bool ToStandardOutput = false;
    TPictureKind Kind = TPictureKind::Png;
    int Size = PictureSize;
    int FigureIndex = 0;
    TSceneValues Values{};
    // A figure of the user's own, made once the command line is read whole.
    std::optional<TFormulaSurface> Surface;
    std::string SurfaceName;
    std::optional<std::string> ModelFile;
    TViewProjection Projection = viewPerspective;
    bool ObserverView = false;
    // The observer's values given; the others come from where it starts, which depends on the
    // figure, known only once a figure of the user's own is made.
    std::optional<int> ObserverGiven[std::size(ObserverOptions)];
    std::vector<std::string> OutsideWindowRange; // "--screen 0" for each such value
    std::vector<std::string> Notes;
};

class TExportParser {
public:
    TExportParser()
    {
        Parser.addOptions({Export, Format, Size, Figure, Formula, Range, Grid, FigureFile,
                           Projection, View, Help, Version});
        for (const TValueOption& option : ValueOptions) {
            Values.emplace_back(QString::fromLatin1(option.Name), QString(), QStringLiteral("N"));
            Parser.addOption(Values.back());
        }
        for (const TObserverOption& option : ObserverOptions) {
            ObserverValues.emplace_back(QString::fromLatin1(option.Name), QString(),
                                        QStringLiteral("N"));
            Parser.addOption(ObserverValues.back());
        }
    }

    TExportRequest Parse(const TArguments& arguments);

private:
    bool TakesValue(const QString& name) const
    {
        for (const QCommandLineOption* option :
             {&Export, &Format, &Size, &Figure, &Formula, &Range, &Grid, &FigureFile, &Projection,
              &View})
            if (option->names().contains(name))
                return true;
        for (const std::vector<QCommandLineOption>* options : {&Values, &ObserverValues})
            for (const QCommandLineOption& option : *options)
                if (option.names().contains(name))
                    return true;
        return false;
    }
    std::string ParseProblem(const QStringList& arguments) const;
    // The option's last value; an empty one, or one that is itself an option, means the value
    // was left out ("--export --figure Cube" names no file).
    std::optional<QString> GivenValue(const QCommandLineOption& option, std::string& error) const
    {
        if (!Parser.isSet(option))
            return std::nullopt;
        const QString value = Parser.value(option);
        if (value.isEmpty() || value.startsWith(QLatin1String("--")))
            error = "Missing value for --" + Latin1Bytes(option.names().last());
        return value;
    }

    QCommandLineParser Parser;
    const QCommandLineOption Export{{"o", "export"}, QString(), "FILE"};
    const QCommandLineOption Format{"format", QString(), "KIND"};
    const QCommandLineOption Size{"size", QString(), "N"};
    const QCommandLineOption Figure{"figure", QString(), "NAME"};
    const QCommandLineOption Formula{"formula", QString(), "EXPR"};
    const QCommandLineOption Range{"range", QString(), "A"};
    const QCommandLineOption Grid{"grid", QString(), "N"};
    const QCommandLineOption FigureFile{"figure-file", QString(), "FILE"};
    const QCommandLineOption Projection{"projection", QString(), "KIND"};
    const QCommandLineOption View{"view", QString(), "VIEW"};
    const QCommandLineOption Help{{"h", "help"}};
    const QCommandLineOption Version{{"V", "version"}};
    std::vector<QCommandLineOption> Values;
    std::vector<QCommandLineOption> ObserverValues;
};

std::string TExportParser::ParseProblem(const QStringList& arguments) const
{
    const QStringList unknown = Parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.front();
        return "Unknown option " + Quoted(Latin1Bytes((name.size() > 1 ? "--" : "-") + name));
    }
    // Qt's parser takes whatever follows an option for its value, so only the last argument
    // can lack one.
    const QString& last = arguments.back();
    if (last.startsWith(QLatin1String("--")) && TakesValue(last.mid(2)))
        return "Missing value for " + Latin1Bytes(last);
    if (last.startsWith(QLatin1Char('-')) && !last.startsWith(QLatin1String("--")) &&
        TakesValue(last.right(1)))
        return "Missing value for -" + Latin1Bytes(last.right(1));
    return Latin1Bytes(Parser.errorText());
}

TExportRequest TExportParser::Parse(const TArguments& arguments)
{
    TExportRequest request;
    // Latin-1 keeps every byte as one character, so a file name reaches the system as it was
    // given, also when it is not UTF-8; the options themselves are plain ASCII.
    QStringList list{QStringLiteral("vexilo")};
    for (const std::string& argument : arguments)
        list << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
    if (!Parser.parse(list)) {
        request.Error = ParseProblem(list);
        return request;
    }

    const auto file = GivenValue(Export, request.Error);
    const auto format = GivenValue(Format, request.Error);
    const auto size = GivenValue(Size, request.Error);
    const auto figure = GivenValue(Figure, request.Error);
    const auto formula = GivenValue(Formula, request.Error);
    const auto range = GivenValue(Range, request.Error);
    const auto grid = GivenValue(Grid, request.Error);
    const auto figureFile = GivenValue(FigureFile, request.Error);
    const auto projection = GivenValue(Projection, request.Error);
    const auto view = GivenValue(View, request.Error);
    std::optional<QString> observerGiven[std::size(ObserverOptions)];
    for (std::size_t k = 0; k < std::size(ObserverOptions); ++k)
        observerGiven[k] = GivenValue(ObserverValues[k], request.Error);
    std::optional<QString> given[std::size(ValueOptions)];
    for (std::size_t k = 0; k < std::size(ValueOptions); ++k)
        given[k] = GivenValue(Values[k], request.Error);
    if (!request.Error.empty())
        return request;
    if (!Parser.positionalArguments().isEmpty()) {
        request.Error = "Unexpected argument " + Quoted(Latin1Bytes(Parser.positionalArguments().front()));
        return request;
    }
    if (Parser.isSet(Help)) {
        request.Output = Usage();
        return request;
    }
    if (Parser.isSet(Version)) {
        request.Output = "vexilo " VEXILO_VERSION "\n";
        return request;
    }

    if (!file) {
        request.Error = "No file to write: give --export FILE";
        return request;
    }
    request.FileName = Latin1Bytes(*file);
    request.ToStandardOutput = request.FileName == "-";
    if (format) {
        const QString kind = format->toLower();
        if (kind != QLatin1String("png") && kind != QLatin1String("svg")) {
            request.Error = "Unknown picture format " + Quoted(Latin1Bytes(*format)) +
                            ": use png or svg";
            return request;
        }
        request.Kind = kind == QLatin1String("png") ? TPictureKind::Png : TPictureKind::Svg;
    } else if (request.ToStandardOutput) {
        request.Error = "Writing to standard output needs --format png or --format svg";
        return request;
    } else if (const auto kind = PictureKindOf(request.FileName)) {
        request.Kind = *kind;
    } else {
        request.Error = UnknownKindMessage(request.FileName);
        return request;
    }
    if (size) {
        const auto number = ParseInteger(Latin1Bytes(*size));
        if (!number) {
            request.Error = "The value of --size is not an integer: " + Quoted(Latin1Bytes(*size));
            return request;
        }
        if (!PictureSizeRange.Holds(*number)) {
            request.Error = "The value of --size lies outside " + RangeText(PictureSizeRange) +
                            ": " + std::to_string(*number);
            return request;
        }
        request.Size = *number;
    }
    if (figure) {
        const auto index = FigureIndexOf(*figure);
        if (!index) {
            request.Error = "Unknown figure " + Quoted(Latin1Bytes(*figure)) + ": use " + FigureList();
            return request;
        }
        request.FigureIndex = *index;
    }
    if (int(figure.has_value()) + int(formula.has_value()) + int(figureFile.has_value()) > 1) {
        request.Error = "Give one of --figure, --formula and --figure-file";
        return request;
    }
    if ((range || grid) && !formula) {
        request.Error = std::string("--") + (range ? "range" : "grid") + " belongs to --formula";
        return request;
    }
    if (formula) {
        double a = DefaultFormulaRange;
        if (range) {
            const std::string text = Latin1Bytes(*range);
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), a);
            if (error != std::errc() || end != text.data() + text.size() || !(a > 0) ||
                !std::isfinite(a)) {
                request.Error = "The value of --range is not a positive number: " + Quoted(text);
                return request;
            }
        }
        int n = DefaultFormulaGridSize;
        if (grid) {
            const auto number = ParseInteger(Latin1Bytes(*grid));
            if (!number || *number < MinFormulaGridSize || *number > MaxFormulaGridSize) {
                request.Error = "The value of --grid is no integer from " +
                                std::to_string(MinFormulaGridSize) + " to " +
                                std::to_string(MaxFormulaGridSize) + ": " +
                                Quoted(Latin1Bytes(*grid));
                return request;
            }
            n = *number;
        }
        const std::string expression = formula->toStdString();
        try {
            request.Surface = MakeFormulaSurface(expression, a, n);
        } catch (const EFormulaError& error) {
            request.Error = "The formula " + Quoted(expression) + " does not parse: " + error.what();
            return request;
        }
        request.SurfaceName = FormulaFigureName(expression, a, n);
    }
    if (figureFile)
        request.ModelFile = Latin1Bytes(*figureFile);
    // A figure of the user's own is seen as the cube is.
    request.Values = *FigurePreset(request.FigureIndex);
    for (std::size_t k = 0; k < std::size(ValueOptions); ++k) {
        if (!given[k])
            continue;
        const TValueOption& option = ValueOptions[k];
        const auto number = ParseInteger(Latin1Bytes(*given[k]));
        if (!number) {
            request.Error = "The value of --" + std::string(option.Name) +
                            " is not an integer: " + Quoted(Latin1Bytes(*given[k]));
            return request;
        }
        request.Values.*option.Field = *number;
        if (!option.WindowRange.Holds(*number)) {
            const std::string value = "--" + std::string(option.Name) + " " + std::to_string(*number);
            request.OutsideWindowRange.push_back(value);
            request.Notes.push_back("Note: " + value + " lies outside the window's range " +
                                    RangeText(option.WindowRange) + "; it is drawn as given");
        }
    }
    if (projection) {
        const QString kind = projection->toLower();
        if (kind != QLatin1String("perspective") && kind != QLatin1String("parallel")) {
            request.Error = "Unknown projection " + Quoted(Latin1Bytes(*projection)) +
                            ": use perspective or parallel";
            return request;
        }
        request.Projection = kind == QLatin1String("parallel") ? viewParallel : viewPerspective;
    }
    if (view) {
        const QString kind = view->toLower();
        if (kind != QLatin1String("main") && kind != QLatin1String("observer")) {
            request.Error = "Unknown view " + Quoted(Latin1Bytes(*view)) + ": use main or observer";
            return request;
        }
        request.ObserverView = kind == QLatin1String("observer");
    }
    for (std::size_t k = 0; k < std::size(ObserverOptions); ++k) {
        if (!observerGiven[k])
            continue;
        const auto number = ParseInteger(Latin1Bytes(*observerGiven[k]));
        if (!number) {
            request.Error = "The value of --" + std::string(ObserverOptions[k].Name) +
                            " is not an integer: " + Quoted(Latin1Bytes(*observerGiven[k]));
            return request;
        }
        request.ObserverGiven[k] = *number;
    }
    if (!request.ObserverView && std::any_of(std::begin(observerGiven), std::end(observerGiven),
                                             [](const auto& value) { return value.has_value(); }))
        request.Notes.push_back("Note: the observer's eye is placed only for --view observer");
    return request;
}

std::string AllValues(const TSceneValues& values)
{
    std::string text;
    for (const TValueOption& option : ValueOptions)
        text += (text.empty() ? "--" : " --") + std::string(option.Name) + " " +
                std::to_string(values.*option.Field);
    return text;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// Writes everything, or returns the system's error number.
int WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

TArguments ArgumentsOf(int argc, char** argv)
{
    TArguments arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return arguments;
}

bool IsExportCommandLine(const TArguments& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const TWindowOption* known = nullptr;
        for (const TWindowOption& option : WindowOptions) {
            const std::string_view name = option.Name;
            if (argument == name ||
                (option.TakesValue && argument.starts_with(name) && argument.size() > name.size() &&
                 argument[name.size()] == '='))
                known = &option;
        }
        if (known == nullptr)
            return true;
        if (known->TakesValue && argument == known->Name)
            ++i; // its value, whatever it looks like
    }
    return false;
}

TCommandOutcome ExportCommand(const TArguments& arguments)
{
    TCommandOutcome outcome;
    const TExportRequest request = TExportParser().Parse(arguments);
    if (request.Output) {
        outcome.Out = *request.Output;
        return outcome;
    }
    if (!request.Error.empty()) {
        outcome.ExitStatus = 2;
        outcome.Err = request.Error + "\n\n" + Synopsis + "vexilo --help lists every option.\n";
        return outcome;
    }
    for (const std::string& note : request.Notes)
        outcome.Err += note + "\n";

    std::optional<TFigure> userFigure;
    if (request.Surface)
        userFigure = FormulaFigure(request.SurfaceName, *request.Surface);
    if (request.ModelFile) {
        try {
            userFigure = WireFrameFigure(
                std::filesystem::path(*request.ModelFile).filename().string(),
                LoadWireFrame(*request.ModelFile));
        } catch (const EWireFrameError& error) {
            outcome.ExitStatus = 1;
            outcome.Err += std::string(error.what()) + "\n";
            return outcome;
        }
    }

    const TFigure* figure = userFigure ? &*userFigure : FigureAt(request.FigureIndex);

    TPicture picture;
    try {
        if (request.ObserverView) {
            TOutlineMemo outlines;
            TObserverEye observer =
                ObserverStart(figure, outlines, request.Values, request.Projection);
            for (std::size_t k = 0; k < std::size(ObserverOptions); ++k)
                if (request.ObserverGiven[k])
                    observer.*ObserverOptions[k].Field = *request.ObserverGiven[k];
            if (const int kept = ClampedObserverDistance(observer.Distance);
                kept != observer.Distance) {
                outcome.Err += "Note: --observer-distance " + std::to_string(observer.Distance) +
                               " lies outside " + RangeText(ObserverDistanceRange) +
                               "; the observer stands at " + std::to_string(kept) + "\n";
                observer.Distance = kept;
            }
            std::string note;
            picture = MakePicture(request.Kind, request.Size,
                                  [&](TCanvas& canvas, int width, int height) {
                                      note = RenderObserverScene(canvas, width, height, figure,
                                                                 outlines, request.Values,
                                                                 request.Projection, observer);
                                  });
            if (!note.empty())
                outcome.Err += "Note: " + note + "\n";
        } else {
            picture = MakePicture(request.Kind, request.Size, figure, request.Values,
                                  request.Projection);
        }
    } catch (const std::exception& error) {
        // The values outside the window's ranges are the likely cause; else all of them are.
        const std::string values = request.OutsideWindowRange.empty()
                                       ? AllValues(request.Values)
                                       : Joined(request.OutsideWindowRange);
        outcome.ExitStatus = 1;
        outcome.Err += "Cannot draw with " + values + ": " + error.what() + "\n";
        return outcome;
    }
    if (!picture.ShowsFigure)
        outcome.Err += "Note: nothing of the " + figure->Name +
                       " lands in the picture with " + AllValues(request.Values) + "\n";

    if (request.ToStandardOutput) {
        outcome.Out = picture.Data.toStdString();
        return outcome;
    }
    try {
        WriteFileWhole(request.FileName, picture.Data);
    } catch (const std::exception& error) {
        outcome.ExitStatus = 1;
        outcome.Err += std::string(error.what()) + "\n";
    }
    return outcome;
}

int RunExportCommand(const TArguments& arguments)
{
    // The export draws and encodes with Qt's built-in code only: without plugin folders Qt's image
    // writer does not open every image plugin installed to ask what it can write.
    QCoreApplication::setLibraryPaths({});
    TCommandOutcome outcome = ExportCommand(arguments);
    if (const int error = WriteAll(STDOUT_FILENO, outcome.Out); error != 0) {
        outcome.Err += "Cannot write to standard output: " + std::string(std::strerror(error)) + "\n";
        outcome.ExitStatus = 1;
    }
    WriteAll(STDERR_FILENO, outcome.Err);
    return outcome.ExitStatus;
}

} // namespace vexilo
