#pragma once

#include <QSettings>

namespace vexilo {

// Where the program remembers the user's choices between runs.
inline QSettings ProgramSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vexilo"),
                     QStringLiteral("Vexilo"));
}

} // namespace vexilo
