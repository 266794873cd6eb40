#include "ErrorDialog.h"
#include "ErrorReport.h"
#include "ExportCommand.h"
#include "FloatFormat.h"
#include "U_Vexilo2.h"

#include <QApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    if (vexilo::IsExportCommandLine(argc, argv))
        return vexilo::RunExportCommand(argc, argv);

    if (!HasDisplay()) {
        std::fputs("vexilo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "unset); to write the picture to a file instead run: vexilo --export "
                   "picture.png\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Vexilo"));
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
