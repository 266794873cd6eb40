#pragma once

#include <QAbstractSpinBox>

namespace vexilo {

// An integer spin edit whose value is its text. Reading parses the text without clamping (a text
// that is no integer reads as the minimum, digits beyond the int range as the limit they pass),
// so a value typed beyond the range is used as typed until the focus moves to another control
// or Enter is pressed, which clamps it. Setting clamps and, when the shown text changes, emits
// Change before it returns. The buttons and the arrow keys step by the
// increment through SetValue and so stop at the limits. With typing off only they change it.
// Typing may also be held within the range: then the text is always a value of the range or
// empty (which reads as the minimum), and a key that would take it beyond beeps instead.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(bool TypingWithinRange READ TypingWithinRange WRITE SetTypingWithinRange)
    Q_PROPERTY(int Value READ Value WRITE SetValue)

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return Minimum; }
    void SetMinValue(int value) { Minimum = value; }
    int MaxValue() const { return Maximum; }
    void SetMaxValue(int value) { Maximum = value; }
    int Increment() const { return Step; }
    void SetIncrement(int value) { Step = value; }
    bool EditorEnabled() const { return TypingAllowed; }
    void SetEditorEnabled(bool enabled);
    bool TypingWithinRange() const { return WithinRange; }
    void SetTypingWithinRange(bool within) { WithinRange = within; }

    int Value() const;
    void SetValue(int value);
    // True while it has the focus (also in a window that is not active just now) and the user
    // has changed its text since it was committed: by Enter, by the focus moving to another
    // control, by a step or by a value set by the program.
    bool IsBeingEdited() const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // Runs on every change of the text, whether typed or set; the sender is this spin edit.
    void Change(QObject* Sender);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int Clamped(long long value) const;
    bool IsTypedText(const QString& text) const;
    // Whether typing may leave this text in the field.
    bool TakesText(const QString& text) const;
    // The text after the key, as the field would edit it.
    QString TextAfterKey(const QKeyEvent& event) const;
    void Commit();

    int Minimum = 0;
    int Maximum = 100;
    int Step = 1;
    bool TypingAllowed = true;
    bool WithinRange = false;
    bool Edited = false;
};

} // namespace vexilo
