#include "WindowProgram.h"

#include "ErrorDialog.h"
#include "ErrorReport.h"
#include "FloatFormat.h"
#include "LayoutFonts.h"
#include "NoDisplay.h"
#include "U_Vexilo2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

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
    vexilo::NoDisplay(firstWarning.empty()
                          ? message.section(QLatin1Char('\n'), 0, 0).toStdString()
                          : firstWarning);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int VexiloWindowMain(int argc, char** argv,
                                                                       const char* modelFile)
{
    // A display that is named but cannot be reached makes Qt's start-up fail fatally; say so in
    // our own words instead of aborting.
    qInstallMessageHandler(ReportFailedStart);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationDisplayName(QStringLiteral("Vexilo"));
    QApplication::setDesktopFileName(QStringLiteral(VEXILO_APP_ID));
    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList())
        icon.addFile(QStringLiteral(":/icons/") + file);
    QApplication::setWindowIcon(icon);
    vexilo::SubstituteLayoutFonts();
    vexilo::SetDecimalSeparator(QLocale().decimalPoint().toStdString());
    vexilo::SetErrorDialogHook(vexilo::ShowCriticalMessage);

    vexilo::TFormVexilo formVexilo;
    formVexilo.show();
    // Once the window is up, so that a model that cannot be read is said over it.
    if (modelFile != nullptr)
        QTimer::singleShot(0, &formVexilo, [&formVexilo, file = QFile::decodeName(modelFile)] {
            formVexilo.OpenModelFile(file);
        });
    return application.exec();
}
