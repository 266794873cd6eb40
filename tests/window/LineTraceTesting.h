#pragma once

#include "LineTraceSection.h"
#include "PipelineWindow.h"
#include "RedrawTrace.h"
#include "SilentCanvas.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vexilo::window_testing {

// The cube from the front with the eye just outside it: its back corners lie beyond the view,
// so four of its twelve segments are clipped and four dropped.
constexpr Values5 FrontClose{0, 0, 2, 30, 20};

// Every segment of a redraw as the engine traces it, for what the window should show.
inline TRedrawTrace TraceOf(int figureIndex, const Values5& values)
{
    TSilentCanvas canvas(394, 394);
    return TraceRedraw(canvas, 394, 394, FigureAt(figureIndex), FromArray(values),
                       viewPerspective, TSegmentRecorder::EverySegment);
}

inline QPoint Middle(const TDrawnLine& line)
{
    return {(line.X0 + line.X1) / 2, (line.Y0 + line.Y1) / 2};
}

// The main window with the keyboard, and the ways in to the Viewing Pipeline's line through it.
class LineThroughPipeline : public WindowTest {
protected:
    LineThroughPipeline()
    {
        // A click is told once no double-click can follow; the tests need not wait long.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(40);
        ShowActive();
    }
    ~LineThroughPipeline() override
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(DoubleClickInterval);
    }

    PictureWidget& Image() { return *Form->findChild<PictureWidget*>("Image"); }
    PipelineWindow* Pipeline() { return Form->findChild<PipelineWindow*>(); }
    LineTraceSection& Section() { return Pipeline()->LineTrace(); }
    QString Shown(const char* name)
    {
        return Section().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QWidget& Table() { return *Section().findChild<QWidget*>("TraceTable"); }
    QLabel* CellLabel(int row, int column)
    {
        return Section().findChild<QLabel*>(QStringLiteral("TraceCell_%1_%2").arg(row).arg(column));
    }
    QString Cell(int row, int column) { return CellLabel(row, column)->text(); }
    // The rows of the table that show, each a cell of the stage and one for each end.
    int RowCount()
    {
        int rows = 0;
        while (CellLabel(rows, 0) != nullptr && !CellLabel(rows, 0)->isHidden())
            ++rows;
        return rows;
    }
    QPushButton& Button(const char* name)
    {
        return *Section().findChild<QPushButton*>(QString::fromLatin1(name));
    }

    void SetValues(const Values5& values)
    {
        const char* names[] = {"SpinEditAzimuth", "SpinEditElevation", "SpinEditDistance",
                               "SpinEditScreenWidthHeight", "SpinEditScreenToCamera"};
        for (std::size_t i = 0; i < 5; ++i)
            Spin(names[i]).SetValue(values[i]);
    }
    void ChooseFigure(const char* name)
    {
        Figures().setEditText(QString::fromLatin1(name));
        Form->ComboBoxFigureChange(&Figures());
    }

    // A press and release in one place, and the wait until it is told as a click.
    void Click(QPoint at)
    {
        QSignalSpy clicked(&Image(), &PictureWidget::Clicked);
        QTest::mouseClick(&Image(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(clicked.wait(2000));
    }
    void Press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&Image(), key);
    }
    // The stage column's marked rows.
    std::vector<int> MarkedRows()
    {
        std::vector<int> marked;
        for (int row = 0; row < RowCount(); ++row)
            if (Cell(row, 0).startsWith(QStringLiteral("\u25b6 ")) && CellLabel(row, 1)->font().bold())
                marked.push_back(row);
        return marked;
    }
    std::optional<QLine> LineOf(const TSegmentTrace& trace)
    {
        if (!trace.Line)
            return std::nullopt;
        return QLine(trace.Line->X0, trace.Line->Y0, trace.Line->X1, trace.Line->Y1);
    }

    const int DoubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
};

} // namespace vexilo::window_testing
