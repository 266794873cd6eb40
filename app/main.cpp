#include "ErrorDialog.h"
#include "ErrorReport.h"
#include "CommandLine.h"
#include "FloatFormat.h"
#include "LayoutFonts.h"
#include "U_Vexilo2.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Without any of these Qt has no display to open and would abort inside its start-up.
bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

[[noreturn]] void NoDisplay(const std::string& why)
{
    std::fprintf(stderr,
                 "vexilo: cannot open the window (%s); to write the picture to a file instead "
                 "run: vexilo --export picture.png\n",
                 why.c_str());
    // Called from inside Qt's failed start-up too, where nothing is left to clean up safely.
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt names the display it could not reach in a warning just before its fatal message.
void ReportFailedStart(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    static std::string firstWarning;
    if (type != QtFatalMsg) {
        if (firstWarning.empty())
            firstWarning = message.toStdString();
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    NoDisplay(firstWarning.empty() ? message.section(QLatin1Char('\n'), 0, 0).toStdString()
                                   : firstWarning);
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write then fails with "File too large" instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    const vexilo::TArguments arguments = vexilo::ArgumentsOf(argc, argv);
    if (vexilo::IsExportCommandLine(arguments))
        return vexilo::RunExportCommand(arguments);

    if (!HasDisplay())
        NoDisplay("no display: DISPLAY and WAYLAND_DISPLAY are unset");

    // A display that is named but cannot be reached makes Qt's start-up fail fatally; say so in
    // our own words instead of aborting.
    qInstallMessageHandler(ReportFailedStart);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationDisplayName(QStringLiteral("Vexilo"));
    QApplication::setDesktopFileName(QStringLiteral(VEXILO_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vexilo.svg")));
    vexilo::SubstituteLayoutFonts();
    vexilo::SetDecimalSeparator(QLocale().decimalPoint().toStdString());
    // The window/viewport report separates its lines with bare carriage returns, which a
    // message box does not break on.
    vexilo::SetErrorDialogHook([](std::string message) {
        std::replace(message.begin(), message.end(), '\r', '\n');
        vexilo::ShowCriticalMessage("Error", message);
    });

    vexilo::TFormVexilo formVexilo;
    formVexilo.show();
    return application.exec();
}
