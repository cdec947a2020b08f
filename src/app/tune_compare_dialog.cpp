/*
 * Shows what differs between the live settings and a preset file as a tree, with one expanded top
 * row per channel group and one row per differing register. Each register row gives the register's
 * live text and its file text. The total register count heads the list. Upload accepts and Keep
 * rejects, and Keep is the default.
 */
#include "app/tune_compare_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui_text.h"

#include "text/workflow_texts.h"

namespace tq370 {
namespace {

// "CH3", or what belongs to no one channel.
QString channelTitle(const tuning::ChannelDifferences& group) {
    // A negative slot marks the group that belongs to no single channel. Slots are shown
    // one-based, so slot 2 reads CH3.
    if (group.slot < 0) return uiText(TEXT_COMPARE_ALL_CHANNELS);
    return QStringLiteral("CH%1").arg(group.slot + 1);
}

}  // namespace

TuneCompareDialog::TuneCompareDialog(QWidget* owner, const QString& fileName,
                                     const std::vector<tuning::ChannelDifferences>& differences)
    : QDialog(owner) {
    setModal(true);
    setWindowTitle(uiText(TEXT_COMPARE_CAPTION, fileName.toUtf8().constData()));
    // Counts registers, not groups: two groups with 3 and 1 differences give 4.
    int count = 0;
    for (const auto& group : differences) count += static_cast<int>(group.registers.size());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(uiText(TEXT_COMPARE_COUNT, count), this));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels({QString(), uiText(TEXT_COMPARE_NOW), uiText(TEXT_COMPARE_FILE)});
    list_->setRootIsDecorated(true);
    list_->setAlternatingRowColors(true);
    for (const auto& group : differences) {
        auto* top = new QTreeWidgetItem(list_, {channelTitle(group)});
        top->setFirstColumnSpanned(true);
        for (const tuning::RegisterDifference& d : group.registers) {
            QString what = QString::number(d.reg);
            // A register whose uploaded flag is false gets the not-uploaded note after its number.
            if (!d.uploaded) what += QLatin1Char(' ') + uiText(TEXT_COMPARE_NOT_UPLOADED);
            new QTreeWidgetItem(top, {what, QString::fromStdString(d.oursText),
                                      QString::fromStdString(d.theirsText)});
        }
        top->setExpanded(true);
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    upload_ = buttons->addButton(uiText(TEXT_COMPARE_UPLOAD), QDialogButtonBox::AcceptRole);
    keep_ = buttons->addButton(uiText(TEXT_COMPARE_KEEP), QDialogButtonBox::RejectRole);
    // Keep is the default, so pressing Enter does not start an upload.
    keep_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

}  // namespace tq370
