/*
 * Builds the whole box in its constructor: the application's icon beside a column of texts, with a
 * Close button below. Nothing is refreshed later, and the box owns every widget in it, so no
 * pointer to them is kept.
 */
#include "AboutBox.h"

#include "LicenceText.h"
#include "WindowCloseKey.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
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
    // qVersion() tells the Qt library loaded at run time, which may be newer than the one compiled
    // against.
    auto* qt = new QLabel(QStringLiteral("Running on Qt %1").arg(QString::fromLatin1(qVersion())), this);
    qt->setObjectName(QStringLiteral("AboutQt"));
    auto* free = new QLabel(QStringLiteral("Vexilo is free software under the MIT licence:"), this);
    // Its paragraphs are wrapped at the box's width, as wide as the words above them, rather than
    // where the file breaks its lines; ten lines show, the rest a scroll away.
    QString paragraphs = QString::fromUtf8(LicenceText).trimmed();
    // Only a line break with no other beside it becomes a space, so "a\nb\n\nc" turns into "a
    // b\n\nc" and the blank lines between paragraphs stay.
    paragraphs.replace(QRegularExpression(QStringLiteral("(?<!\n)\n(?!\n)")), QStringLiteral(" "));
    auto* licence = new QPlainTextEdit(paragraphs, this);
    licence->setObjectName(QStringLiteral("AboutLicence"));
    licence->setReadOnly(true);
    licence->setFixedHeight(QFontMetrics(licence->font()).lineSpacing() * 10);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box answers it with rejected, never accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(what);
    texts->addWidget(qt);
    texts->addWidget(free);
    texts->addWidget(licence);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Keeps the box at its layout's preferred size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    AddCloseKey(*this);
}

} // namespace vexilo
