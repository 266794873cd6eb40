#include "HelpWindow.h"

#include "WindowCloseKey.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>

namespace vexilo {

HelpWindow::HelpWindow(QWidget* parent, const std::vector<THelpRow>& rows)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Keys and Mouse"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    int line = 0;
    for (const THelpRow& row : rows) {
        auto* keys = new QLabel(row.Keys, this);
        QFont bold = keys->font();
        bold.setBold(true);
        keys->setFont(bold);
        grid->addWidget(keys, line, 0, Qt::AlignLeft | Qt::AlignTop);
        // A narrow column of wrapped text leaves the window room beside the main one.
        auto* does = new QLabel(row.Does, this);
        does->setWordWrap(true);
        does->setFixedWidth(does->fontMetrics().averageCharWidth() * 40);
        does->setMinimumHeight(does->heightForWidth(does->width()));
        grid->addWidget(does, line, 1, Qt::AlignLeft | Qt::AlignTop);
        ++line;
    }
    grid->setSizeConstraint(QLayout::SetFixedSize);
    AddCloseKey(*this);
}

} // namespace vexilo
