#pragma once

#include <QString>

class QWidget;

namespace tq370 {

class MessageBoxes;
namespace response {
class ResponseScope;
}

// The current curve of the scope as the user sees it, into a file: a CSV of its summed
// response on the scope's own grid ("frequency_hz,gain_db"), or a PNG of the scope as it
// is drawn, by the name's extension (.png; anything else is CSV). Returns the reason of a
// failure, empty on success.
QString writeScopeCurve(response::ResponseScope& scope, const QString& path);

// Asks for the file (CSV or PNG) and writes it; a failure is told in a message box.
void exportScopeCurve(QWidget* owner, response::ResponseScope& scope, MessageBoxes& boxes);

}  // namespace tq370
