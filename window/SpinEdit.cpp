#include "SpinEdit.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <climits>

namespace vexilo {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    // The value lives in the text alone; the base class's own value machinery stays idle.
    setKeyboardTracking(false);
    lineEdit()->setText(QStringLiteral("0"));
    // The text field paints every pixel of its own (the style fills its panel), so that a new
    // value repaints the field alone and not the spin box and the group behind it, and without
    // a separate fill of its background first.
    lineEdit()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Digits, signs and a decimal separator need no shaping: each new value is laid out by a
    // lookup of its glyphs. Only the strategy is set, so the font itself still comes from above.
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    lineEdit()->setFont(unshaped);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Edited = true; });
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { emit Change(this); });
}

void SpinEdit::SetEditorEnabled(bool enabled)
{
    TypingAllowed = enabled;
    lineEdit()->setReadOnly(!enabled);
}

int SpinEdit::Value() const
{
    const QString text = lineEdit()->text();
    bool isInteger = false;
    const int value = text.toInt(&isInteger, 10);
    if (isInteger)
        return value;
    // Digits beyond the int range read as the limit they pass, which focus-out then clamps.
    static const QRegularExpression tooLong(QStringLiteral("^[+-]?[0-9]+$"));
    if (tooLong.match(text).hasMatch())
        return text.startsWith(u'-') ? INT_MIN : INT_MAX;
    return Minimum;
}

void SpinEdit::SetValue(int value)
{
    Edited = false;
    // QLineEdit signals textChanged only when the text really changes.
    lineEdit()->setText(QString::number(Clamped(value)));
}

bool SpinEdit::IsBeingEdited() const
{
    return Edited && (hasFocus() || window()->focusWidget() == this);
}

void SpinEdit::Commit()
{
    Edited = false;
    const int value = Value();
    if (Clamped(value) != value)
        SetValue(value);
}

int SpinEdit::Clamped(long long value) const
{
    if (value < Minimum)
        return Minimum;
    if (value > Maximum)
        return Maximum;
    return static_cast<int>(value);
}

void SpinEdit::stepBy(int steps)
{
    // One increment per press or repeat, whatever modifier the base class multiplied in; the
    // sum is formed wide because a typed value may lie anywhere in the int range.
    const long long delta = steps > 0 ? Step : -static_cast<long long>(Step);
    if (steps != 0)
        SetValue(Clamped(static_cast<long long>(Value()) + delta));
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

bool SpinEdit::IsTypedText(const QString& text) const
{
    QString separator; // asked of the locale only for a text that is not all digits and signs
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-')
            continue;
        if (separator.isEmpty())
            separator = locale().decimalPoint();
        if (text.mid(i).startsWith(separator)) {
            i += separator.size() - 1;
            continue;
        }
        return false;
    }
    return true;
}

bool SpinEdit::TakesText(const QString& text) const
{
    if (!IsTypedText(text))
        return false;
    if (!WithinRange || text.isEmpty() || (text == u'-' && Minimum < 0))
        return true;
    bool isInteger = false;
    const int value = text.toInt(&isInteger, 10);
    return isInteger && value >= Minimum && value <= Maximum;
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const
{
    return TakesText(input) ? QValidator::Acceptable : QValidator::Invalid;
}

QString SpinEdit::TextAfterKey(const QKeyEvent& event) const
{
    const QLineEdit& field = *lineEdit();
    QString text = field.text();
    if (field.hasSelectedText()) {
        text.remove(field.selectionStart(), field.selectedText().size());
        if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
            return text;
        return text.insert(field.selectionStart(), event.text());
    }
    const qsizetype cursor = field.cursorPosition();
    if (event.key() == Qt::Key_Backspace)
        return cursor > 0 ? text.remove(cursor - 1, 1) : text;
    if (event.key() == Qt::Key_Delete)
        return text.remove(cursor, 1);
    return text.insert(cursor, event.text());
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(1);
        event->accept();
        return;
    case Qt::Key_Down:
        stepBy(-1);
        event->accept();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit();
        event->accept();
        return;
    default:
        break;
    }
    const QString text = event->text();
    const bool isCharacter = !text.isEmpty() && text.at(0).isPrint();
    const bool isDeletion = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // Other keys (Home, End, Tab, the shortcuts) edit nothing and pass on.
    if ((isCharacter || isDeletion) && (!TypingAllowed || !TakesText(TextAfterKey(*event)))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // Only a move to another control clamps; the window losing the focus (to a message box, say)
    // leaves the typed text alone.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Commit();
}

void SpinEdit::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace vexilo
