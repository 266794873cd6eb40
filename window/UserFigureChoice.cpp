/*
 * Turns a user's choice of figure, a formula or a model file, into a list name or a built figure,
 * and carries the list of choices to and from QSettings. The kind decides how Text is read: as a
 * path for a model file, as formula source otherwise. RecallUserFigures reads what
 * RememberUserFigures wrote, so the array name, the keys and the word for a model file must stay
 * the same in both.
 */
#include "UserFigureChoice.h"

#include "ProgramSettings.h"
#include "UserFigures.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace vexilo {

QString ListNameOf(const TUserFigureChoice& choice)
{
    if (choice.Kind == TUserFigureChoice::kindModelFile)
        return QFileInfo(choice.Text).fileName();
    return QString::fromStdString(
        FormulaFigureName(choice.Text.toStdString(), choice.Range, choice.GridSize));
}

QString DistinctListNameOf(const TUserFigureChoice& choice, const QStringList& taken)
{
    QString name = ListNameOf(choice);
    if (!taken.contains(name))
        return name;
    // With "cube.obj" taken, a model in folder "parts" becomes "cube.obj (parts)", and if that is
    // taken too, "cube.obj (parts) (2)". A formula has no folder and goes straight to the number.
    if (choice.Kind == TUserFigureChoice::kindModelFile) {
        name += QStringLiteral(" (%1)").arg(QFileInfo(choice.Text).dir().dirName());
        if (!taken.contains(name))
            return name;
    }
    // This ends because taken is finite, so some number is always free.
    for (int number = 2;; ++number)
        if (const QString numbered = name + QStringLiteral(" (%1)").arg(number);
            !taken.contains(numbered))
            return numbered;
}

TFigure UserFigureOf(const TUserFigureChoice& choice, std::string name)
{
    // encodeName gives the path in the file system's encoding, which need not be the UTF-8 that
    // toStdString alone would give.
    if (choice.Kind == TUserFigureChoice::kindModelFile)
        return UserFigure(std::move(name),
                          LoadWireFrame(QFile::encodeName(choice.Text).toStdString()));
    return UserFigure(std::move(name),
                      MakeFormulaSurface(choice.Text.toStdString(), choice.Range, choice.GridSize));
}

std::vector<TUserFigureChoice> WithLatest(std::vector<TUserFigureChoice> remembered,
                                          const TUserFigureChoice& latest)
{
    // Erasing first makes a repeated choice move to the front instead of appearing twice. Equality
    // covers all four fields, so the same formula with another range is an entry of its own.
    std::erase(remembered, latest);
    remembered.insert(remembered.begin(), latest);
    if (remembered.size() > RememberedChoiceCount)
        remembered.resize(RememberedChoiceCount);
    return remembered;
}

std::vector<TUserFigureChoice> RecallUserFigures()
{
    QSettings settings = ProgramSettings();
    std::vector<TUserFigureChoice> choices;
    const int count = settings.beginReadArray(QStringLiteral("UserFigures"));
    // The limit holds here too, whatever length is stored. A missing array has length 0 and gives
    // an empty list.
    for (int k = 0; k < std::min(count, RememberedChoiceCount); ++k) {
        settings.setArrayIndex(k);
        TUserFigureChoice choice;
        // Any word other than "file", or none at all, is read as a formula.
        choice.Kind = settings.value(QStringLiteral("Kind")).toString() == QLatin1String("file")
                          ? TUserFigureChoice::kindModelFile
                          : TUserFigureChoice::kindFormula;
        choice.Text = settings.value(QStringLiteral("Text")).toString();
        choice.Range = settings.value(QStringLiteral("Range")).toDouble();
        choice.GridSize = settings.value(QStringLiteral("Grid")).toInt();
        // An entry without text is dropped, so the result may be shorter than the stored array.
        if (!choice.Text.isEmpty())
            choices.push_back(choice);
    }
    settings.endArray();
    return choices;
}

void RememberUserFigures(const std::vector<TUserFigureChoice>& choices)
{
    QSettings settings = ProgramSettings();
    // Passing the size stores it even for an empty list. Entries left over from a longer list then
    // lie beyond it and are not read back.
    settings.beginWriteArray(QStringLiteral("UserFigures"), static_cast<int>(choices.size()));
    for (std::size_t k = 0; k < choices.size(); ++k) {
        settings.setArrayIndex(static_cast<int>(k));
        const TUserFigureChoice& choice = choices[k];
        settings.setValue(QStringLiteral("Kind"),
                          choice.Kind == TUserFigureChoice::kindModelFile ? "file" : "formula");
        settings.setValue(QStringLiteral("Text"), choice.Text);
        settings.setValue(QStringLiteral("Range"), choice.Range);
        settings.setValue(QStringLiteral("Grid"), choice.GridSize);
    }
    settings.endArray();
}

QString AskForModelFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Wire Frame"), QString(),
                                        QStringLiteral("Wavefront OBJ models (*.obj);;All files (*)"));
}

} // namespace vexilo
