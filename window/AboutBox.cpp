/*
 * Builds the About window: icon on the left, three texts beside it, a Close button below.
 * Everything is set up in the constructor, and the button and the close key each close the window.
 */
#include "AboutBox.h"

#include "WindowCloseKey.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace vexilo {

// Qt::Dialog makes this a window of its own although it has a parent, which still owns it.
AboutBox::AboutBox(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Vexilo"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Vexilo %1").arg(QStringLiteral(VEXILO_VERSION)), this);
    name->setObjectName(QStringLiteral("AboutName"));
    QFont large = name->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    name->setFont(large);
    auto* what = new QLabel(QStringLiteral("Draws wire-frame figures in perspective, as seen from an "
                                           "eye that you place\nand turn: each line is carried "
                                           "through the classic viewing pipeline to the picture."),
                            this);
    what->setObjectName(QStringLiteral("AboutWhat"));
    auto* qt = new QLabel(QStringLiteral("Running on Qt %1").arg(QString::fromLatin1(qVersion())), this);
    qt->setObjectName(QStringLiteral("AboutQt"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(what);
    texts->addWidget(qt);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Holds the window at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A plain QWidget lacks QDialog's built-in Escape handling, so the key is added here.
    AddCloseKey(*this);
}

} // namespace vexilo
