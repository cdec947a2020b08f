#include "app/tune_compare_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "text/format_text.h"
#include "text/workflow_texts.h"

namespace tq370 {
namespace {

QString fromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString entry(const TextEntry& text) {
    return fromText(text.inCurrentLanguage());
}

// "CH3", or what belongs to no one channel.
QString channelTitle(const tuning::ChannelDifferences& group) {
    if (group.slot < 0) return entry(TEXT_COMPARE_ALL_CHANNELS);
    return QStringLiteral("CH%1").arg(group.slot + 1);
}

}  // namespace

TuneCompareDialog::TuneCompareDialog(QWidget* owner, const QString& fileName,
                                     const std::vector<tuning::ChannelDifferences>& differences)
    : QDialog(owner) {
    setModal(true);
    setWindowTitle(fromText(
        formatText(TEXT_COMPARE_CAPTION.inCurrentLanguage(), fileName.toUtf8().constData())));
    int count = 0;
    for (const auto& group : differences) count += static_cast<int>(group.registers.size());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(fromText(formatText(TEXT_COMPARE_COUNT.inCurrentLanguage(), count)), this));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels({QString(), entry(TEXT_COMPARE_NOW), entry(TEXT_COMPARE_FILE)});
    list_->setRootIsDecorated(true);
    list_->setAlternatingRowColors(true);
    for (const auto& group : differences) {
        auto* top = new QTreeWidgetItem(list_, {channelTitle(group)});
        top->setFirstColumnSpanned(true);
        for (const tuning::RegisterDifference& d : group.registers) {
            QString what = QString::number(d.reg);
            if (!d.uploaded) what += QLatin1Char(' ') + entry(TEXT_COMPARE_NOT_UPLOADED);
            new QTreeWidgetItem(top, {what, fromText(d.oursText), fromText(d.theirsText)});
        }
        top->setExpanded(true);
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    upload_ = buttons->addButton(entry(TEXT_COMPARE_UPLOAD), QDialogButtonBox::AcceptRole);
    keep_ = buttons->addButton(entry(TEXT_COMPARE_KEEP), QDialogButtonBox::RejectRole);
    keep_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

}  // namespace tq370
