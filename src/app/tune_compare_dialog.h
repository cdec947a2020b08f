#pragma once

#include <QDialog>

#include <vector>

#include "tuning/tune_differences.h"

class QPushButton;
class QTreeWidget;

namespace tq370 {

// What differs between the live settings and a preset file, grouped by channel in the
// words of `tq370ctl describe`, with "Upload this file" (accept) and "Keep" (reject).
// Modal, in the current language.
class TuneCompareDialog : public QDialog {
public:
    TuneCompareDialog(QWidget* owner, const QString& fileName,
                      const std::vector<tuning::ChannelDifferences>& differences);

    QTreeWidget& list() { return *list_; }
    QPushButton& uploadButton() { return *upload_; }
    QPushButton& keepButton() { return *keep_; }

private:
    QTreeWidget* list_;
    QPushButton* upload_;
    QPushButton* keep_;
};

}  // namespace tq370
