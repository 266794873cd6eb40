#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Prints, after the table, each measurement divided by its floors from the same run: the medians
// where repetitions were asked for, else the single runs. FloorsOf names the floors of a
// measurement "Kind/Name" by its kind ("Redraw" to "Floor" and "Plain", say); FloorOf names one,
// an empty name none.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Floors = std::vector<std::string>;

    explicit RatioReporter(std::function<Floors(const std::string& kind)> floorsOf)
        : FloorsOf(std::move(floorsOf))
    {
    }
    explicit RatioReporter(std::function<std::string(const std::string& kind)> floorOf)
        : FloorsOf([floorOf = std::move(floorOf)](const std::string& kind) {
              const std::string floor = floorOf(kind);
              return floor.empty() ? Floors{} : Floors{floor};
          })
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
            for (const std::string& floorKind : FloorsOf(kind)) {
                const std::string floor = floorKind + "/" + name.substr(name.rfind('/') + 1);
                if (Times.contains(floor))
                    std::printf("  %-28s %6.2f x %s\n", name.c_str(), time / Times[floor],
                                floor.c_str());
            }
        }
    }

private:
    std::function<Floors(const std::string& kind)> FloorsOf;
    std::map<std::string, double> Times;
};
