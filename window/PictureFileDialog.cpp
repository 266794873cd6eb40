#include "PictureFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace vexilo {

const QString PngPictureFilter = QStringLiteral("PNG picture (*.png)");
const QString SvgPictureFilter = QStringLiteral("SVG drawing (*.svg)");

namespace {

TSaveFileChooser& Installed()
{
    static TSaveFileChooser chooser;
    return chooser;
}

QString SuffixOf(const QString& filter)
{
    return filter == SvgPictureFilter ? QStringLiteral("svg") : QStringLiteral("png");
}

// The dialog adds the chosen filter's extension itself, so that it asks before replacing the
// file that will really be written.
TSaveChoice AskWithDialog(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Save Picture As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({PngPictureFilter, SvgPictureFilter});
    const QString filter = QFileInfo(suggested).suffix().compare(QLatin1String("svg"),
                                                                  Qt::CaseInsensitive) == 0
                               ? SvgPictureFilter
                               : PngPictureFilter;
    dialog.selectNameFilter(filter);
    dialog.setDefaultSuffix(SuffixOf(filter));
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(SuffixOf(chosen)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace

TSaveFileChooser SetSaveFileChooser(TSaveFileChooser chooser)
{
    return std::exchange(Installed(), std::move(chooser));
}

TSaveChoice ChooseSaveFile(QWidget* parent, const QString& suggested)
{
    return Installed() ? Installed()(parent, suggested) : AskWithDialog(parent, suggested);
}

QString PictureFileName(const TSaveChoice& choice)
{
    const QString suffix = QFileInfo(choice.FileName).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        return choice.FileName;
    return choice.FileName + (choice.Filter == SvgPictureFilter ? QStringLiteral(".svg")
                                                                : QStringLiteral(".png"));
}

} // namespace vexilo
