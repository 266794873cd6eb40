#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Prints, after the table, each measurement divided by its floor from the same run: the medians
// where repetitions were asked for, else the single runs. FloorOf names the floor of a
// measurement "Kind/Name" by its kind ("Redraw" to "Floor", say); an empty name has none.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::function<std::string(const std::string& kind)> floorOf)
        : FloorOf(std::move(floorOf))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            Times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nagainst the floor (medians of this run)\n");
        for (const auto& [name, time] : Times) {
            const std::string kind = name.substr(0, name.find('/'));
            const std::string floorKind = FloorOf(kind);
            const std::string floor = floorKind + "/" + name.substr(name.rfind('/') + 1);
            if (floorKind.empty() || !Times.contains(floor))
                continue;
            std::printf("  %-28s %6.2f x %s\n", name.c_str(), time / Times[floor], floor.c_str());
        }
    }

private:
    std::function<std::string(const std::string& kind)> FloorOf;
    std::map<std::string, double> Times;
};
