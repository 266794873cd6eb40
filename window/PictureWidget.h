#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <optional>

class QFocusEvent;
class QPainter;
class QTimer;

namespace vexilo {

// Shows the picture unscaled at its top-left corner, at the screen's own resolution: on a screen
// of two device pixels to the pixel its image has twice the pixels each way, so that its lines
// are one device pixel wide. Everything is drawn into the image; the widget only copies it to
// the screen when told that it changed. Dragged with the left button
// it asks to turn the eye, a degree for every 2 pixels (across for the azimuth, up for a higher
// elevation); the wheel asks to move the eye closer or farther by whole notches, toward the
// pointer, and a double-click asks for the start view again. A click or Tab gives it the keyboard
// (Tab with a frame that shows it), where the arrow keys ask to turn the eye step by step and +,
// -, Page Up and Page Down to move it as the wheel does, toward the middle; a click that is no
// part of a double-click is told, ] and [ ask for the next and the previous segment, and Escape
// for none. Its context menu holds its actions. Where it pans, a drag with the right button, or
// with the left and Shift, asks to move the view across, and the menu opens on a right click that
// drags nothing. A line can be marked over the picture as the export marks it, on a copy of the
// image made when it is painted, and a note written across its middle: neither goes into the
// image itself.
class PictureWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr double ClickReach = 4; // pixels of the layout
    explicit PictureWidget(QWidget* parent = nullptr);

    // Makes a new white picture of the given size in pixels of the layout, replacing the old
    // one; its image has the widget's device pixel ratio.
    void CreatePicture(int width, int height);
    QImage& Picture() { return Image; }
    const QImage& Picture() const { return Image; }
    void PictureChanged();
    // A line between two pixels of the image, or none, marked as boldly as on a picture scale
    // times as large as the layout's.
    void MarkLine(const std::optional<QLine>& line, double scale);
    const std::optional<QLine>& MarkedLine() const { return Marked; }
    // Words in the middle of the picture, or none for an empty text.
    void SetNote(const QString& note);
    const QString& ShownNote() const { return Note; }
    void SetPans(bool pans);

signals:
    // The degrees to turn now: the drag's whole turn so far, less what was asked for before.
    void TurnRequested(int acrossDegrees, int upDegrees);
    // Whole notches; positive when rolled away from the user, to come closer; toward a point in
    // pixels of the layout.
    void ZoomRequested(int notches, QPointF toward);
    // A drag that pans moved from one point to another, in pixels of the layout, since it last
    // told.
    void PanRequested(QPointF from, QPointF to);
    // One step of the spin edits' own increments from an arrow key: -1, 0 or 1 on each axis.
    void TurnStepRequested(int across, int up);
    void ResetRequested();
    // A press and release that turned nothing, once too long has passed for a double-click; at
    // the position in pixels of the layout. A click within ClickReach of a drawn line chooses it.
    void Clicked(QPoint position);
    // 1 for the next segment, -1 for the previous.
    void SegmentStepRequested(int step);
    void SegmentClearRequested();
    // The widget came to a screen of another resolution than its picture's: a new picture is
    // due.
    void ResolutionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void EndDrag();
    void MarkShown();
    void PaintNote(QPainter& painter) const;
    void PaintFocusFrame(QPainter& painter) const;
    static bool LeavesTheWindowForAWhile(const QFocusEvent& event);
    void ShowFocusFrame(bool shown);
    QPointF Middle() const;

    QImage Image;
    QImage Shown; // the image with the mark over it, while a line is marked
    bool MarkDue = false; // the mark or the image changed since Shown was made
    bool ResolutionChangeDue = false;
    bool Pans = false;
    bool Dragging = false;
    std::optional<Qt::MouseButton> Panning; // the button that pans, while it does
    QPointF PanFrom;
    bool PanMoved = false;
    QPoint DragStart;
    int DragAcross = 0; // degrees asked for since the press
    int DragUp = 0;
    bool DragTurned = false;
    bool DoubleClicked = false; // since the last press
    QTimer* ClickWait = nullptr; // a click is told only if no double-click follows it
    QPoint ClickedAt;
    std::optional<QLine> Marked;
    double MarkScale = 1;
    QString Note;
    bool FocusFrameShown = false; // the keyboard came by Tab, not by a click on the picture
    int WheelRemainder = 0; // eighths of a degree short of a whole notch
};

} // namespace vexilo
