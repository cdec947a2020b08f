/*
 * Writes the scope's current curve to a file. writeScopeCurve does the writing: a PNG of the drawn
 * scope, or a CSV of the curve's summed response on a grid as wide as the plot. exportScopeCurve
 * asks for the name, adds the extension of the chosen filter and reports a failure. QSaveFile
 * writes to a temporary file, and only commit puts it under the chosen name.
 */
#include "app/curve_export.h"

#include <QFileDialog>
#include <QSaveFile>

#include <vector>

#include "app/message_boxes.h"
#include "app/ui_text.h"
#include "response/math/filter_response.h"
#include "response/math/response_grid.h"
#include "response/response_scope.h"
#include "text/workflow_texts.h"
#include "tuning/response_table.h"

namespace tq370 {
namespace {

// Decimal places of each CSV value.
constexpr int CSV_DECIMALS = 4;

}  // namespace

QString writeScopeCurve(response::ResponseScope& scope, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        if (!scope.composePicture().save(&file, "PNG")) return file.errorString();
    } else {
        // The grid takes its size from the plot width, so the CSV points follow the scope's own
        // grid.
        const response::ResponseGrid grid(scope.geometry().plotWidth());
        std::vector<double> levels(grid.size());
        // Fills levels with the current curve's response, including the scope's high-pass and
        // low-pass codes.
        response::curveResponse(scope.curve(scope.currentCurve()), scope.hpCode(), scope.lpCode(),
                                grid, levels);
        const std::string table = tuning::responseTable(
            grid.frequenciesHz(), levels, tuning::ResponseTableStyle::Csv, CSV_DECIMALS);
        // A short write counts as a failure. The QSaveFile is then dropped uncommitted, so any
        // older file of that name stays.
        if (file.write(table.data(), static_cast<qint64>(table.size())) !=
            static_cast<qint64>(table.size())) {
            return file.errorString();
        }
    }
    // Replaces an older file of the name only now that the new one is whole.
    if (!file.commit()) return file.errorString();
    // An empty string tells the caller that the file was written.
    return {};
}

void exportScopeCurve(QWidget* owner, response::ResponseScope& scope, MessageBoxes& boxes) {
    const QString csv = QStringLiteral("CSV (*.csv)");
    // Receives the filter the user picked; CSV is offered first.
    QString filter = csv;
    QString path = QFileDialog::getSaveFileName(owner, uiText(TEXT_EXPORT_CURVE), QString(),
                                                csv + QStringLiteral(";;PNG (*.png)"), &filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // The extension comes from the filter, not from the typed name. With the PNG filter "curve"
    // becomes "curve.png"; with the CSV filter "a.png" becomes "a.png.csv" and is written as CSV.
    const QString extension = filter == csv ? QStringLiteral(".csv") : QStringLiteral(".png");
    if (!path.endsWith(extension, Qt::CaseInsensitive)) path += extension;
    const QString problem = writeScopeCurve(scope, path);
    if (!problem.isEmpty()) {
        boxes.ask(
            uiText(TEXT_EXPORT_FAILED, path.toUtf8().constData(), problem.toUtf8().constData()));
    }
}

}  // namespace tq370
