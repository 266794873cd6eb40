#include "OptionTable.h"

#include "TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vexilo {

namespace {

// The help's descriptions start in this column, after the option and its value, and every line
// ends by the width of a terminal.
constexpr std::size_t HelpColumn = 21;
constexpr std::size_t HelpWidth = 80;

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value)
{
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// The option's help with its placeholders filled in.
std::string FilledHelp(const TOption& option)
{
    std::string help(option.Help);
    ReplaceAll(help, "{range}", RangeText(option.Range));
    if (option.Default != nullptr)
        ReplaceAll(help, "{default}", option.Default());
    ReplaceAll(help, "{figures}", FigureList());
    return help;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (auto end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator)) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

// The text's words, a phrase in double quotes, such as a figure's name, kept as one.
std::vector<std::string> WordsOf(std::string_view text)
{
    std::vector<std::string> words;
    bool inQuotes = false;
    for (std::string_view word : Split(text, ' ')) {
        if (word.empty())
            continue;
        if (inQuotes)
            words.back().append(" ").append(word);
        else
            words.emplace_back(word);
        if (std::count(word.begin(), word.end(), '"') % 2 == 1)
            inQuotes = !inQuotes;
    }
    return words;
}

// The text's words in lines of at most width characters, each line after the indent and ending
// in a newline; the first line's indent is the text's start.
std::string Wrapped(std::string_view text, std::string start, std::size_t width)
{
    const std::string indent(start.size(), ' ');
    std::string wrapped, line = std::move(start);
    bool lineHasWord = false;
    for (const std::string& word : WordsOf(text)) {
        if (lineHasWord && line.size() + 1 + word.size() > width) {
            wrapped.append(line).append("\n");
            line = indent;
            lineHasWord = false;
        }
        line.append(lineHasWord ? " " : "").append(word);
        lineHasWord = true;
    }
    return wrapped.append(line).append("\n");
}

// "--size N" as the synopsis writes it.
std::string WithValue(const TOption& option)
{
    return option.TakesValue() ? option.Dashed() + " " + std::string(option.SynopsisValue())
                               : option.Dashed();
}

// "-o, --export FILE" as the help writes it.
std::string HelpLabel(const TOption& option)
{
    std::string label = "  ";
    if (!option.ShortName.empty())
        label.append("-").append(option.ShortName).append(", ");
    label += option.Dashed();
    if (option.TakesValue())
        label.append(" ").append(option.ValueName.empty() ? option.Choices : option.ValueName);
    return label;
}

std::string ExportWithFile() { return WithValue(Option("export")); }

// The line starts that the synopsis's forms share.
constexpr std::string_view UsageStart = "Usage: vexilo ";
constexpr std::string_view FormStart = "       vexilo ";

// roff treats a backslash as an escape, a hyphen as a hyphen rather than a minus, and a dot or
// a quote at the start of a line as a request.
// A phrase in double quotes, such as a figure's name, is kept whole on one line.
std::string RoffText(std::string_view text)
{
    std::string roff;
    bool inQuotes = false;
    for (const char c : text) {
        if (c == '\\')
            roff += "\\\\";
        else if (c == '-')
            roff += "\\-";
        else if (c == ' ' && inQuotes)
            roff += "\\ ";
        else if (c == '"' && !inQuotes)
            roff += "\\%\""; // nor is it hyphenated
        else
            roff += c;
        if (c == '"')
            inQuotes = !inQuotes;
    }
    if (!roff.empty() && (roff.front() == '.' || roff.front() == '\''))
        roff.insert(0, "\\&");
    return roff;
}

std::string Bold(std::string_view text) { return "\\fB" + RoffText(text) + "\\fP"; }
// An option's name in a sentence is never hyphenated, where its own hyphens would blur it.
std::string BoldName(std::string_view name) { return "\\fB\\%" + RoffText(name) + "\\fP"; }
std::string Italic(std::string_view text) { return "\\fI" + RoffText(text) + "\\fP"; }

// The words of a choice in the manual, bold, as typed.
std::string RoffChoices(std::string_view choices)
{
    std::string value;
    for (const std::string_view word : Split(choices, '|'))
        value.append(value.empty() ? "" : "|").append(Bold(word));
    return value;
}

// The option's value in the manual: a choice's words, or a value's name italic.
std::string RoffValue(const TOption& option)
{
    return option.Choices.empty() ? Italic(option.ValueName) : RoffChoices(option.Choices);
}

std::string RoffWithValue(const TOption& option)
{
    // An unbreakable space keeps the value on the option's line.
    return option.TakesValue() ? Bold(option.Dashed()) + "\\ " + RoffValue(option)
                               : Bold(option.Dashed());
}

// A description in sentences, with every option it names in bold.
std::string RoffSentences(std::string_view text)
{
    std::string roff;
    while (!text.empty()) {
        const auto dashes = text.find("--");
        if (dashes == std::string_view::npos) {
            roff += RoffText(text);
            break;
        }
        roff += RoffText(text.substr(0, dashes));
        auto end = dashes + 2;
        while (end < text.size() &&
               (std::islower(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-'))
            ++end;
        roff += BoldName(text.substr(dashes, end - dashes));
        text.remove_prefix(end);
    }
    return roff;
}

// The synopsis's three forms: the one that draws a figure, the formula's and the model's.
struct TSynopsisItem {
    const TOption* Option;
    bool Optional;
    bool NewLine;
};

struct TSynopsisForms {
    std::vector<TSynopsisItem> Picture;
    std::vector<TSynopsisItem> Formula;
    std::vector<TSynopsisItem> Model;
};

TSynopsisForms SynopsisForms()
{
    TSynopsisForms forms;
    for (const TOption& option : Options) {
        switch (option.Place) {
        case TSynopsisPlace::Apart:
            break;
        case TSynopsisPlace::Picture:
        case TSynopsisPlace::PictureNewLine:
            forms.Picture.push_back(
                {&option, true, option.Place == TSynopsisPlace::PictureNewLine});
            break;
        case TSynopsisPlace::Formula:
        case TSynopsisPlace::WithFormula:
            forms.Formula.push_back({&option, option.Place == TSynopsisPlace::WithFormula, false});
            break;
        case TSynopsisPlace::Model:
            forms.Model.push_back({&option, false, false});
            break;
        }
    }
    return forms;
}

// A form's options as written, each after a gap, or a line break where the form wraps.
std::string Written(const std::vector<TSynopsisItem>& items, std::string (*write)(const TOption&),
                    std::string_view gap, std::string_view lineBreak)
{
    std::string text;
    for (const TSynopsisItem& item : items) {
        text.append(item.NewLine ? lineBreak : gap);
        if (item.Optional)
            text.append("[").append(write(*item.Option)).append("]");
        else
            text.append(write(*item.Option));
    }
    return text;
}

} // namespace

std::string NumberText(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

const TOption* OptionNamed(std::string_view name)
{
    for (const TOption& option : Options)
        if (option.Name == name)
            return &option;
    return nullptr;
}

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

std::string ChoiceList(std::string_view choices)
{
    const std::vector<std::string_view> words = Split(choices, '|');
    std::string list;
    for (std::size_t k = 0; k < words.size(); ++k)
        list += std::string(k == 0 ? "" : k + 1 < words.size() ? ", " : " or ") +
                std::string(words[k]);
    return list;
}

std::string Synopsis()
{
    const TSynopsisForms forms = SynopsisForms();
    const std::string start = std::string(UsageStart) + ExportWithFile();
    // The figure's form wraps under its first option.
    const std::string lineBreak = std::string("\n").append(start.size() + 1, ' ');
    const std::string formStart = std::string(FormStart) + ExportWithFile();
    return start + Written(forms.Picture, WithValue, " ", lineBreak) + "\n" + formStart +
           Written(forms.Formula, WithValue, " ", " ") + " [...]\n" + formStart +
           Written(forms.Model, WithValue, " ", " ") + " [...]\n" + std::string(FormStart) +
           WithValue(Option("trace")) + " [" + Option("format").Dashed() + " " +
           std::string(Option("format").TraceChoices) + "] [...]\n" +
           std::string(FormStart) + Option("help").Dashed() + " | " + Option("version").Dashed() + "\n" +
           std::string(FormStart) + "[Qt's window options, such as -style NAME] [MODEL.obj]\n";
}

std::string HelpText()
{
    std::string help = Synopsis() + "\n" +
                       Wrapped("Writes the picture that the window shows for these values, or "
                               "as a gif the rotation that it plays, with no window. The last "
                               "form opens the window, with the Wavefront OBJ model MODEL.obj "
                               "chosen when it is given.",
                               "", HelpWidth);
    for (const TOption& option : Options) {
        const std::string label = HelpLabel(option);
        std::string start(HelpColumn, ' ');
        // A label too long for its column stands on a line of its own.
        if (label.size() < HelpColumn)
            start.replace(0, label.size(), label);
        else
            help += label + "\n";
        help += Wrapped(FilledHelp(option), start, HelpWidth);
    }
    return help +
           Wrapped("Each N is an integer. Values not given take the figure's presets, as when "
                   "the figure is chosen in the window; a value outside the window's range is "
                   "drawn as given, with a note. A value follows its option as --size 800 or "
                   "--size=800; an option given twice counts as given last.",
                   "", HelpWidth) +
           Wrapped("Exit status: 0 written (or traced); 1 the picture could not be drawn or "
                   "written; 2 a bad command line.",
                   "", HelpWidth);
}

std::string ManualSynopsis()
{
    const TSynopsisForms forms = SynopsisForms();
    const std::string program = ".B vexilo\n";
    const std::string formStart = program + RoffWithValue(Option("export"));
    // Filled flush left and unhyphenated, so that no option is split or spaced apart.
    return ".ad l\n.nh\n" + program + ".RI [ \"Qt window options\" ]\n.RI [ MODEL.obj ]\n.br\n" +
           formStart +
           Written(forms.Picture, RoffWithValue, "\n", "\n") + "\n.br\n" + formStart +
           Written(forms.Formula, RoffWithValue, "\n", "\n") + "\n[...]\n.br\n" + formStart +
           Written(forms.Model, RoffWithValue, "\n", "\n") + "\n[...]\n.br\n" + program +
           RoffWithValue(Option("trace")) + "\n[ " + Bold(Option("format").Dashed()) + "\\ " +
           RoffChoices(Option("format").TraceChoices) + " ]\n[...]\n.br\n" + program +
           RoffWithValue(Option("help")) + " | " + RoffWithValue(Option("version")) +
           "\n.hy\n.ad\n";
}

std::string ManualOptions()
{
    std::string manual;
    for (const TOption& option : Options) {
        manual += ".TP\n";
        if (!option.ShortName.empty()) {
            const std::string shortName = Bold(std::string("-").append(option.ShortName));
            manual += (option.TakesValue() ? shortName + " " + RoffValue(option) : shortName) +
                      ", ";
        }
        manual += RoffWithValue(option) + "\n";
        std::string text = FilledHelp(option);
        std::replace(text.begin(), text.end(), '\n', ' ');
        // A name of one letter, as x, is a variable and keeps its case.
        if (text.size() > 1 && text[1] != ' ')
            text.front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
        text += ".";
        // roff starts each sentence on a line of its own.
        for (std::string_view more = option.ManualMore; !more.empty();) {
            const auto end = more.find(". ");
            text.append("\n").append(more.substr(0, end == std::string_view::npos ? end : end + 1));
            more.remove_prefix(end == std::string_view::npos ? more.size() : end + 2);
        }
        manual += RoffSentences(text) + "\n";
    }
    return manual;
}

std::string ManualPage(std::string_view pageTemplate, std::string_view version)
{
    std::string page(pageTemplate);
    ReplaceAll(page, "@SYNOPSIS@\n", ManualSynopsis());
    ReplaceAll(page, "@OPTIONS@\n", ManualOptions());
    ReplaceAll(page, "@PROJECT_VERSION@", std::string(version));
    return page;
}

} // namespace vexilo
