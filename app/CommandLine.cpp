#include "CommandLine.h"

#include "FigureTable.h"
#include "OptionTable.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace vexilo {

namespace {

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

// What a bad command line is told, each in one place.
[[noreturn]] void Bad(std::string message) { throw EBadCommandLine(std::move(message)); }

[[noreturn]] void MissingValue(const std::string& name) { Bad("Missing value for " + name); }

[[noreturn]] void NotAnInteger(const TOption& option, const QString& value)
{
    Bad("The value of " + option.Dashed() + " is not an integer: " + Quoted(Latin1Bytes(value)));
}

[[noreturn]] void OutsideRange(const TOption& option, TValueRange range, int value)
{
    Bad("The value of " + option.Dashed() + " lies outside " + RangeText(range) + ": " +
        std::to_string(value));
}

[[noreturn]] void UnknownChoice(std::string_view what, const QString& value,
                                const std::string& list)
{
    Bad("Unknown " + std::string(what) + " " + Quoted(Latin1Bytes(value)) + ": use " + list);
}

std::string OutsideWindowNote(const std::string& value, TValueRange range)
{
    return value + " lies outside the window's range " + RangeText(range) +
           "; it is drawn as given";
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

int IntOption(const TOption& option, const QString& value)
{
    const std::optional<int> number = ParseInteger(Latin1Bytes(value));
    if (!number)
        NotAnInteger(option, value);
    return *number;
}

int IntOption(const TOption& option, const QString& value, TValueRange range)
{
    const int number = IntOption(option, value);
    if (!range.Holds(number))
        OutsideRange(option, range, number);
    return number;
}

// The place of the choice that the value names, in any case.
std::size_t ChoiceIndex(const QString& value, const std::vector<QString>& choices,
                        std::string_view what, const std::string& list)
{
    for (std::size_t k = 0; k < choices.size(); ++k)
        if (value.compare(choices[k], Qt::CaseInsensitive) == 0)
            return k;
    UnknownChoice(what, value, list);
}

// The place of the word that the value names among the option's choices.
std::size_t ChoiceOption(const TOption& option, const QString& value, std::string_view what)
{
    std::vector<QString> words;
    for (const QString& word : QString::fromLatin1(option.Choices).split(QLatin1Char('|')))
        words.push_back(word);
    return ChoiceIndex(value, words, what, ChoiceList(option.Choices));
}

int FigureOption(const QString& value)
{
    std::vector<QString> names;
    for (int index = 0; index < FigureCount; ++index)
        names.push_back(QString::fromStdString(FigureAt(index)->Name));
    return static_cast<int>(ChoiceIndex(value, names, "figure", FigureList()));
}

std::size_t IndexOf(const TOption& option)
{
    return static_cast<std::size_t>(&option - std::begin(Options));
}

// The command line as Qt's parser reads it, with each option's value looked up by its row.
class TGivenOptions {
public:
    explicit TGivenOptions(const TArguments& arguments);

    bool IsSet(const TOption& option) const { return Parser.isSet(Qt[IndexOf(option)]); }
    // The option's last value, if it is given.
    const std::optional<QString>& Value(const TOption& option) const
    {
        return Values[IndexOf(option)];
    }

private:
    [[noreturn]] void ParseProblem(const QStringList& arguments) const;

    QCommandLineParser Parser;
    std::vector<QCommandLineOption> Qt;
    std::vector<std::optional<QString>> Values;
};

TGivenOptions::TGivenOptions(const TArguments& arguments)
{
    for (const TOption& option : Options) {
        QStringList names;
        if (!option.ShortName.empty())
            names << QString::fromLatin1(option.ShortName);
        names << QString::fromLatin1(option.Name);
        Qt.emplace_back(names, QString(),
                        option.TakesValue() ? QString::fromLatin1(option.SynopsisValue())
                                            : QString());
        Parser.addOption(Qt.back());
    }
    // Latin-1 keeps every byte as one character, so a file name reaches the system as it was
    // given, also when it is not UTF-8; the options themselves are plain ASCII.
    QStringList list{QStringLiteral("vexilo")};
    for (const std::string& argument : arguments)
        list << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
    if (!Parser.parse(list))
        ParseProblem(list);

    // An empty value, or one that is itself an option, means the value was left out
    // ("--export --figure Cube" names no file).
    for (std::size_t k = 0; k < Qt.size(); ++k) {
        if (!Options[k].TakesValue() || !Parser.isSet(Qt[k])) {
            Values.emplace_back();
            continue;
        }
        const QString value = Parser.value(Qt[k]);
        if (value.isEmpty() || value.startsWith(QLatin1String("--")))
            MissingValue(Options[k].Dashed());
        Values.emplace_back(value);
    }
    if (!Parser.positionalArguments().isEmpty())
        Bad("Unexpected argument " + Quoted(Latin1Bytes(Parser.positionalArguments().front())));
}

void TGivenOptions::ParseProblem(const QStringList& arguments) const
{
    const QStringList unknown = Parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.front();
        Bad("Unknown option " + Quoted(Latin1Bytes((name.size() > 1 ? "--" : "-") + name)));
    }
    // Qt's parser takes whatever follows an option for its value, so only the last argument
    // can lack one.
    const QString& last = arguments.back();
    const auto takesValue = [](const QString& name) {
        const TOption* option = OptionNamed(Latin1Bytes(name));
        return option != nullptr && option->TakesValue();
    };
    if (last.startsWith(QLatin1String("--")) && takesValue(last.mid(2)))
        MissingValue(Latin1Bytes(last));
    if (last.startsWith(QLatin1Char('-')) && !last.startsWith(QLatin1String("--")) &&
        takesValue(last.right(1)))
        MissingValue("-" + Latin1Bytes(last.right(1)));
    Bad(Latin1Bytes(Parser.errorText()));
}

void ReadKind(const TGivenOptions& given, TExportRequest& request)
{
    const TOption& format = Option("format");
    if (const auto& value = given.Value(format)) {
        request.Kind = ChoiceOption(format, *value, "picture format") == 0 ? TPictureKind::Png
                                                                           : TPictureKind::Svg;
    } else if (request.ToStandardOutput) {
        Bad("Writing to standard output needs " + format.Dashed() + " png or " + format.Dashed() +
            " svg");
    } else if (const auto kind = PictureKindOf(request.FileName)) {
        request.Kind = *kind;
    } else {
        Bad(UnknownKindMessage(request.FileName));
    }
}

void ReadFormula(const TGivenOptions& given, TExportRequest& request)
{
    const TOption& range = Option("range");
    const TOption& grid = Option("grid");
    const auto& formula = given.Value(Option("formula"));
    if (!formula) {
        for (const TOption* detail : {&range, &grid})
            if (given.Value(*detail))
                Bad(detail->Dashed() + " belongs to " + Option("formula").Dashed());
        return;
    }
    double a = DefaultFormulaRange;
    if (const auto& value = given.Value(range)) {
        const std::string text = Latin1Bytes(*value);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), a);
        if (error != std::errc() || end != text.data() + text.size() || !(a > 0) ||
            !std::isfinite(a))
            Bad("The value of " + range.Dashed() + " is not a positive number: " + Quoted(text));
    }
    const int n = given.Value(grid) ? IntOption(grid, *given.Value(grid), grid.Range)
                                    : DefaultFormulaGridSize;
    const std::string expression = formula->toStdString();
    try {
        request.Surface = MakeFormulaSurface(expression, a, n);
    } catch (const EFormulaError& error) {
        // The formula again, indented, with a caret under the place the parser names.
        const std::string shown = FormulaWithCaret(expression, error);
        std::string caret;
        for (std::string_view lines = shown; !lines.empty();) {
            const std::size_t end = lines.find('\n');
            caret.append("\n  ").append(lines.substr(0, end));
            lines.remove_prefix(end + 1);
        }
        Bad("The formula " + Quoted(expression) + " does not parse: " + error.what() + caret);
    } catch (const EFormulaHasNoValue& error) {
        request.FigureFault = error.what();
    }
    request.SurfaceName = FormulaFigureName(expression, a, n);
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

TExportRequest ReadExportRequest(const TArguments& arguments)
{
    const TGivenOptions given(arguments);
    TExportRequest request;
    if (given.IsSet(Option("help"))) {
        request.Output = HelpText();
        return request;
    }
    if (given.IsSet(Option("version"))) {
        request.Output = "vexilo " VEXILO_VERSION "\n";
        return request;
    }

    const TOption& exportFile = Option("export");
    if (!given.Value(exportFile))
        Bad("No file to write: give " + exportFile.Dashed() + " " +
            std::string(exportFile.ValueName));
    request.FileName = Latin1Bytes(*given.Value(exportFile));
    request.ToStandardOutput = request.FileName == "-";
    ReadKind(given, request);
    const TOption& size = Option("size");
    if (const auto& value = given.Value(size))
        request.Size = IntOption(size, *value, size.Range);
    const auto& figure = given.Value(Option("figure"));
    if (figure)
        request.FigureIndex = FigureOption(*figure);
    const TOption* const figureKinds[] = {&Option("figure"), &Option("formula"),
                                          &Option("figure-file")};
    if (std::count_if(std::begin(figureKinds), std::end(figureKinds),
                      [&](const TOption* kind) { return given.Value(*kind).has_value(); }) > 1)
        Bad("Give one of " + figureKinds[0]->Dashed() + ", " + figureKinds[1]->Dashed() + " and " +
            figureKinds[2]->Dashed());
    ReadFormula(given, request);
    if (const auto& file = given.Value(Option("figure-file")))
        request.ModelFile = Latin1Bytes(*file);

    // A figure of the user's own is seen as the cube is.
    request.Values = *FigurePreset(request.FigureIndex);
    for (const TOption& option : Options) {
        const auto& value = given.Value(option);
        if (option.SceneValue == nullptr || !value)
            continue;
        const int number = IntOption(option, *value);
        request.Values.*option.SceneValue = number;
        if (!option.Range.Holds(number)) {
            const std::string text = option.Dashed() + " " + std::to_string(number);
            request.OutsideWindowRange.push_back(text);
            request.Notes.push_back(OutsideWindowNote(text, option.Range));
        }
    }
    const TOption& projection = Option("projection");
    if (const auto& value = given.Value(projection))
        request.Projection =
            ChoiceOption(projection, *value, "projection") == 0 ? viewPerspective : viewParallel;
    const TOption& view = Option("view");
    if (const auto& value = given.Value(view))
        request.ObserverView = ChoiceOption(view, *value, "view") == 1;
    for (const TOption& option : Options)
        if (option.ObserverValue != nullptr && given.Value(option))
            request.ObserverGiven.push_back({option.ObserverValue,
                                             IntOption(option, *given.Value(option))});
    if (!request.ObserverView && !request.ObserverGiven.empty())
        request.Notes.push_back("the observer's eye is placed only for " + view.Dashed() +
                                " observer");
    return request;
}

} // namespace vexilo
