/*
 * Asks where to save a picture or an animation, and works out the names on either side of that
 * question. A figure's name is made into a suggestion, the dialog starts from it, and the answer
 * is then completed with an extension where it lacks a fitting one. Both kinds of file share one
 * dialog routine and differ in their filters.
 */
#include "PictureFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vexilo {

// These texts are also keys: SuffixOf and PictureFileName compare the chosen filter with them as a
// whole.
const QString PngPictureFilter = QStringLiteral("PNG picture (*.png)");
const QString SvgPictureFilter = QStringLiteral("SVG drawing (*.svg)");
const QString GifAnimationFilter = QStringLiteral("GIF animation (*.gif)");

namespace {

QString SuffixOf(const QString& filter)
{
    if (filter == GifAnimationFilter)
        return QStringLiteral("gif");
    return filter == SvgPictureFilter ? QStringLiteral("svg") : QStringLiteral("png");
}

// The dialog adds the chosen filter's extension itself, so that it asks before replacing the
// file that will really be written.
TSaveChoice AskForFile(QWidget* parent, const QString& title, const QStringList& filters,
                       const QString& filter, const QString& suggested)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filter);
    dialog.setDefaultSuffix(SuffixOf(filter));
    // A suggestion without a folder resolves against the current directory, so the dialog starts
    // there.
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    // Keeps the suffix in step when the user switches filters. The dialog is also the connection's
    // context, so the captured reference is not used after it is gone.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(SuffixOf(chosen)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace

TSaveChoice AskForPictureFile(QWidget* parent, const QString& suggested)
{
    const QString filter = QFileInfo(suggested).suffix().compare(QLatin1String("svg"),
                                                                  Qt::CaseInsensitive) == 0
                               ? SvgPictureFilter
                               : PngPictureFilter;
    return AskForFile(parent, QStringLiteral("Save Picture As"),
                      {PngPictureFilter, SvgPictureFilter}, filter, suggested);
}

QString AskForAnimationFile(QWidget* parent, const QString& suggested)
{
    return AskForFile(parent, QStringLiteral("Save Animation As"), {GifAnimationFilter},
                      GifAnimationFilter, suggested)
        .FileName;
}

QString SuggestedPictureName(const QString& figureName)
{
    // A "/" left in place would later be read as a folder separator; the name 1/x becomes 1_x.png.
    QString name = figureName;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            c = QLatin1Char('_');
    return name + QStringLiteral(".png");
}

QString PictureFileName(const TSaveChoice& choice)
{
    // Only the part after the last dot counts: wave.PNG is kept as it is, while wave.v2 has the
    // suffix v2 and becomes wave.v2.png or wave.v2.svg.
    const QString suffix = QFileInfo(choice.FileName).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        return choice.FileName;
    return choice.FileName + (choice.Filter == SvgPictureFilter ? QStringLiteral(".svg")
                                                                : QStringLiteral(".png"));
}

} // namespace vexilo

namespace vexilo {

QString AnimationFileName(const QString& typed)
{
    if (QFileInfo(typed).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return typed;
    return typed + QStringLiteral(".gif");
}

} // namespace vexilo
