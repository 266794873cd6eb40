#include "LayoutFonts.h"

#include <QFont>
#include <QStringList>

namespace vexilo {

void SubstituteLayoutFonts()
{
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
}

} // namespace vexilo
