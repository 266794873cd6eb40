#pragma once

#include "FormulaDialog.h"
#include "PictureFileDialog.h"
#include "UserFigureChoice.h"

#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vexilo {

// What the main window asks of the world outside it. The defaults use the steady clock, the
// desktop's browser and a file dialog; tests hand in their own.
struct TWindowServices {
    // The high-resolution counter that times the animation: ticks per second, and a value that
    // grows steadily while the program runs.
    std::function<std::int64_t()> CounterFrequency;
    std::function<std::int64_t()> CounterValue;
    // Opens a web address in the user's browser; whether the page opened is never looked at.
    std::function<void(const QUrl& url)> OpenLink;
    // Asks for the file of "Save Picture As...", starting at suggested; an empty name cancels.
    std::function<TSaveChoice(QWidget* parent, const QString& suggested)> ChooseSaveFile;
    // The same for "Save Animation As...": the name typed, empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& suggested)> ChooseAnimationFile;
    // The figures of the user's own: a formula asked for from the one given before (nullopt
    // cancels), a model file to open (an empty name cancels), and the latest of them recalled
    // and remembered between runs. Left empty, nothing is asked, recalled or remembered.
    std::function<std::optional<TFormulaChoice>(QWidget* parent, const TFormulaChoice& start)>
        AskFormula;
    std::function<QString(QWidget* parent)> ChooseModelFile;
    std::function<std::vector<TUserFigureChoice>()> RecallUserFigures;
    std::function<void(const std::vector<TUserFigureChoice>&)> RememberUserFigures;
    // The Viewing Pipeline's text size in percent, recalled when it opens and remembered when
    // the user changes it. Left empty, it opens at the desktop's size and nothing is remembered.
    std::function<int()> RecallPipelineTextSize;
    std::function<void(int percent)> RememberPipelineTextSize;
};

TWindowServices DefaultWindowServices();

} // namespace vexilo
