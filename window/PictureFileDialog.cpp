#include "PictureFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vexilo {

const QString PngPictureFilter = QStringLiteral("PNG picture (*.png)");
const QString SvgPictureFilter = QStringLiteral("SVG drawing (*.svg)");

namespace {

QString SuffixOf(const QString& filter)
{
    return filter == SvgPictureFilter ? QStringLiteral("svg") : QStringLiteral("png");
}

} // namespace

// The dialog adds the chosen filter's extension itself, so that it asks before replacing the
// file that will really be written.
TSaveChoice AskForPictureFile(QWidget* parent, const QString& suggested)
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

QString SuggestedPictureName(const QString& figureName)
{
    QString name = figureName;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            c = QLatin1Char('_');
    return name + QStringLiteral(".png");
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
