/*
 * Decides whether a failure is shown, by two flags that hold while a report or a box is open and
 * by the message reported last.
 */
#include "ErrorReport.h"

#include "ErrorDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QString>

#include <algorithm>
#include <optional>

namespace vexilo {

namespace {

bool ReportOpen = false;
bool BoxOpen = false;
std::optional<std::string> LastReported;

} // namespace

void ReportError(const std::string& message, TErrorOrigin origin)
{
    if (origin == originAnimation && LastReported == message)
        return;
    if (ReportOpen)
        return;
    // Noted only once both checks are passed, so a message dropped because a report was open does
    // not count as reported and can still be shown later.
    LastReported = message;
    const QScopedValueRollback open(ReportOpen, true);
    ShowErrorDialog(message);
}

void NoteRedrawSucceeded()
{
    LastReported.reset();
}

void ShowCriticalMessage(std::string message)
{
    if (BoxOpen)
        return;
    const QScopedValueRollback open(BoxOpen, true);
    std::replace(message.begin(), message.end(), '\r', '\n');
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"),
                          QString::fromStdString(message), QMessageBox::Ok);
}

} // namespace vexilo
