#pragma once

#include "ErrorDialog.h"
#include "ErrorReport.h"
#include "FigureComboBox.h"
#include "PictureWidget.h"
#include "SceneRendering.h"
#include "SpinEdit.h"
#include "U_Vexilo2.h"
#include "WindowServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexilo::window_testing {

// A performance counter that moves only when the test moves it.
class FakeCounter {
public:
    FakeCounter(std::int64_t frequency, std::int64_t start) : TicksPerSecond(frequency), Now(start) {}
    std::int64_t Frequency() const { return TicksPerSecond; }
    std::int64_t Value() const { return Now; }
    void Set(std::int64_t value) { Now = value; }
    void Advance(std::int64_t ticks) { Now += ticks; }

private:
    std::int64_t TicksPerSecond;
    std::int64_t Now;
};

// Keeps every error the application would have shown in a message box. OnReport runs inside
// the report, where a real box would run its nested event loop.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        NoteRedrawSucceeded();
        Previous = SetErrorDialogHook([this](const std::string& message) {
            Messages.push_back(message);
            if (OnReport)
                OnReport();
        });
    }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;
    ~ErrorRecorder()
    {
        SetErrorDialogHook(std::move(Previous));
        NoteRedrawSucceeded();
    }

    std::vector<std::string> Messages;
    std::function<void()> OnReport;

private:
    TErrorDialogHook Previous;
};

using Values5 = std::array<int, 5>;

inline Values5 AsArray(const TSceneValues& v)
{
    return {v.Azimuth, v.Elevation, v.Distance, v.ScreenWidthHeight, v.ScreenToCamera};
}

inline TSceneValues FromArray(const Values5& v)
{
    return {v[0], v[1], v[2], v[3], v[4]};
}

// The values the window starts with, the cube's presets.
inline constexpr Values5 CubePresets{30, 45, 11, 10, 30};

// The centre of a spin edit's up or down button, as the widget's style lays it out.
inline QPoint ButtonCentre(const SpinEdit& spin, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.frame = spin.hasFrame();
    option.buttonSymbols = spin.buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &spin).center();
}

inline void ClickUp(SpinEdit& spin)
{
    QTest::mouseClick(&spin, Qt::LeftButton, {}, ButtonCentre(spin, QStyle::SC_SpinBoxUp));
}

inline void ClickDown(SpinEdit& spin)
{
    QTest::mouseClick(&spin, Qt::LeftButton, {}, ButtonCentre(spin, QStyle::SC_SpinBoxDown));
}

// Replaces the whole text of a spin edit by typing, as a user who selected it all would.
inline void TypeOver(SpinEdit& spin, const QString& text)
{
    spin.selectAll();
    if (text.isEmpty())
        QTest::keyClick(&spin, Qt::Key_Backspace);
    else
        QTest::keyClicks(&spin, text);
}

// One picture that the window began: what it read from the controls and the cursor meanwhile.
struct RenderRecord {
    int FigureIndex;
    Values5 Values;
    Qt::CursorShape Cursor; // Qt::ArrowCursor when no override cursor is set
};

// The main window, built with a fake counter, a recording error report, a recording link opener
// and a save chooser that the test sets, with every picture it begins after its start logged.
class WindowTest : public ::testing::Test {
protected:
    // A counter whose rate is no multiple of 1000, so that ticks per millisecond are truncated.
    static constexpr std::int64_t CounterFrequency = 3'579'545;
    static constexpr std::int64_t TicksPerMs = 3'579;
    static constexpr std::int64_t CounterStart = 50'000'000'000;

    WindowTest()
    {
        QObject::connect(Form.get(), &TFormVexilo::PictureBegun,
                         [this](int figureIndex, const TSceneValues& values) {
                             const QCursor* cursor = QGuiApplication::overrideCursor();
                             Renders.push_back({figureIndex, AsArray(values),
                                                cursor != nullptr ? cursor->shape()
                                                                  : Qt::ArrowCursor});
                         });
    }

    TWindowServices Services()
    {
        TWindowServices services;
        services.CounterFrequency = [this] { return Counter.Frequency(); };
        services.CounterValue = [this] { return Counter.Value(); };
        services.OpenLink = [this](const QUrl& url) { OpenedLinks.push_back(url); };
        services.ChooseSaveFile = [this](QWidget* parent, const QString& suggested) {
            EXPECT_TRUE(ChooseSaveFile) << "no save file chooser set";
            return ChooseSaveFile ? ChooseSaveFile(parent, suggested) : TSaveChoice{};
        };
        services.ChooseAnimationFile = [this](QWidget* parent, const QString& suggested) {
            EXPECT_TRUE(ChooseAnimationFile) << "no animation file chooser set";
            return ChooseAnimationFile ? ChooseAnimationFile(parent, suggested) : QString();
        };
        services.AskFormula = [this](QWidget*, const TFormulaChoice&) {
            EXPECT_TRUE(AskFormula) << "no formula set";
            return AskFormula ? AskFormula() : std::nullopt;
        };
        services.ChooseModelFile = [this](QWidget*) {
            EXPECT_TRUE(ChooseModelFile) << "no model file chooser set";
            return ChooseModelFile ? ChooseModelFile() : QString();
        };
        services.RememberUserFigures = [this](const std::vector<TUserFigureChoice>& choices) {
            RememberedFigures = choices;
        };
        return services;
    }

    // Pictures begun since the window was built (its first picture comes before that).
    int RenderCount() const { return static_cast<int>(Renders.size()); }

    SpinEdit& Spin(const char* name)
    {
        auto* spin = Form->findChild<SpinEdit*>(QString::fromLatin1(name));
        EXPECT_NE(spin, nullptr) << name;
        return *spin;
    }
    FigureComboBox& Figures() { return *Form->findChild<FigureComboBox*>("ComboBoxFigure"); }
    const QImage& Picture() { return Form->findChild<PictureWidget*>("Image")->Picture(); }

    Values5 ShownValues()
    {
        return {Spin("SpinEditAzimuth").Value(), Spin("SpinEditElevation").Value(),
                Spin("SpinEditDistance").Value(), Spin("SpinEditScreenWidthHeight").Value(),
                Spin("SpinEditScreenToCamera").Value()};
    }

    void Tick() { Form->Timer1Timer(nullptr); }

    // Shows the window and gives it the keyboard, for the tests that move the focus.
    void ShowActive()
    {
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    // The window beside the main one that the main window's key opens.
    template <typename TBeside>
    TBeside& OpenedBy(Qt::Key key)
    {
        QApplication::setActiveWindow(Form.get());
        QTest::keyClick(Form.get(), key);
        auto* window = Form->findChild<TBeside*>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    FakeCounter Counter{CounterFrequency, CounterStart};
    ErrorRecorder Errors;
    std::vector<QUrl> OpenedLinks;
    std::function<TSaveChoice(QWidget* parent, const QString& suggested)> ChooseSaveFile;
    std::function<QString(QWidget* parent, const QString& suggested)> ChooseAnimationFile;
    std::function<std::optional<TFormulaChoice>()> AskFormula;
    std::function<QString()> ChooseModelFile;
    std::vector<TUserFigureChoice> RememberedFigures;
    std::unique_ptr<TFormVexilo> Form = std::make_unique<TFormVexilo>(nullptr, Services());
    std::vector<RenderRecord> Renders;
};

// The paint events and the requests for a new layout that the widgets of one window receive.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(const QWidget& window) : Window(window)
    {
        qApp->installEventFilter(this);
    }
    ~WindowEvents() override { qApp->removeEventFilter(this); }

    std::map<QString, int> Paints; // by the widget's object name, or its class for none
    int LayoutRequests = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        if (widget == nullptr || (widget != &Window && !Window.isAncestorOf(widget)))
            return false;
        if (event->type() == QEvent::Paint)
            ++Paints[widget->objectName().isEmpty()
                         ? QString::fromLatin1(widget->metaObject()->className())
                         : widget->objectName()];
        if (event->type() == QEvent::LayoutRequest)
            ++LayoutRequests;
        return false;
    }

private:
    const QWidget& Window;
};

} // namespace vexilo::window_testing
