#include "LayoutFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vexilo {

void SubstituteLayoutFonts()
{
    // Liberation Sans has Arial's widths, so captions take the room the layout gives them;
    // the wider DejaVu Sans only where it is missing.
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
}

QFont FixedPitchFamily()
{
    QFont family;
    family.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    family.setStyleHint(QFont::Monospace, QFont::PreferNoShaping);
    return family;
}

} // namespace vexilo
