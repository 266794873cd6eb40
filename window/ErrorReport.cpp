/*
 * Passes an error text to the installed hook, or to a modal message box when none is installed.
 * Two flags and the last reported text, shared by the whole file, hold back nested and repeated
 * reports.
 */
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QString>

#include <optional>
#include <utility>

namespace vexilo {

namespace {

TErrorReportHook& Installed()
{
    static TErrorReportHook hook;
    return hook;
}

bool ReportOpen = false;
bool BoxOpen = false;
std::optional<std::string> LastReported;

} // namespace

TErrorReportHook SetErrorReportHook(TErrorReportHook hook)
{
    return std::exchange(Installed(), std::move(hook));
}

void ReportError(const std::string& message, TErrorOrigin origin)
{
    if (origin == originAnimation && LastReported == message)
        return;
    if (ReportOpen)
        return;
    // Stored before the report opens, so that a redraw that succeeds while the box is still up can
    // clear it and the text is not put back afterwards.
    LastReported = message;
    const QScopedValueRollback open(ReportOpen, true);
    if (Installed())
        Installed()(message);
    else
        ShowCriticalMessage(QApplication::applicationDisplayName().toStdString(), message);
}

void NoteRedrawSucceeded()
{
    LastReported.reset();
}

void ShowCriticalMessage(const std::string& title, const std::string& message)
{
    if (BoxOpen)
        return;
    const QScopedValueRollback open(BoxOpen, true);
    QMessageBox::critical(QApplication::activeWindow(), QString::fromStdString(title),
                          QString::fromStdString(message), QMessageBox::Ok);
}

} // namespace vexilo
