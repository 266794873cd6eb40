// Any argument list, one argument a line, through the export that the program's main runs, in a
// folder of its own beside a few model files, good and hostile. An argument that names a path
// elsewhere (a slash) is left out, so that the run reads and writes nothing of the machine's, and
// so is a list that asks for a large picture or a long animation, so that a run stays quick.
// The export must end with 0, 1 or 2; a failure says why after the program's name; a success
// that names a file has written it.

#include "CommandLine.h"
#include "ExportCommand.h"
#include "FuzzChecks.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace vexilo;
using fuzzing::Fault;

const std::pair<const char*, std::string_view> Models[] = {
    {"m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 3 4\nl 2 4\n"},
    {"least.obj", "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nf 1 2 -9223372036854775808\n"},
    {"backslash.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1.000000000 1.00000000 1.0000000000\\"},
    {"tiny.obj", "v 0 0 1\nv 0 1e-320 1\nl 1 2\n"},
};

// The folder where every run reads and writes, removed at the end of the fuzzing; a run's files
// are removed after it, the models kept.
struct TRunFolder {
    TRunFolder()
    {
        std::string name = (fs::temp_directory_path() / "vexilo-fuzz-command-line-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr)
            Fault("no temporary folder");
        Path = name;
        for (const auto& [file, text] : Models) {
            std::ofstream(Path / file, std::ios::binary) << text;
            Kept.insert(file);
        }
    }
    ~TRunFolder()
    {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }

    // The fuzzer reads its corpus by the names it was given, from its own folder.
    template <typename Run>
    void Inside(Run run) const
    {
        const fs::path previous = fs::current_path();
        fs::current_path(Path);
        run();
        fs::current_path(previous);
        for (const fs::directory_entry& entry : fs::directory_iterator(Path))
            if (!Kept.contains(entry.path().filename().string()))
                fs::remove_all(entry.path());
    }

    fs::path Path;
    std::set<std::string> Kept;
};

TArguments ArgumentsOf(std::string_view text)
{
    TArguments arguments;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

bool Quick(const TArguments& arguments)
{
    if (arguments.size() > 40)
        return false;
    for (const std::string& argument : arguments)
        if (argument.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            return false;
    try {
        const TExportRequest request = ReadExportRequest(arguments);
        return request.Width <= PictureSize && request.Height <= PictureSize &&
               (!request.Animation || (request.Frames && *request.Frames <= 3));
    } catch (const std::exception&) {
        return true; // refused before anything is drawn
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TRunFolder folder = [] {
        // As the program's export runs: Qt's built-in codecs only.
        QCoreApplication::setLibraryPaths({});
        return TRunFolder();
    }();

    const TArguments arguments =
        ArgumentsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (WindowRequestOf(arguments) || !Quick(arguments))
        return 0; // the window's, or too slow to run

    folder.Inside([&] {
        const TCommandOutcome outcome = ExportCommand(arguments);
        if (outcome.ExitStatus < 0 || outcome.ExitStatus > 2)
            Fault("exit status " + std::to_string(outcome.ExitStatus));
        if (outcome.ExitStatus != 0 && outcome.Err.find("vexilo: ") == std::string::npos)
            Fault("a failure that does not say why: " + outcome.Err);
        if (outcome.ExitStatus == 0) {
            const TExportRequest request = ReadExportRequest(arguments);
            if (!request.Output && !request.ToStandardOutput && !request.TraceSegment &&
                !fs::exists(request.FileName))
                Fault("a success that wrote no " + request.FileName);
        }
    });
    return 0;
}
